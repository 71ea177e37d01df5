// The interface through which scrolling tables and value selectors show where the view stands in
// what can be scrolled: a scroll bar or page dots. Implemented by MenuScrollBar and
// MenuTablePositionDots; callers hold it, the indicator's object owns it.
#pragma once

namespace zp {

class ITablePositionIndicator {
public:
    virtual ~ITablePositionIndicator() = default;

    virtual void TurnOnOffManually(bool bOn) = 0;
    // A touch of the scroll area brings a fading scroll bar back to full view.
    virtual void ScrollAreaBeingTouched(bool touched) = 0;
    virtual void SetSizeInPages(float pages) = 0;
    // position: the fraction 0..1 of the scroll range the view stands at (0 the start, 1 the end),
    // for both kinds; the dots light the dot nearest it. snap: a smoothly moving indicator jumps to
    // the position at once.
    virtual void SetPosition(float position, bool snap) = 0;
};

}  // namespace zp
