// The one request to ask the player for an app-store review (Engine::ms_UserReview, a component of
// the engine object). The root object only keeps it; the user-review issue completes the request,
// its maturing and the player's answer. Until then no request is ever pending.
#pragma once

#include "platform/scene/Component.h"

namespace zp {

class UserReview : public CloneableComponent<UserReview> {
public:
    UserReview() = default;
    UserReview(const UserReview& other) = default;

    // No request has been made, so none can have matured.
    bool IsRequestPending() const { return false; }
};

}  // namespace zp
