// The pop-up scheduler (Engine::ms_MessagePopupHandler, on the engine template's object
// "MessagePopUpHandler"). The root object only keeps it. Built so far: nothing is shown or
// queued; the mesh UI issue completes the forms, the schedule and the message boxes.
#pragma once

#include "platform/scene/Component.h"

namespace zp {

class MessagePopUp : public CloneableComponent<MessagePopUp> {
public:
    MessagePopUp() = default;
    MessagePopUp(const MessagePopUp& other) = default;

    bool IsModalShowing() const { return false; }
};

}  // namespace zp
