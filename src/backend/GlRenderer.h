// Draws a frame's DrawList with OpenGL 3.3 core (through libepoxy) into the current context: each
// camera pass clears its viewport as its camera asks and draws its opaque draws, then its blended
// ones without depth writes. One shader serves the platform's shader names: "Lit" (the main light
// and ambient), "Unlit" and "Text" (colour only); every one multiplies the material colour, the
// vertex colours and the main texture (with its offset and scale), drops fragments past
// "_FillFrac" along u, and fades alpha by "_FadeFrac" and "_Fade". Meshes and textures are sent to
// the GPU once and again when their revision changes. Owned by the window backend; the thread
// that owns the GL context only.
#pragma once

#include "platform/math/Color32.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zp {

class DrawList;
struct DrawUniforms;
class Material;
class Mesh;
class Texture2D;

class GlRenderer {
public:
    GlRenderer() = default;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer();

    // Compiles the shader; false, with the log in error, when the context cannot run it.
    bool Init(std::string& error);
    // Draws into the framebuffer of the given size (pixels).
    void Render(const DrawList& list, int width, int height);
    // The framebuffer's pixels, bottom row first.
    std::vector<Color32> ReadPixels(int width, int height) const;

    std::size_t GetMeshUploads() const { return m_MeshUploads; }

private:
    struct GpuMesh {
        unsigned m_Vao = 0;
        unsigned m_Vbo = 0;
        unsigned m_Ibo = 0;
        std::uint64_t m_Revision = 0;
        std::size_t m_VertexCount = 0;
        std::size_t m_IndexCount = 0;
        std::uint64_t m_LastUsedFrame = 0;
    };
    struct GpuTexture {
        unsigned m_Name = 0;
        std::uint64_t m_Revision = 0;
        std::uint64_t m_LastUsedFrame = 0;
    };

    GpuMesh& Upload(const Mesh& mesh);
    unsigned Upload(const Texture2D& texture);
    void SetUniforms(const DrawUniforms& uniforms);
    void DropUnused();

    unsigned m_Program = 0;
    unsigned m_WhiteTexture = 0;
    std::map<const Mesh*, GpuMesh> m_Meshes;
    std::map<const Texture2D*, GpuTexture> m_Textures;
    std::uint64_t m_Frame = 0;
    std::size_t m_MeshUploads = 0;
    // Uniform locations.
    int m_uMvp = -1;
    int m_uModel = -1;
    int m_uColor = -1;
    int m_uTex = -1;
    int m_uTexTransform = -1;
    int m_uLit = -1;
    int m_uLightDir = -1;
    int m_uLightColor = -1;
    int m_uAmbient = -1;
    int m_uFillFrac = -1;
    int m_uFade = -1;
    int m_uKind = -1;
    int m_uParams = -1;
    int m_uTex2 = -1;
};

}  // namespace zp
