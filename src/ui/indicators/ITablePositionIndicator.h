// The interface through which scrolling tables and value selectors show where the view stands in
// what can be scrolled: a scroll bar (position a fraction of the range) or page dots (position a
// page index). Implemented by MenuScrollBar and MenuTablePositionDots; callers hold it, the
// indicator's object owns it.
#pragma once

namespace zp {

class ITablePositionIndicator {
public:
    virtual ~ITablePositionIndicator() = default;

    virtual void TurnOnOffManually(bool bOn) = 0;
    // A touch of the scroll area brings a fading scroll bar back to full view.
    virtual void ScrollAreaBeingTouched(bool touched) = 0;
    virtual void SetSizeInPages(float pages) = 0;
    // snap: a smoothly moving indicator jumps to the position at once.
    virtual void SetPosition(float position, bool snap) = 0;
};

}  // namespace zp
