// The record of one animation started on a displayed table line: which of the line object's cameo
// animators and the trigger to send it. Built by a concrete table; applied when the line is filled.
#pragma once

#include <string>
#include <utility>

namespace zp {

class TableLineCameoAnimTriggerData {
public:
    TableLineCameoAnimTriggerData() = default;
    TableLineCameoAnimTriggerData(int cameoEffectHolderIndex, std::string animatorTriggerName)
        : m_CameoEffectHolderIndex(cameoEffectHolderIndex), m_AnimatorTriggerName(std::move(animatorTriggerName)) {}

    int m_CameoEffectHolderIndex = 0;  // index into the line object's cameo animators
    std::string m_AnimatorTriggerName;
};

}  // namespace zp
