#include "game/TablesGalleryController.h"

#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "input/TouchScreen.h"
#include "platform/codec/TextSplit.h"
#include "platform/render/Camera.h"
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

#include <string_view>
#include <vector>

namespace zp {

TablesGalleryController::TablesGalleryController(const TablesGalleryController& other)
    : CloneableComponent<TablesGalleryController>(other),
      m_Camera(other.m_Camera),
      m_List(other.m_List),
      m_ListOfflineData(other.m_ListOfflineData),
      m_Cards(other.m_Cards),
      m_CardCount(other.m_CardCount),
      m_StatusLabel(other.m_StatusLabel),
      m_ObjectPool(other.m_ObjectPool) {}

void TablesGalleryController::RemapReferences(const CloneMap& map) {
    m_Camera = map.Map(m_Camera);
    m_List = map.Map(m_List);
    m_Cards = map.Map(m_Cards);
    m_StatusLabel = map.Map(m_StatusLabel);
    m_ObjectPool = map.Map(m_ObjectPool);
}

void TablesGalleryController::RegisterLoader(ComponentLoaderRegistry& registry) {
    static const FieldTable<TablesGalleryController> table = [] {
        using R = TablesGalleryController;
        FieldTable<R> t;
        SceneReferenceFields::Component(t, "m_Camera", &R::m_Camera, true);
        SceneReferenceFields::Component(t, "m_List", &R::m_List, true);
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
    if (ObjectPool* pool = m_ObjectPool.Get()) {
        for (TableDisplayerScrollableBase* displayer : {static_cast<TableDisplayerScrollableBase*>(m_List.Get()),
                                                        static_cast<TableDisplayerScrollableBase*>(m_Cards.Get())}) {
            if (displayer != nullptr) {
                displayer->SetObjectPool(pool);
            }
        }
    }
    for (ISwitchable* widget : GetComponentsInChildren<ISwitchable>()) {
        widget->TurnOnOff(true, {});
    }
    SendList();
    SendCards();
    SetStatus("Drag the list, swipe the cards");
}

namespace {

TableButtonData LineButton(const std::string& name, int colourIndex, const std::string& label) {
    std::vector<TableButtonData::SetTextureDesc> textures{
        TableButtonData::SetTextureDesc(nullptr, 0, 0, -1, colourIndex, -1, true, std::nullopt, -1.0f)};
    std::vector<TableButtonData::SetTextDesc> texts{TableButtonData::SetTextDesc(label, 0, true)};
    return TableButtonData(name, std::move(textures), std::move(texts), true, true, -1.0f, -1);
}

}  // namespace

// "name,score," per line; a trailing part without its pair is not a line.
void TablesGalleryController::SendList() {
    TableDisplayerScrollableTable* list = m_List.Get();
    if (list == nullptr) {
        return;
    }
    const std::vector<std::string_view> fields = TextSplit::Split(m_ListOfflineData, ',');
    std::vector<int> indices;
    ITableDisplayerView::LineArrays<TableTextData> texts;
    ITableDisplayerView::LineArrays<TableButtonData> buttons;
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        const int line = static_cast<int>(indices.size());
        indices.push_back(line);
        texts.push_back({TableTextData(std::string(fields[i]), -1, -1), TableTextData(std::string(fields[i + 1]), -1, -1)});
        buttons.push_back({LineButton("Line" + std::to_string(line), line % d_LineColourCount, "Go")});
    }
    m_ListLineCount = static_cast<int>(indices.size());
    list->InitialiseTable(indices, texts, buttons, {}, {}, {}, ETableRefreshStates::eRefreshFull);
    list->FadeUpTable();
}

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
        buttons.push_back({LineButton("Card" + std::to_string(i), i % d_LineColourCount, "Pick")});
    }
    cards->InitialiseTable(indices, texts, buttons, {}, {}, {}, ETableRefreshStates::eRefreshFull);
    cards->FadeUpTable();
}

void TablesGalleryController::SetStatus(std::string status) {
    if (status == m_Status) {
        return;
    }
    m_Status = std::move(status);
    if (TextureText2D3D* label = m_StatusLabel.Get()) {
        label->SetText(m_Status, true);
    }
}

void TablesGalleryController::ReportPress(TableDisplayerScrollableBase& displayer, const std::string& kind) {
    if (const auto pressed = displayer.ScanAllLineButtons()) {
        SetStatus("Pressed " + kind + " " + std::to_string(pressed->m_TableLineIndex + 1));
    }
}

void TablesGalleryController::Update() {
    if (!m_Started) {
        m_Started = true;
        TurnOnEverything();
        return;
    }
    if (TableDisplayerScrollableTable* list = m_List.Get()) {
        ReportPress(*list, "line");
    }
    if (TableDisplayerScrollableCards* cards = m_Cards.Get()) {
        ReportPress(*cards, "card");
    }
}

}  // namespace zp
