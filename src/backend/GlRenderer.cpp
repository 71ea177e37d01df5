/*
 * Turns passes and draws into GL calls through two caches of GPU objects, keyed by the address of
 * the mesh or texture. Init has to succeed first, as it builds the program, the uniform locations
 * and the white texture that the rest relies on. Render then advances the frame counter, and for
 * each draw refreshes the cached mesh, sets the uniforms (which refreshes the textures) and issues
 * the call. Each cache lookup stamps its entry with the current frame, and DropUnused reads those
 * stamps at the end of Render to free what has gone idle.
 */
#include "backend/GlRenderer.h"

#include "platform/render/DrawList.h"
#include "platform/render/DrawUniforms.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

namespace zp {

namespace {

// The attribute locations here must match the indices set up in the mesh Upload. The texture
// transform holds the offset in xy and the scale in zw: with (0.5, 0, 0.5, 1), u from 0 to 1
// samples 0.5 to 1. The untouched coordinates travel on as vRawUV, because the fill cut and the
// round shapes must not move with the texture's offset.
constexpr const char* d_VertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform vec4 uTexTransform;
out vec3 vNormal;
out vec2 vUV;
out vec2 vRawUV;
out vec4 vColor;
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
    vNormal = mat3(uModel) * aNormal;
    vRawUV = aUV;
    vUV = aUV * uTexTransform.zw + uTexTransform.xy;
    vColor = aColor;
}
)";

// The fill cut comes first and uses the raw u, so uFillFrac 0.25 keeps the left quarter of a 0 to
// 1 quad. The button's circle compares a squared distance, hence 0.25 for a radius of 0.5; its
// shadows take the darkest value instead of adding up, down to 0.4 inside a shadow and 0.35 below
// the line. The spotlight's uParams[1].x is a diameter: 0.4 gives radius 0.2, fully clear within
// 0.184 and at full darkness from 0.2 outwards. uFade is applied last, so it acts on every kind.
constexpr const char* d_FragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec2 vUV;
in vec2 vRawUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uFillFrac;
uniform float uFade;
// The shaders beyond the standard one (DrawUniforms::EShaderKind) and their values.
uniform int uKind;
uniform vec4 uParams[4];
uniform sampler2D uTex2;
out vec4 fragColor;

// The cue ball's face: round, a soft shadow over each blocking ball's point (uParams[0..2].xy,
// screen fractions, in use when x > 0) as wide as the area where a tap is refused, and darkened
// below the cushion's line (uParams[3].x, a screen height fraction); uParams[3].yz is the
// screen's size in pixels.
vec4 ShadeShootButtonFace(vec4 colour) {
    vec2 fromCentre = vRawUV - vec2(0.5);
    if (dot(fromCentre, fromCentre) > 0.25) {
        discard;
    }
    vec2 screenSize = max(uParams[3].yz, vec2(1.0));
    vec2 screenFrac = gl_FragCoord.xy / screenSize;
    float light = 1.0;
    for (int i = 0; i < 3; ++i) {
        vec2 point = uParams[i].xy;
        if (point.x > 0.0) {
            float shadow = 1.0 - smoothstep(0.12, 0.16, distance(screenFrac, point));
            light = min(light, 1.0 - 0.6 * shadow);
        }
    }
    if (screenFrac.y < uParams[3].x) {
        light = min(light, 0.35);
    }
    return vec4(colour.rgb * light, colour.a);
}


// A full-screen darkening with a round clear hole; the quad spans the screen, so its raw
// texture coordinates are screen fractions. Distances are in screen heights, so the hole stays round.
vec4 ShadeHelpSpotlight(vec4 colour) {
    float aspect = uParams[1].y;
    vec2 d = vec2((vRawUV.x - 0.5) * aspect + 0.5 - uParams[0].x, vRawUV.y - uParams[0].y);
    float radius = uParams[1].x * 0.5;
    if (radius <= 0.0) {
        return colour;
    }
    colour.a *= smoothstep(radius * 0.92, radius, length(d));
    return colour;
}


