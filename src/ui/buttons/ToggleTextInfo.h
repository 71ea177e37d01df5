// One change a text toggle makes after a delay when it switches: a text, a mesh, a material and a
// colour of the button, each by index; a negative target index leaves that part as it is. A plain
// record of the toggle's editor data.
#pragma once

#include <string>

namespace zp {

struct ToggleTextInfo {
    float m_DelayInSeconds = 0.0f;
    std::string m_Text;
    int m_TextIndex = -1;
    int m_MeshTextureIndex = -1;
    int m_MeshIndexToSet = -1;
    int m_MaterialTextureIndex = -1;
    int m_MaterialIndexToSet = -1;
    int m_ColourTextureIndex = -1;
    int m_ColourIndexToSet = -1;
};

}  // namespace zp
