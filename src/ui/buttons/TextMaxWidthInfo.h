// Editor data of a button: one of its texts that is word-wrapped to the width of a renderer.
// Plain record held in MenuButtonMesh::m_TextMaxWidthTable; copied freely.
#pragma once

#include "platform/scene/Handle.h"

namespace zp {

class MeshRenderer;

struct TextMaxWidthInfo {
    int m_TextIndex = 0;
    // The renderer whose bounds give the width to wrap to.
    Handle<MeshRenderer> m_RendererToWrapTextTo;
    float m_AdjustmentFrac = 1.0f;
};

}  // namespace zp