vec4 ShadeCrossFade(vec4 colour) {
    return colour;
}

void main() {
    if (vRawUV.x > uFillFrac) {
        discard;
    }
    vec4 colour = texture(uTex, vUV) * uColor * vColor;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDir), 0.0);
        colour.rgb *= uAmbient + uLightColor * diffuse;
    }
    if (uKind == 1) {
        colour = ShadeShootButtonFace(colour);
    } else if (uKind == 2) {
        colour = ShadeHelpSpotlight(colour);
    } else if (uKind == 3) {
        colour = ShadeCrossFade(colour);
    }
    colour.a *= uFade;
    fragColor = colour;
}
)";

// One interleaved vertex as the GPU buffer holds it: 12 + 12 + 8 + 4 = 36 bytes. The attribute
// pointers take their offsets and stride from this struct, so a new field also needs a pointer in
// Upload and an input in the vertex shader.
struct Vertex {
    float m_Position[3];
    float m_Normal[3];
    float m_UV[2];
    std::uint8_t m_Color[4];
};

// Returns the shader's name, which the caller must delete, or 0 after a failed compile. 0 can
// serve as the failure value because GL never gives it to a shader. The error text is written on
// failure only and is cut to 1023 characters.
unsigned Compile(GLenum type, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Drawing objects for this many frames unused are freed.
constexpr std::uint64_t d_FramesKeptUnused = 120;

}  // namespace

// Needs the GL context to be current still, as every delete here is a GL call. The white texture
// is not an entry of m_Textures, so it is freed apart.
GlRenderer::~GlRenderer() {
    for (auto& [mesh, gpu] : m_Meshes) {
        glDeleteVertexArrays(1, &gpu.m_Vao);
        glDeleteBuffers(1, &gpu.m_Vbo);
        glDeleteBuffers(1, &gpu.m_Ibo);
    }
    for (auto& [texture, gpu] : m_Textures) {
        glDeleteTextures(1, &gpu.m_Name);
    }
    if (m_WhiteTexture != 0) {
        glDeleteTextures(1, &m_WhiteTexture);
    }
    if (m_Program != 0) {
        glDeleteProgram(m_Program);
    }
}

