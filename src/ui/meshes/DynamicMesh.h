// Builds one mesh of flat textured rectangles ("planes") at run time on a scene object, grouped into
// sub-objects that each draw with a material copy of their own; once finished, each sub-object's
// texture, offset and alpha and any one plane's texture coordinates can change without a rebuild.
// A plain object owned by the widget that makes it; the mesh holder and renderer stay on the object.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Handle.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zp {

class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class SceneObject;
class Texture2D;

class DynamicMesh {
public:
    static constexpr int d_VerticesPerPlane = 4;
    // The 16:9 layout that plane sizes are given for.
    static constexpr float d_LayoutAspectRatio = 1.7777778f;

    // Adds a mesh holder and a renderer to the object, or takes the ones a builder made there
    // before; the renderer is disabled and casts and receives no shadows.
    explicit DynamicMesh(SceneObject& sceneObject);

    // ---- Building (until ObjectEnd) ----
    void SubObjectStart(const std::shared_ptr<Material>& material);
    void AddPlane(const Vector3& localCentre, float widthFrac, float heightFrac, float textureTileWidthFrac,
                  float textureTileHeightFrac, bool adjustSizeForScreenAspectRatio);
    void SubObjectEnd();
    void ObjectEnd();

    // ---- After ObjectEnd ----
    // A sub-object index outside the finished ones, or a plane and array that reach past the
    // sub-object's own texture coordinates, change nothing and answer false.
    bool SetTexture(int subObjectIndex, std::shared_ptr<Texture2D> texture);
    bool SetTextureOffset(int subObjectIndex, const Vector2& offset);
    bool SetAlpha(int subObjectIndex, float alpha);
    // Corners in the order top-left, bottom-left, top-right, bottom-right.
    bool SetUVsForSubObject(int subObjectIndex, int planeIndex, std::span<const Vector2> uvs);
    MeshRenderer* GetMeshRenderer() const;
    void EnableRender(bool enable);

    // The screen's aspect ratio over 16:9 (1 while the screen size is not known yet).
    static float GetAspectSizeFactor();

    // ---- Read by owners and tests ----
    int GetNumSubObjects() const { return m_iNumSubObjects; }
    bool IsFinished() const { return m_Finished; }
    const std::shared_ptr<Mesh>& GetMesh() const { return m_Mesh; }
    const std::vector<Vector2>& GetUVs() const { return m_aUVs; }
    // The sub-object's own material, or nullptr for an index outside them.
    std::shared_ptr<Material> GetSubObjectMaterial(int subObjectIndex) const;

private:
    // The number of texture coordinates sub-object i owns.
    std::size_t SubObjectUVCount(std::size_t subObjectIndex) const;

    Handle<MeshFilter> m_MeshFilter;
    Handle<MeshRenderer> m_Renderer;
    std::shared_ptr<Mesh> m_Mesh;
    std::vector<std::int32_t> m_aTriIndexes;
    std::vector<std::vector<std::int32_t>> m_aaTriIndexes;
    std::vector<Vector3> m_aVertices;
    std::vector<Vector2> m_aUVs;
    std::vector<int> m_aUVStartForSubobject;
    int m_iNumSubObjects = 0;
    bool m_SubObjectOpen = false;
    bool m_Finished = false;
};

}  // namespace zp
