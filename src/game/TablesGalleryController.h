// The tables gallery's own controller: at its first step it registers the gallery camera for
// touches and clicks, turns on every widget of its tree (the two displayers among them, as a
// menu screen does), and sends the list its 50 lines from the offline text and the card row its
// cards; then each frame it reports the line or card whose button was pressed. A component on the
// gallery's root object; loaded from the scene file as "TablesGalleryController".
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
class TextureText2D3D;

class TablesGalleryController : public CloneableComponent<TablesGalleryController> {
public:
    static constexpr const char* d_TypeName = "TablesGalleryController";
    // Colours a line's button takes from its colour table, by line index modulo their count.
    static constexpr int d_LineColourCount = 4;

    TablesGalleryController() = default;
    TablesGalleryController(const TablesGalleryController& other);
    void RemapReferences(const CloneMap& map) override;

    static void RegisterLoader(ComponentLoaderRegistry& registry);

    // --- Editor data ---
    Handle<Camera> m_Camera;
    Handle<TableDisplayerScrollableTable> m_List;
    // The list's lines, offline: "name,score," per line.
    std::string m_ListOfflineData;
    Handle<TableDisplayerScrollableCards> m_Cards;
    int m_CardCount = 10;
    Handle<TextureText2D3D> m_StatusLabel;
    // The pool the displayers take their lines from; without one, the scene's (the root object's
    // look-up), which a scene shown without the root object does not have.
    Handle<ObjectPool> m_ObjectPool;

    const std::string& GetStatus() const { return m_Status; }
    int GetListLineCount() const { return m_ListLineCount; }

protected:
    void Update() override;

private:
    void TurnOnEverything();
    void SendList();
    void SendCards();
    void ReportPress(TableDisplayerScrollableBase& displayer, const std::string& kind);
    void SetStatus(std::string status);

    bool m_Started = false;
    int m_ListLineCount = 0;
    std::string m_Status;
};

}  // namespace zp
