// What a menu screen asks of a scrolling text page, of either kind: whether its automatic scroll
// has ended (the screen then ends itself) and the two text setters. Implemented by
// MenuTextScroller and MenuTextScrollerTemplates on their scene objects; a screen never owns one.
#pragma once

#include <string>

namespace zp {

class IMenuTextScroller {
public:
    virtual ~IMenuTextScroller() = default;

    // The ended flag; reading it does not clear it (the next turn-on does).
    virtual bool HasAutoScrollEnded() const = 0;
    virtual void SetTitleText(const std::string& text) = 0;
    virtual void SetMainText(const std::string& text) = 0;
};

}  // namespace zp
