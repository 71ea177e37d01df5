// Widgets built headless on the effects' frame loop: a picture element (quad mesh, two material
// slots, a box collider), a text element on the fixed-metric font, the engine's pools on the
// root object "GameEngine" and the width calculator. Restores the engine slots it fills.
#pragma once

#include "ui/effects_fixture.h"

#include "app/pools/MaterialPool.h"
#include "app/pools/MeshPool.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Transform.h"
#include "ui/text/TextMeshWidthCalculator.h"
#include "ui/text/TextureText2D3D.h"

#include <functional>
#include <memory>
#include <string>

namespace zp {

// Base for widget tests. The constructor puts its own pools and calculator in the static Engine
// slots, which outlive a single test, and the destructor puts the earlier values back. Widgets
// made through MakePicture and MakeText belong to the world, so the references returned are valid
// only as long as their objects.
class TextFixture : public EffectsFixture {
protected:
    TextFixture() {
        SceneObject& root = m_Runtime.GetWorld().CreateObject("GameEngine");
        m_Root = &root.GetTransform();
        // The old values have to be read before the slots are overwritten below, or there would be
        // nothing to restore.
        m_SavedMeshPool = Engine::ms_MeshPoolEngine;
        m_SavedMaterialPool = Engine::ms_MaterialPoolEngine;
        m_SavedCalculator = Engine::ms_TextMeshWidthCalculator;
        Engine::ms_MeshPoolEngine = &root.AddComponent<MeshPool>();
        Engine::ms_MaterialPoolEngine = &root.AddComponent<MaterialPool>();
        Engine::ms_TextMeshWidthCalculator = std::make_shared<TextMeshWidthCalculator>();
        // Each character advances half an em, so expected text widths can be worked out by hand.
        m_Font = Font::MakeFixed("Fixed", 0.5f);
    }
    ~TextFixture() override {
        // This body runs before the inherited runtime is destroyed, so the slots stop pointing at
        // the root's pools while those still exist.
        Engine::ms_MeshPoolEngine = m_SavedMeshPool;
        Engine::ms_MaterialPoolEngine = m_SavedMaterialPool;
        Engine::ms_TextMeshWidthCalculator = m_SavedCalculator;
    }

    // Corners run counter-clockwise from the bottom left, centred on the origin. The height is
    // always 1 and the width twice halfWidth, so 0.5 gives a 1 by 1 square. Only positions are
    // filled in, no triangles.
    static std::shared_ptr<Mesh> Quad(const std::string& name, float halfWidth) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->m_Vertices = {{-halfWidth, -0.5f, 0.0f}, {halfWidth, -0.5f, 0.0f}, {halfWidth, 0.5f, 0.0f},
                            {-halfWidth, 0.5f, 0.0f}};
        // Has to follow the vertices, since the bounds are computed from them.
        mesh->RecalculateBounds();
        return mesh;
    }

    // The object under the root, so the element takes the engine's pools.
    SceneObject& MakeObject(const std::string& name) {
        return m_Runtime.GetWorld().CreateObject(name, m_Root);
    }

    // A picture with two material slots of the given colours; `configure` sets the editor data
    // before the element wakes.
    TextureText2D3D& MakePicture(const std::string& name, const std::function<void(TextureText2D3D&)>& configure = {},
                                 Color colour0 = Color(0.8f, 0.6f, 0.4f, 0.5f),
                                 Color colour1 = Color(1.0f, 1.0f, 1.0f, 1.0f)) {
        SceneObject& object = MakeObject(name);
        // Kept inactive while it is put together, so the element wakes only at SetActive(true),
        // with its mesh, materials and configured fields in place.
        object.SetActive(false);
        object.AddComponent<MeshFilter>().SetSharedMesh(Quad("Quad", 0.5f));
        auto material0 = std::make_shared<Material>("Face", "Unlit");
        material0->m_Color = colour0;
        auto material1 = std::make_shared<Material>("Rim", "Unlit");
        material1->m_Color = colour1;
        // The order sets the slot numbers: colour0 is read back with Colour(element, 0) and
        // colour1 with Colour(element, 1). Both materials are new on each call, so pictures don't
        // share them.
        object.AddComponent<MeshRenderer>().SetSharedMaterials({material0, material1});
        object.AddComponent<BoxCollider>(Vector3::Zero(), Vector3(1.0f, 1.0f, 0.1f));
        TextureText2D3D& element = object.AddComponent<TextureText2D3D>();
        // The default is an empty std::function, and calling one throws std::bad_function_call.
        if (configure) {
            configure(element);
        }
        object.SetActive(true);
        return element;
    }

    // Built inactive in the same way as a picture, but with no mesh, material or text set here; a
    // test supplies the text through `configure` or afterwards. All text elements share m_Font.
    TextureText2D3D& MakeText(const std::string& name, const std::function<void(TextureText2D3D&)>& configure = {}) {
        SceneObject& object = MakeObject(name);
        object.SetActive(false);
        object.AddComponent<MeshFilter>();
        object.AddComponent<MeshRenderer>();
        TextMesh& text = object.AddComponent<TextMesh>();
        text.SetFont(m_Font);
        TextureText2D3D& element = object.AddComponent<TextureText2D3D>();
        if (configure) {
            configure(element);
        }
        object.SetActive(true);
        return element;
    }

    // Reads the renderer's own materials, not the shared ones given to MakePicture. The slot isn't
    // checked: for a picture it must be 0 or 1.
    static Color Colour(TextureText2D3D& element, int slot) {
        return element.GetMeshRenderer()->GetMaterials()[static_cast<std::size_t>(slot)]->m_Color;
    }
    static Color TextColour(TextureText2D3D& element) { return element.GetTextMeshRenderer()->GetMaterial()->m_Color; }

    Transform* m_Root = nullptr;
    std::shared_ptr<Font> m_Font;
    MeshPool* m_SavedMeshPool = nullptr;
    MaterialPool* m_SavedMaterialPool = nullptr;
    // Holding a shared_ptr keeps the earlier calculator alive while the fixture's one is in the
    // slot; the two saved pools are plain pointers and are not owned.
    std::shared_ptr<TextMeshWidthCalculator> m_SavedCalculator;
};

}  // namespace zp
