/*
 * Describes to the scene loader how a help spotlight component is filled from a scene file.
 * Register builds the field table once and hands it to the registry under the component's name.
 * Plain references go straight into members, while two custom readers do more: one decodes a
 * picture and puts it in the texture library, the other checks and copies the colour list.
 */
#include "ui/help/HelpContentLoaders.h"

#include "platform/render/Camera.h"
#include "platform/render/PngImage.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureLibrary.h"
#include "platform/resources/ResourceFolders.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneValueFields.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/help/HelpSystemSpotlight.h"
#include "ui/text/TextureText2D3D.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zp {

void HelpContentLoaders::Register(ComponentLoaderRegistry& registry) {
    static const FieldTable<HelpSystemSpotlight> spotlight = [] {
        using R = HelpSystemSpotlight;
        FieldTable<R> t;
        SceneReferenceFields::Component(t, "m_StencilTT", &R::m_StencilTT, true);
        SceneReferenceFields::Component(t, "m_StencilFrameTT", &R::m_StencilFrameTT, true);
        SceneReferenceFields::Component(t, "m_StencilDarkenerTT", &R::m_StencilDarkenerTT, true);
        SceneReferenceFields::Component(t, "m_HelpText", &R::m_HelpText, true);
        SceneReferenceFields::Object(t, "m_MoveMeGO", &R::m_MoveMeGO, true);
        SceneReferenceFields::Object(t, "m_ScaleMeGO", &R::m_ScaleMeGO, true);
        SceneReferenceFields::Object(t, "m_PositionAdjust", &R::m_PositionAdjust, true);
        SceneReferenceFields::Component(t, "m_ButtonGotIt", &R::m_ButtonGotIt, true);
        SceneReferenceFields::Component(t, "m_Camera", &R::m_Camera);
        // The ring's picture: a PNG file of the data folder, registered under its file stem, which
        // the ring's material names as its main texture.
        t.Custom("m_RingTexture", "string", false, [](const ContentNode& node, R&) {
            // Nothing is written to the component here, which is why the record parameter has no
            // name; the only result is the entry in TextureLibrary.
            node.ReadString();
            ComponentLoadContext* context = ComponentLoadContext::Current();
            if (context == nullptr) {
                node.Fail("read outside a scene file");
            }
            const std::filesystem::path file = context->DataFile(node);
            const std::optional<std::vector<std::uint8_t>> bytes = ResourceFolders::ReadBytes(file);
            std::optional<PngImage> image;
            if (bytes) {
                image = PngImage::Decode(*bytes);
            }
            // An unreadable file leaves the image empty just as a failed decode does, so both end
            // in this one error. The lines below use the image without another test and count on
            // Fail not returning.
            if (!image) {
                node.Fail("not a PNG file of the data folder");
            }
            // Folder and extension are dropped from the name: a file "help/ring.png" is registered
            // as "ring". Renaming the file therefore means changing the material that names it.
            auto texture = std::make_shared<Texture2D>(file.stem().string(), image->m_Width, image->m_Height);
            // Filled before it is registered, so nobody can get the texture from the library
            // without its picture.
            texture->SetPixels(image->BottomUpPixels());
            TextureLibrary::Register(std::move(texture));
        });
        t.Custom("m_TextColourTable", "array", true, [](const ContentNode& node, R& record) {
            const std::size_t count = node.ReadArray().size();
            // Checked before the old table is cleared. Four colours fail, five pass, and a longer
            // list is kept whole.
            if (count < static_cast<std::size_t>(d_MinTextColours)) {
                node.Fail("needs at least " + std::to_string(d_MinTextColours) + " colours");
            }
            // Emptied first so that the colours read replace what the component held and index 0
            // is the file's first colour.
            record.m_TextColourTable.clear();
            for (std::size_t i = 0; i < count; ++i) {
                record.m_TextColourTable.push_back(SceneValueFields::ReadColour(node.Element(i)));
            }
        });
        return t;
    }();
    registry.Add<HelpSystemSpotlight>("HelpSystemSpotlight", spotlight);
}

}  // namespace zp
