/*
 * Tells the table framework which fields a line needs and turns a line's values into two texts and
 * a button. LineButton is shared with the gallery's card row, so a change to it shows in both. The
 * loader fills the two names under which the table's data is stored and the object that displays
 * it.
 */
#include "game/TablesGalleryList.h"

#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"

#include <utility>

namespace zp {

void TablesGalleryList::RegisterLoader(ComponentLoaderRegistry& registry) {
    static const FieldTable<TablesGalleryList> table = [] {
        using R = TablesGalleryList;
        FieldTable<R> t;
        t.String("m_PersistentDataThreadName", &R::m_PersistentDataThreadName, true)
            .String("m_PersistentDataName", &R::m_PersistentDataName, true);
        SceneReferenceFields::Object<R>(t, "m_TableDisplayerViewSceneObject", &R::m_TableDisplayerViewSceneObject,
                                        true);
        return t;
    }();
    registry.Add<TablesGalleryList>(d_TypeName, table);
}

// Makes a button with one picture and one label. colourIndex is passed on untested, so the caller
// keeps it within the colour table, as both callers do with a modulo.
TableButtonData TablesGalleryList::LineButton(const std::string& name, int colourIndex, const std::string& label) {
    std::vector<TableButtonData::SetTextureDesc> textures{
        TableButtonData::SetTextureDesc(nullptr, 0, 0, -1, colourIndex, -1, true, std::nullopt, -1.0f)};
    std::vector<TableButtonData::SetTextDesc> texts{TableButtonData::SetTextDesc(label, 0, true)};
    return TableButtonData(name, std::move(textures), std::move(texts), true, true, -1.0f, -1);
}

std::vector<std::string> TablesGalleryList::GetRequiredTableFieldsCSString() const {
    return {d_FieldName, d_FieldScore};
}

// Reads the values by position, in the order GetRequiredTableFieldsCSString lists them: name
// first, then score. Reordering that list means changing the indices here.
TableBase::TableLineDataForm TablesGalleryList::GetTableLineData(int lineIndex, const Fields& fields,
                                                                 int& hilightIndex) {
    // The same value for every line, so none is singled out.
    hilightIndex = -1;
    TableLineDataForm form;
    form.m_LineTextList = std::vector<TableTextData>{TableTextData(fields[0], -1, -1), TableTextData(fields[1], -1, -1)};
    // Line index 6 gives the button "Line6" with colour 6 % 4 = 2.
    form.m_LineButtonDataList = std::vector<TableButtonData>{
        LineButton("Line" + std::to_string(lineIndex), lineIndex % d_LineColourCount, "Go")};
    return form;
}

}  // namespace zp