bool GlRenderer::Init(std::string& error) {
    const unsigned vertex = Compile(GL_VERTEX_SHADER, d_VertexShader, error);
    if (vertex == 0) {
        return false;
    }
    // From here on the vertex shader exists, so a failed fragment compile has to delete it before
    // returning.
    const unsigned fragment = Compile(GL_FRAGMENT_SHADER, d_FragmentShader, error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    m_Program = glCreateProgram();
    glAttachShader(m_Program, vertex);
    glAttachShader(m_Program, fragment);
    glLinkProgram(m_Program);
    // Deleting attached shaders only marks them; GL frees them together with the program. Doing it
    // before the link check covers both outcomes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(m_Program, sizeof(log), nullptr, log);
        error = log;
        return false;
    }
    // A uniform that the linked program does not use gets location -1, and GL ignores values sent
    // there, so no location needs a check.
    m_uMvp = glGetUniformLocation(m_Program, "uMvp");
    m_uModel = glGetUniformLocation(m_Program, "uModel");
    m_uColor = glGetUniformLocation(m_Program, "uColor");
    m_uTex = glGetUniformLocation(m_Program, "uTex");
    m_uTexTransform = glGetUniformLocation(m_Program, "uTexTransform");
    m_uLit = glGetUniformLocation(m_Program, "uLit");
    m_uLightDir = glGetUniformLocation(m_Program, "uLightDir");
    m_uLightColor = glGetUniformLocation(m_Program, "uLightColor");
    m_uAmbient = glGetUniformLocation(m_Program, "uAmbient");
    m_uFillFrac = glGetUniformLocation(m_Program, "uFillFrac");
    m_uFade = glGetUniformLocation(m_Program, "uFade");
    m_uKind = glGetUniformLocation(m_Program, "uKind");
    m_uParams = glGetUniformLocation(m_Program, "uParams");
    m_uTex2 = glGetUniformLocation(m_Program, "uTex2");

    // One white texel stands in wherever a texture is absent: the shader multiplies by the sample,
    // and a factor of 1 leaves the colour as it was.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_WhiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_WhiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter wants mipmaps, and with only level 0 present the texture would
    // count as incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Finds or creates the cache entry for this mesh and sends the data only if the revision or a size
// differs. The returned reference stays valid while other meshes are added, because std::map does
// not move its elements; it ends when DropUnused erases the entry.
GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    GpuMesh& gpu = m_Meshes[&mesh];
    // Stamped before the early return, so that a mesh which never changes still counts as used.
    gpu.m_LastUsedFrame = m_Frame;
    // The revision with the sizes: a new mesh at a freed one's address starts over at revision 1.
    if (gpu.m_Vao != 0 && gpu.m_Revision == mesh.GetRevision() &&
        gpu.m_VertexCount == mesh.m_Vertices.size() && gpu.m_IndexCount == mesh.m_Triangles.size()) {
        return gpu;
    }
    // The GL names are made once per entry; a later revision refills the same buffers.
    if (gpu.m_Vao == 0) {
        glGenVertexArrays(1, &gpu.m_Vao);
        glGenBuffers(1, &gpu.m_Vbo);
        glGenBuffers(1, &gpu.m_Ibo);
    }
    std::vector<Vertex> vertices(mesh.m_Vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        const Vector3& p = mesh.m_Vertices[i];
        // Normals, UVs and colours may be shorter than the positions or empty. The vertices past
        // their end get an upward normal, UV (0, 0) and white, which leaves the material colour
        // unchanged.
        const Vector3 n = i < mesh.m_Normals.size() ? mesh.m_Normals[i] : Vector3(0.0f, 1.0f, 0.0f);
        const Vector2 uv = i < mesh.m_UVs.size() ? mesh.m_UVs[i] : Vector2(0.0f, 0.0f);
        const Color32 c = i < mesh.m_Colors.size() ? mesh.m_Colors[i] : Color32(255, 255, 255, 255);
        v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
    }
    // The vertex array has to be bound before the index buffer and the attribute pointers, since
    // it is what records them. Render then needs to bind only the vertex array.
    glBindVertexArray(gpu.m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.m_Vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.m_Ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.m_Triangles.size() * sizeof(std::int32_t)),
                 mesh.m_Triangles.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, m_Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, m_Normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, m_UV)));
    glEnableVertexAttribArray(3);
    // GL_TRUE normalizes the bytes, so 255 reaches the shader as 1.0 and 51 as 0.2.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, m_Color)));
    // Unbound so that a later index buffer binding cannot alter this mesh's vertex array.
    glBindVertexArray(0);
    gpu.m_Revision = mesh.GetRevision();
    gpu.m_VertexCount = mesh.m_Vertices.size();
    gpu.m_IndexCount = mesh.m_Triangles.size();
    ++m_MeshUploads;
    return gpu;
}

