/*
 * Describes to the scene-file loader how the fields of a MenuMessageBox are filled, as one table
 * of field names and member pointers that Register hands to the registry. Single references go
 * through SceneReferenceFields, while lists go through ElementList, which sizes the list first and
 * fills its slots as the references resolve.
 */
#include "ui/popups/PopUpContentLoaders.h"

#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "ui/popups/MenuMessageBox.h"
#include "ui/text/TextureText2D3D.h"

#include <string>
#include <utility>
#include <vector>

namespace zp {

namespace {

using M = MenuMessageBox;

// A list of "Path#TextureText2D3D" references, each resolved into its place once the tree exists.
void ElementList(FieldTable<M>& table, std::string name, std::vector<Handle<TextureText2D3D>> M::*member) {
    // Captures the member pointer by value, so the reader outlives this call and works for
    // whichever box it is given.
    table.Custom(std::move(name), "array", false, [member](const ContentNode& node, M& box) {
        std::vector<Handle<TextureText2D3D>>& list = box.*member;
        // Creates an empty handle per reference first, so every slot exists whatever order they
        // resolve in: with three references, the last can be written before the first.
        list.assign(node.ReadArray().size(), Handle<TextureText2D3D>());
        ComponentLoadContext* context = ComponentLoadContext::Current();
        if (context == nullptr) {
            node.Fail("object references are read only while a scene file is built");
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const ContentNode element = node.Element(i);
            element.ReadString();
            // Captures the box and the index, not an element reference, so the box must stay at
            // its address and the list keep its size until the reference resolves.
            context->ResolveComponent<TextureText2D3D>(
                element, [&box, member, i](TextureText2D3D& found) { (box.*member)[i] = &found; });
        }
    });
}

}  // namespace

void PopUpContentLoaders::Register(ComponentLoaderRegistry& registry) {
    // Built once, on the first call, and kept for the life of the program, so later calls reuse
    // it.
    static const FieldTable<M> table = [] {
        FieldTable<M> t;
        t.Int("m_BGTintMaterialIndex", &M::m_BGTintMaterialIndex, false, 0);
        SceneReferenceFields::Component(t, "m_BgTT", &M::m_BgTT, true);
        SceneReferenceFields::Component(t, "m_PositioningHolderTT", &M::m_PositioningHolderTT);
        ElementList(t, "m_BannerTTs", &M::m_BannerTTs);
        ElementList(t, "m_MessageTextureTTs", &M::m_MessageTextureTTs);
        ElementList(t, "m_MessageTextTTs", &M::m_MessageTextTTs);
        ElementList(t, "m_MessageTextShadowTTs", &M::m_MessageTextShadowTTs);
        return t;
    }();
    registry.Add<MenuMessageBox>("MenuMessageBox", table);
}

}  // namespace zp
