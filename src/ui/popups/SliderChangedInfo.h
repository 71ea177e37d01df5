// One slider's report for a frame in which it was grabbed, held or let go: its name, how it is being
// moved and its position. A value the message box hands the pop-up scheduler; copied freely.
#pragma once

#include "ui/buttons/ISliderView.h"

#include <string>
#include <utility>

namespace zp {

class SliderChangedInfo {
public:
    SliderChangedInfo(std::string sliderName, ISliderView::ESliderGrabStatus eGrabStatus, float newPositionFrac)
        : m_SliderName(std::move(sliderName)), m_eGrabStatus(eGrabStatus), m_PositionFracNew(newPositionFrac) {}

    std::string m_SliderName;
    ISliderView::ESliderGrabStatus m_eGrabStatus = ISliderView::ESliderGrabStatus::eNone;
    float m_PositionFracNew = 0.0f;  // 0 to 1
};

}  // namespace zp
