/*
 * Drives a scene that holds a scrollable list fed by a table and a row of cards filled directly.
 * The first Update does the whole set-up and returns; later ones only look for presses and turn
 * them into status text. The set-up goes in order: camera, pool, stored lines, widgets on, then
 * cards. List presses come from the table's own record, while card presses are found by scanning
 * the card displayer, which this class fills without a table.
 */
#include "game/TablesGalleryController.h"

#include "game/TablesGalleryList.h"

#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "input/TouchScreen.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "profile/store/PersistentDataContainer.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "ui/tables/ETableRefreshStates.h"
#include "ui/tables/TableButtonData.h"
#include "ui/tables/TableDisplayerScrollableCards.h"
#include "ui/tables/TableDisplayerScrollableTable.h"
#include "ui/tables/TableLineButtonPressedForm.h"
#include "ui/tables/TableLineCameoAnimTriggerData.h"
#include "ui/tables/TableProgressBarData.h"
#include "ui/tables/TableTextureData.h"
#include "ui/tables/TableTextData.h"
#include "ui/text/ISwitchable.h"
#include "ui/text/TextureText2D3D.h"

#include <vector>

namespace zp {

// Copies the editor data only. m_Started and m_Status keep their defaults, so a clone runs its own
// set-up at its first Update.
TablesGalleryController::TablesGalleryController(const TablesGalleryController& other)
    : CloneableComponent<TablesGalleryController>(other),
      m_Camera(other.m_Camera),
      m_List(other.m_List),
      m_ListTable(other.m_ListTable),
      m_ListOfflineData(other.m_ListOfflineData),
      m_Cards(other.m_Cards),
      m_CardCount(other.m_CardCount),
      m_StatusLabel(other.m_StatusLabel),
      m_ObjectPool(other.m_ObjectPool) {}

// Passes each copied handle through the clone map. A new Handle field needs a line here as well as
// one in the copy constructor.
void TablesGalleryController::RemapReferences(const CloneMap& map) {
    m_Camera = map.Map(m_Camera);
    m_List = map.Map(m_List);
    m_ListTable = map.Map(m_ListTable);
    m_Cards = map.Map(m_Cards);
    m_StatusLabel = map.Map(m_StatusLabel);
    m_ObjectPool = map.Map(m_ObjectPool);
}

void TablesGalleryController::RegisterLoader(ComponentLoaderRegistry& registry) {
    // Built once, at the first call, and reused by later calls.
    static const FieldTable<TablesGalleryController> table = [] {
        using R = TablesGalleryController;
        FieldTable<R> t;
        SceneReferenceFields::Component(t, "m_Camera", &R::m_Camera, true);
        SceneReferenceFields::Component(t, "m_List", &R::m_List, true);
        SceneReferenceFields::Component(t, "m_ListTable", &R::m_ListTable, true);
        t.String("m_ListOfflineData", &R::m_ListOfflineData, true);
        SceneReferenceFields::Component(t, "m_Cards", &R::m_Cards, true);
        t.Int("m_CardCount", &R::m_CardCount, false, 0, 1000);
        SceneReferenceFields::Component(t, "m_StatusLabel", &R::m_StatusLabel);
        SceneReferenceFields::Component(t, "m_ObjectPool", &R::m_ObjectPool);
        return t;
    }();
    registry.Add<TablesGalleryController>(d_TypeName, table);
}

void TablesGalleryController::TurnOnEverything() {
    if (Camera* camera = m_Camera.Get(); camera != nullptr && Engine::ms_TouchScreen) {
        Engine::ms_TouchScreen->TouchCameraAdd(camera, camera->GetCullingMask());
    }
    // The pool is handed over before the widgets are turned on below. With no pool set, the
    // displayers are left to their own look-up.
    if (ObjectPool* pool = m_ObjectPool.Get()) {
        // The casts to the common base let one loop serve both displayers; either may be null.
        for (TableDisplayerScrollableBase* displayer : {static_cast<TableDisplayerScrollableBase*>(m_List.Get()),
                                                        static_cast<TableDisplayerScrollableBase*>(m_Cards.Get())}) {
            if (displayer != nullptr) {
                displayer->SetObjectPool(pool);
            }
        }
    }
    // Stored before the table is turned on: it reads the store at its next step.
    StoreListData();
    // The walk covers this object's own tree, so a displayer or table placed outside it is not
    // turned on here.
    for (ISwitchable* widget : GetComponentsInChildren<ISwitchable>()) {
        widget->TurnOnOff(true, {});
    }
    SendCards();
    SetStatus("Drag the list, swipe the cards");
}

// The table's offline source is the profile store; a run without one shows an empty list.
void TablesGalleryController::StoreListData() {
    // The key is taken from the table's own two name fields, so the text lands where that table
    // reads. With no table or no store the method returns without a warning; only a failed write
    // is logged.
    TablesGalleryList* table = m_ListTable.Get();
    if (table == nullptr || !Engine::ms_PersistentDataContainer) {
        return;
    }
    if (!Engine::ms_PersistentDataContainer->SetString(table->m_PersistentDataThreadName, table->m_PersistentDataName,
                                                       m_ListOfflineData)) {
        Log::Warning("the tables gallery could not store its list's lines");
    }
}

int TablesGalleryController::GetListLineCount() const {
    const TablesGalleryList* table = m_ListTable.Get();
    return table != nullptr ? table->GetNumTableLines() : 0;
}

// Builds parallel arrays, one entry per card, and sends them as one full refresh. With m_CardCount
// at 10, the indices run from 0 to 9, the texts from Card_1 to Card_10 and the button names from
// Card0 to Card9: texts count from one, names from zero. A count of 0 sends empty arrays.
void TablesGalleryController::SendCards() {
    TableDisplayerScrollableCards* cards = m_Cards.Get();
    if (cards == nullptr) {
        return;
    }
    std::vector<int> indices;
    ITableDisplayerView::LineArrays<TableTextData> texts;
    ITableDisplayerView::LineArrays<TableButtonData> buttons;
    for (int i = 0; i < m_CardCount; ++i) {
        indices.push_back(i);
        texts.push_back({TableTextData("Card_" + std::to_string(i + 1), -1, -1)});
        // The colour repeats every four cards: card index 5 takes 5 % 4 = 1, the same as index 1.
        buttons.push_back({TablesGalleryList::LineButton("Card" + std::to_string(i), i % d_LineColourCount, "Pick")});
    }
    cards->InitialiseTable(indices, texts, buttons, {}, {}, {}, ETableRefreshStates::eRefreshFull);
    cards->FadeUpTable();
}

// A status equal to the current one leaves the label alone. m_Status is kept even when there is no
// label, so GetStatus works without one.
void TablesGalleryController::SetStatus(std::string status) {
    if (status == m_Status) {
        return;
    }
    m_Status = std::move(status);
    if (TextureText2D3D* label = m_StatusLabel.Get()) {
        label->SetText(m_Status, true);
    }
}

// Changes the status only when the scan finds a press. The line index counts from zero and is
// shown from one: index 2 with the kind "card" reads "Pressed card 3".
void TablesGalleryController::ReportPress(TableDisplayerScrollableBase& displayer, const std::string& kind) {
    if (const auto pressed = displayer.ScanAllLineButtons()) {
        SetStatus("Pressed " + kind + " " + std::to_string(pressed->m_TableLineIndex + 1));
    }
}

void TablesGalleryController::Update() {
    if (!m_Started) {
        // Set before the set-up runs, so it happens once; presses are looked for from the next
        // Update on.
        m_Started = true;
        TurnOnEverything();
        return;
    }
    // The table scans the list's buttons itself; its one-shot record says which line.
    TablesGalleryList* table = m_ListTable.Get();
    // The pressed line is read only after the one-shot test says there is one.
    if (table != nullptr && table->TableHasTableLineButtonBeenPressedOneShot()) {
        SetStatus("Pressed line " + std::to_string(table->TableGetLineButtonPressed().m_TableLineIndex + 1));
    }
    // Cards come after the list, so if both report in the same frame the card's status is the one
    // that stays.
    if (TableDisplayerScrollableCards* cards = m_Cards.Get()) {
        ReportPress(*cards, "card");
    }
}

}  // namespace zp