// Returns the GL name to bind. The upload binds the texture on whichever unit is active, so the
// caller selects the unit first, as SetUniforms does.
unsigned GlRenderer::Upload(const Texture2D& texture) {
    // An empty texture draws as plain white and gets no cache entry; it is looked at again on the
    // next use, so it appears once it has a size.
    if (texture.GetWidth() == 0 || texture.GetHeight() == 0) {
        return m_WhiteTexture;
    }
    GpuTexture& gpu = m_Textures[&texture];
    gpu.m_LastUsedFrame = m_Frame;
    if (gpu.m_Name != 0 && gpu.m_Revision == texture.GetRevision()) {
        return gpu.m_Name;
    }
    if (gpu.m_Name == 0) {
        glGenTextures(1, &gpu.m_Name);
    }
    glBindTexture(GL_TEXTURE_2D, gpu.m_Name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row 0 is the bottom row, as GL's texture origin is.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.GetWidth(), texture.GetHeight(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.GetPixels().data());
    // The filter, mipmap and wrap settings are read during an upload only, so a change to them
    // shows when the revision next differs. Mipmaps are used only along with bilinear filtering.
    const bool bilinear = texture.m_FilterMode == Texture2D::EFilterMode::eBilinear;
    const bool mipMaps = bilinear && texture.m_MipMaps;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipMaps    ? GL_LINEAR_MIPMAP_LINEAR
                    : bilinear ? GL_LINEAR
                               : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, bilinear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = texture.m_WrapMode == Texture2D::EWrapMode::eRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // The smaller levels are computed from level 0, so this has to follow glTexImage2D, and it
    // runs again for each new revision.
    if (mipMaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    gpu.m_Revision = texture.GetRevision();
    return gpu.m_Name;
}

// Sends the values that differ from draw to draw. The glUniform calls act on the program in use,
// so Render selects it beforehand; the lights and the model matrix are set by Render itself.
void GlRenderer::SetUniforms(const DrawUniforms& uniforms) {
    glUniformMatrix4fv(m_uMvp, 1, GL_FALSE, uniforms.m_Mvp.m);
    const Color& c = uniforms.m_Color;
    glUniform4f(m_uColor, c.r, c.g, c.b, c.a);
    glActiveTexture(GL_TEXTURE0);
    // Upload runs before the bind and may bind the texture itself, so unit 0 is made active ahead
    // of both.
    glBindTexture(GL_TEXTURE_2D, uniforms.m_MainTexture ? Upload(*uniforms.m_MainTexture) : m_WhiteTexture);
    glUniform1i(m_uTex, 0);
    const Vector4& t = uniforms.m_TexTransform;
    glUniform4f(m_uTexTransform, t.x, t.y, t.z, t.w);
    glUniform1i(m_uLit, uniforms.m_Lit ? 1 : 0);
    glUniform1f(m_uFillFrac, uniforms.m_FillFrac);
    glUniform1f(m_uFade, uniforms.m_Fade);
    glUniform1i(m_uKind, static_cast<GLint>(uniforms.m_ShaderKind));
    // Reads d_NumParams groups of four floats starting at the first x, which relies on the
    // parameters lying in memory without gaps.
    glUniform4fv(m_uParams, static_cast<GLsizei>(DrawUniforms::d_NumParams), &uniforms.m_Params[0].x);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, uniforms.m_SecondTexture ? Upload(*uniforms.m_SecondTexture) : m_WhiteTexture);
    glUniform1i(m_uTex2, 1);
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::Render(const DrawList& list, int width, int height) {
    // Advanced before any upload, so that everything drawn now carries this frame's number when
    // DropUnused compares.
    ++m_Frame;
    glUseProgram(m_Program);
    glDisable(GL_CULL_FACE);
    // The light is the same for the whole list, so these uniforms are set once and keep their
    // values across the passes.
    const Vector3& light = list.GetLightDirection();
    glUniform3f(m_uLightDir, light.x, light.y, light.z);
    const Color& lightColor = list.GetLightColor();
    glUniform3f(m_uLightColor, lightColor.r, lightColor.g, lightColor.b);
    const Color& ambient = list.GetAmbientColor();
    glUniform3f(m_uAmbient, ambient.r, ambient.g, ambient.b);
    glViewport(0, 0, width, height);
    // glClear obeys both the scissor and the depth mask. With the scissor off and depth writes on,
    // the whole framebuffer is cleared, so areas that no pass covers come out black.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (const DrawList::Pass& pass : list.GetPasses()) {
        const Rect& r = pass.m_PixelRect;
        // The casts drop the fraction: a width of 0.8 becomes 0, and the pass is skipped.
        const auto x = static_cast<GLint>(r.x);
        const auto y = static_cast<GLint>(r.y);
        const auto w = static_cast<GLsizei>(r.width);
        const auto h = static_cast<GLsizei>(r.height);
        if (w <= 0 || h <= 0) {
            continue;
        }
        glViewport(x, y, w, h);
        // The viewport does not limit glClear, but the scissor does. Without it, a pass that
        // clears would wipe what earlier passes drew elsewhere.
        glScissor(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        // The last blended draw of the pass before may have left depth writes off, and then the
        // depth clear below would do nothing.
        glDepthMask(GL_TRUE);
        if (pass.m_ClearFlags == Camera::EClearFlags::eSolidColor) {
            const Color& bg = pass.m_BackgroundColor;
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (pass.m_ClearFlags == Camera::EClearFlags::eDepth) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glEnable(GL_DEPTH_TEST);
        // Less or equal lets a later draw at exactly the same depth cover an earlier one, where
        // GL's default would reject it.
        glDepthFunc(GL_LEQUAL);
        const Matrix4x4 viewProjection = pass.m_Projection * pass.m_WorldToCamera;
        for (const DrawList::Draw& draw : pass.m_Draws) {
            const DrawUniforms uniforms = DrawUniforms::Make(viewProjection, draw);
            // Both branches set the full state, so a draw does not depend on the one before it.
            // The depth test stays on for blended draws, which are therefore still hidden by
            // nearer opaque ones.
            if (uniforms.m_Blended) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
            GpuMesh& gpu = Upload(*draw.m_Mesh);
            SetUniforms(uniforms);
            glUniformMatrix4fv(m_uModel, 1, GL_FALSE, draw.m_LocalToWorld.m);
            const Mesh::SubMesh sub = draw.m_Mesh->GetSubMesh(draw.m_SubMesh);
            glBindVertexArray(gpu.m_Vao);
            // The last argument is a byte offset into the bound index buffer: a submesh starting
            // at index 6 begins at byte 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.m_Count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(sub.m_Start * sizeof(std::int32_t)));
        }
    }
    // The scissor, blending and depth mask are put back so that they do not leak into GL work done
    // after this call.
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DropUnused();
}

// Frees entries whose last use lies more than d_FramesKeptUnused frames back: one last drawn in
// frame 10 survives frame 130 (difference 120) and goes at the end of frame 131. The stamp is
// never ahead of m_Frame, so the unsigned subtraction cannot wrap. The cache keys are not
// dereferenced, as a mesh or texture may be gone by now.
void GlRenderer::DropUnused() {
    for (auto it = m_Meshes.begin(); it != m_Meshes.end();) {
        if (m_Frame - it->second.m_LastUsedFrame > d_FramesKeptUnused) {
            glDeleteVertexArrays(1, &it->second.m_Vao);
            glDeleteBuffers(1, &it->second.m_Vbo);
            glDeleteBuffers(1, &it->second.m_Ibo);
            // erase returns the next entry, which is why the loop header does not advance the
            // iterator.
            it = m_Meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_Textures.begin(); it != m_Textures.end();) {
        if (m_Frame - it->second.m_LastUsedFrame > d_FramesKeptUnused) {
            glDeleteTextures(1, &it->second.m_Name);
            it = m_Textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Negative sizes count as 0 and give an empty result without touching GL. The bytes land straight
// in the Color32 array, which relies on four bytes per pixel in the order r, g, b, a.
std::vector<Color32> GlRenderer::ReadPixels(int width, int height) const {
    std::vector<Color32> pixels(static_cast<std::size_t>(std::max(width, 0)) *
                                static_cast<std::size_t>(std::max(height, 0)));
    if (pixels.empty()) {
        return pixels;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace zp
