// The tables gallery's own controller: at its first step it registers the gallery camera for
// touches and clicks, writes the list's offline text to the profile store for the list's table,
// turns on every widget of its tree (the table and the two displayers among them, as a menu
// screen does; the table then fetches its lines and hands them to the list) and sends the card
// row its cards; then each frame it reports the line or card whose button was pressed. A
// component on the gallery's root object; loaded from the scene file as "TablesGalleryController".
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <string>

namespace zp {

class Camera;
class ComponentLoaderRegistry;
class ObjectPool;
class TableDisplayerScrollableBase;
class TableDisplayerScrollableCards;
class TableDisplayerScrollableTable;
class TablesGalleryList;
class TextureText2D3D;

class TablesGalleryController : public CloneableComponent<TablesGalleryController> {
public:
    static constexpr const char* d_TypeName = "TablesGalleryController";
    // Colours a card's button takes from its colour table, by card index modulo their count.
    static constexpr int d_LineColourCount = 4;

    TablesGalleryController() = default;
    TablesGalleryController(const TablesGalleryController& other);
    void RemapReferences(const CloneMap& map) override;

    static void RegisterLoader(ComponentLoaderRegistry& registry);

    // --- Editor data ---
    Handle<Camera> m_Camera;
    Handle<TableDisplayerScrollableTable> m_List;
    // The table that feeds the list, and its lines offline: "name,score," per line, written to the
    // profile store where the table reads them.
    Handle<TablesGalleryList> m_ListTable;
    std::string m_ListOfflineData;
    Handle<TableDisplayerScrollableCards> m_Cards;
    int m_CardCount = 10;
    Handle<TextureText2D3D> m_StatusLabel;
    // The pool the displayers take their lines from; without one, the scene's (the root object's
    // look-up), which a scene shown without the root object does not have.
    Handle<ObjectPool> m_ObjectPool;

    const std::string& GetStatus() const { return m_Status; }
    // The lines the list's table has taken from the offline text.
    int GetListLineCount() const;

protected:
    void Update() override;

private:
    void TurnOnEverything();
    void StoreListData();
    void SendCards();
    void ReportPress(TableDisplayerScrollableBase& displayer, const std::string& kind);
    void SetStatus(std::string status);

    bool m_Started = false;
    std::string m_Status;
};

}  // namespace zp
