// The help pop-up's spotlight overlay (Engine::ms_HelpSystemSpotlight, the first such component
// among the engine object's children). Built so far: Init, which keeps the animation controller
// and the text colours. The mesh UI issue completes the overlay itself; until then it shows
// nothing.
#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace zp {

class HelpSystemSpotlight : public CloneableComponent<HelpSystemSpotlight> {
public:
    HelpSystemSpotlight() = default;
    HelpSystemSpotlight(const HelpSystemSpotlight& other) = default;

    void Init(const std::string& animatorController, const std::vector<Color>& colourTable) {
        m_AnimatorController = animatorController;
        m_ColourTable = colourTable;
    }
    const std::string& GetAnimatorController() const { return m_AnimatorController; }
    const std::vector<Color>& GetColourTable() const { return m_ColourTable; }

private:
    std::string m_AnimatorController;
    std::vector<Color> m_ColourTable;
};

}  // namespace zp
