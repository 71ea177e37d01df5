/*
 * Registers how the choice tables, the summary controller and the texture cache are read from
 * scene data. TableFields holds the fields the tables share; AddTable registers a type that needs
 * nothing more, while TableSettings starts from the same fields and adds its own. The other two
 * types build their field tables from scratch. ReadPicture decodes the cache's pictures from disk
 * while the cache's array is being read.
 */
#include "frontend_screens/tables/ChoiceTableContentLoaders.h"

#include "frontend_screens/tables/OnlineTableSummaryController.h"
#include "frontend_screens/tables/TableBlueToothHostList.h"
#include "frontend_screens/tables/TableGameTypeSelect.h"
#include "frontend_screens/tables/TableGameTypeSelect_Online.h"
#include "frontend_screens/tables/TableGameTypeSelect_SP_Championship.h"
#include "frontend_screens/tables/TableGameTypeSelect_SP_Patt.h"
#include "frontend_screens/tables/TableLocationSelect.h"
#include "frontend_screens/tables/TableNameBuilder.h"
#include "frontend_screens/tables/TableOpponentSelect.h"
#include "frontend_screens/tables/TableSettings.h"
#include "platform/render/Texture.h"
#include "platform/resources/ResourceFolders.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "profile/textures/TextureCacheComponent.h"
#include "ui/buttons/MenuButtonMesh.h"

#include <cstddef>
#include <memory>

namespace zp {

namespace {

// The scene data every choice table reads: its stored list, the current-line key and its displayer.
template <class T>
FieldTable<T> TableFields() {
    // T must have all four members under these names, so a table type lacking one fails to compile
    // here.
    FieldTable<T> t;
    t.String("m_PersistentDataThreadName", &T::m_PersistentDataThreadName)
        .String("m_PersistentDataName", &T::m_PersistentDataName)
        .String("m_PersistentDataCurrCard", &T::m_PersistentDataCurrCard);
    SceneReferenceFields::Object<T>(t, "m_TableDisplayerViewSceneObject", &T::m_TableDisplayerViewSceneObject, true);
    return t;
}

template <class T>
void AddTable(ComponentLoaderRegistry& registry) {
    // Each T gets its own instance of this function and so its own static table; a second call for
    // the same T reuses it.
    static const FieldTable<T> table = TableFields<T>();
    registry.Add<T>(T::d_TypeName, table);
}

std::shared_ptr<Texture> ReadPicture(const ContentNode& node) {
    ComponentLoadContext* context = ComponentLoadContext::Current();
    // Without a context the data path can't be resolved. The steps after each Fail rely on it not
    // returning: the context is used next, and further down an undecoded texture would be named
    // and returned.
    if (context == nullptr) {
        node.Fail("a picture is read only inside a scene or template file");
    }
    const std::filesystem::path file = context->DataFile(node);
    auto texture = std::make_shared<Texture>();
    const std::optional<std::vector<std::uint8_t>> bytes = ResourceFolders::ReadBytes(file);
    // The missing file is tested first, so bytes is read only when it holds a value; an unreadable
    // file and an undecodable one give the same message.
    if (!bytes || !texture->LoadImage(*bytes)) {
        node.Fail("not a PNG file of the data folder");
    }
    // The stem drops folder and extension, so balls/red.png is named red; files with the same stem
    // in different folders get the same name.
    texture->SetName(file.stem().string());
    return texture;
}

}  // namespace

void ChoiceTableContentLoaders::Register(ComponentLoaderRegistry& registry) {
    AddTable<TableGameTypeSelect>(registry);
    AddTable<TableGameTypeSelect_Online>(registry);
    AddTable<TableGameTypeSelect_SP_Championship>(registry);
    AddTable<TableGameTypeSelect_SP_Patt>(registry);
    AddTable<TableLocationSelect>(registry);
    AddTable<TableOpponentSelect>(registry);
    AddTable<TableNameBuilder>(registry);
    AddTable<TableBlueToothHostList>(registry);

    static const FieldTable<TableSettings> settings = [] {
        using R = TableSettings;
        FieldTable<R> t = TableFields<R>();
        // Both blank-line counts are given a lower limit of 0.
        t.Int("m_NumBlankLinesAtTop", &R::m_NumBlankLinesAtTop, false, 0)
            .Int("m_NumBlankLinesAtBottom", &R::m_NumBlankLinesAtBottom, false, 0)
            .String("m_TableLineParameterFile", &R::m_TableLineParameterFile)
            .String("m_BgTexture", &R::m_BgTexture);
        return t;
    }();
    registry.Add<TableSettings>(TableSettings::d_TypeName, settings);

    static const FieldTable<OnlineTableSummaryController> summary = [] {
        using R = OnlineTableSummaryController;
        FieldTable<R> t;
        SceneReferenceFields::Component(t, "m_PlayButton", &R::m_PlayButton, true);
        SceneReferenceFields::Component(t, "m_FullTableButton", &R::m_FullTableButton, true);
        t.Float("m_PlayButtonDestX", &R::m_PlayButtonDestX).Float("m_FullTableButtonDestX", &R::m_FullTableButtonDestX);
        return t;
    }();
    registry.Add<OnlineTableSummaryController>(OnlineTableSummaryController::d_TypeName, summary);

    static const FieldTable<TextureCacheComponent> cache = [] {
        using R = TextureCacheComponent;
        FieldTable<R> t;
        t.String("m_UniqueCacheID", &R::m_UniqueCacheID, true);
        t.Custom("m_PreloadTextures", "array", true, [](const ContentNode& node, R& component) {
            // Emptied first, so reading the field replaces earlier pictures instead of adding to
            // them; the new ones keep the array's order.
            component.m_PreloadTextures.clear();
            for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                component.m_PreloadTextures.push_back(ReadPicture(node.Element(i)));
            }
        });
        return t;
    }();
    registry.Add<TextureCacheComponent>("TextureCacheComponent", cache);
}

}  // namespace zp
