/*
 * Describes to the scene loader how the fields of a "GUIController" component fill a
 * GUIController. Register hands the registry a field table that is built on first use and pairs
 * each field name with a member. Colours, sound clips and the switch use shared field readers,
 * while the name packs go through a custom reader that also checks the files on disk.
 */
#include "frontend/controller/FrontEndContentLoaders.h"

#include "frontend/controller/GUIController.h"
#include "platform/audio/AudioContent.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneValueFields.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zp {

namespace {

// Shipped data files named by their place in the data folder ("names/NamePack01.csv"): kept as
// written, refused unless the file is there.
void DataFileList(FieldTable<GUIController>& table, std::string name,
                  std::vector<std::string> GUIController::*member) {
    // The member pointer is captured by value, because the table keeps the reader long after this
    // call has returned.
    table.Custom(std::move(name), "array", false, [member](const ContentNode& node, GUIController& record) {
        std::vector<std::string>& list = record.*member;
        // A list in the scene file replaces what the record held before; it is not appended.
        list.clear();
        const ComponentLoadContext* context = ComponentLoadContext::Current();
        for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
            const ContentNode element = node.Element(i);
            std::string path = element.ReadString();
            // Without a load context there is no data folder to look in, so every element is
            // refused; an empty array still passes. The failure is raised on the element, not on
            // the whole list.
            if (context == nullptr || !std::filesystem::is_regular_file(context->DataFile(element))) {
                element.Fail("no such file in the data folder");
            }
            list.push_back(std::move(path));
        }
    });
}

const FieldTable<GUIController>& GUIControllerFields() {
    // Static, so the reference handed to the registry stays valid after Register returns, and a
    // second call reuses the same table.
    static const FieldTable<GUIController> table = [] {
        using R = GUIController;
        FieldTable<R> t;
        SceneValueFields::Colour(t, "m_MainMenuTintColour", &R::m_MainMenuTintColour);
        SceneValueFields::Colour(t, "m_MainMenuPopupColour", &R::m_MainMenuPopupColour);
        SceneValueFields::Colour(t, "m_SinglePlayerTintColour", &R::m_SinglePlayerTintColour);
        SceneValueFields::Colour(t, "m_SinglePlayerPopupColour", &R::m_SinglePlayerPopupColour);
        SceneValueFields::Colour(t, "m_MultiPlayerTintColour", &R::m_MultiPlayerTintColour);
        SceneValueFields::Colour(t, "m_MultiPlayerPopupColour", &R::m_MultiPlayerPopupColour);
        SceneValueFields::Colour(t, "m_OnlineTintColour", &R::m_OnlineTintColour);
        SceneValueFields::Colour(t, "m_OnlinePopupColour", &R::m_OnlinePopupColour);
        SceneValueFields::Colour(t, "m_ShopTintColour", &R::m_ShopTintColour);
        SceneValueFields::Colour(t, "m_ShopPopupColour", &R::m_ShopPopupColour);
        // The clips are read with the field table of the audio content, so a change to that table
        // also changes what this list accepts.
        t.RecordList("m_FrontEndSpecificAudio", &R::m_FrontEndSpecificAudio, AudioContent::ClipInfoFields())
            .Bool("m_OnDeviceSmokeTestActive", &R::m_OnDeviceSmokeTestActive);
        DataFileList(t, "m_NamePacks", &R::m_NamePacks);
        return t;
    }();
    return table;
}

}  // namespace

void FrontEndContentLoaders::Register(ComponentLoaderRegistry& registry) {
    registry.Add<GUIController>("GUIController", GUIControllerFields());
}

}  // namespace zp
