/*
 * Describes which scene-file fields fill the table lines and the table, then adds those
 * descriptions to a registry under their type names. Two templates hold the field lists, so the
 * plain line and the carousel line read their shared field through the same code. Register builds
 * each description once in a function-local static and hands it over.
 */
#include "ui/tables/TableContentLoaders.h"

#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneValueFields.h"
#include "ui/tables/TableLineCarousel.h"
#include "ui/tables/TableUniqueID.h"

#include <cstddef>

namespace zp {

namespace {

// Templated on the line type because a field table is bound to one class; the carousel calls this
// first and then adds its own field.
template <class T>
void AddLineFields(FieldTable<T>& t) {
    t.Custom("m_TextHilightColours", "array", false, [](const ContentNode& node, T& line) {
        // Clearing first makes the loaded array replace earlier colours instead of adding to them.
        // An empty array leaves no colours.
        line.m_TextHilightColours.clear();
        const std::size_t count = node.ReadArray().size();
        for (std::size_t i = 0; i < count; ++i) {
            line.m_TextHilightColours.push_back(SceneValueFields::ReadColour(node.Element(i)));
        }
    });
}

template <class T>
void AddTableFields(FieldTable<T>& t) {
    t.Bool("m_OnlineTableFlag", &T::m_OnlineTableFlag)
        .String("m_LobbyTableName", &T::m_LobbyTableName)
        .Bool("m_CapLobbyTableData", &T::m_CapLobbyTableData)
        .Int("m_CapLobbyTableMaxLines", &T::m_CapLobbyTableMaxLines, false, 1)
        .String("m_PersistentDataThreadName", &T::m_PersistentDataThreadName)
        .String("m_PersistentDataName", &T::m_PersistentDataName)
        .String("m_PersistentDataCurrCard", &T::m_PersistentDataCurrCard)
        .Float("d_NetworkTimeoutInSeconds", &T::d_NetworkTimeoutInSeconds, false, 0.0f, 3600.0f);
    SceneReferenceFields::Object<T>(t, "m_TableDisplayerViewSceneObject", &T::m_TableDisplayerViewSceneObject);
}

}  // namespace

void TableContentLoaders::Register(ComponentLoaderRegistry& registry) {
    // Being static, the table is built on the first call and lasts until the program ends.
    static const FieldTable<TableLine> line = [] {
        FieldTable<TableLine> t;
        AddLineFields(t);
        return t;
    }();
    registry.Add<TableLine>("TableLine", line);
    static const FieldTable<TableLineCarousel> carousel = [] {
        FieldTable<TableLineCarousel> t;
        AddLineFields(t);
        t.Float("m_ShrinkFrac", &TableLineCarousel::m_ShrinkFrac, false, 0.0f, 1.0f);
        return t;
    }();
    registry.Add<TableLineCarousel>("TableLineCarousel", carousel);
    static const FieldTable<TableUniqueID> uniqueId = [] {
        FieldTable<TableUniqueID> t;
        AddTableFields(t);
        return t;
    }();
    registry.Add<TableUniqueID>("TableUniqueID", uniqueId);
}

}  // namespace zp
