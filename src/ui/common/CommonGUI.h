// Helpers shared by the menus and the widgets that lay out by screen position. Built so far: OnceOnlyInit, which the root object's
// creation step calls once; the menu-screens issue completes the "en-GB" date fallback of
// GetDateTimeFromString and the other helpers.
#pragma once

namespace zp {

class CommonGUI {
public:
    static void OnceOnlyInit() { ms_Initialised = true; }
    static bool IsInitialised() { return ms_Initialised; }

private:
    static inline bool ms_Initialised = false;
};

}  // namespace zp
