// The front-end controller: the state machine of the menu scene. Only the operation that the
// profile store calls at start-up exists so far; the front-end issue completes this class (its
// states, screens and the hand-off to the game scene).
#pragma once

namespace zp {

class GUIController {
public:
    // Brings a stored profile of an older layout version up to newVersionNum. No layout change
    // exists yet between the versions this program can meet, so there is nothing to convert and
    // the answer is true; a false answer would make the profile store reset the profile.
    static bool ConvertDataToNewVersion(int oldVersionNum, int newVersionNum) {
        (void)oldVersionNum;
        (void)newVersionNum;
        return true;
    }
};

}  // namespace zp
