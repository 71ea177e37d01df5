// The tables gallery's list as a table of the table framework: an offline table of two fields,
// "name" and "score", read from the comma-separated string in the profile store, each line shown
// as its two texts and a "Go" button coloured by the line's place. A component on the list's table
// object; the gallery controller writes the string to the store and reads presses from it.
#pragma once

#include "ui/tables/TableBase.h"

namespace zp {

class ComponentLoaderRegistry;

class TablesGalleryList : public CloneableComponent<TablesGalleryList, TableBase> {
public:
    static constexpr const char* d_TypeName = "TablesGalleryList";
    static constexpr const char* d_FieldName = "name";
    static constexpr const char* d_FieldScore = "score";
    // Colours a line's button takes from its colour table, by line index modulo their count.
    static constexpr int d_LineColourCount = 4;

    TablesGalleryList() = default;
    TablesGalleryList(const TablesGalleryList& other) = default;

    static void RegisterLoader(ComponentLoaderRegistry& registry);
    // A gallery line's button: its name, its picture coloured from the colour table, its label.
    static TableButtonData LineButton(const std::string& name, int colourIndex, const std::string& label);

    TableLineDataForm GetTableLineData(int lineIndex, const Fields& fields, int& hilightIndex) override;
    std::vector<std::string> GetRequiredTableFieldsCSString() const override;
};

}  // namespace zp
