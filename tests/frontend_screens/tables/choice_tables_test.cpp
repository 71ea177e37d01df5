// The choice tables as the front end meets them: each table's lines from the profile's stored
// default list (button names, texts, texture slots), the championship's progress and completed mark,
// a badge name that picks a mesh, the venue press's extra info, the opponent list's game type from
// its turn-on parameters, the name-part column's wait for its list and its auto-scroll, the settings
// table's four lines, the host list dropping device addresses, and the summary card's slide.
#include "ui/widgets_fixture.h"

#include "frontend_screens/tables/ChoiceTableLines.h"
#include "frontend_screens/tables/IHostBrowseService.h"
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
#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "online/link/NetworkBase.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "profile/store/PersistentDataCheckSumEntry.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/store/PersistentDataGame.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/tables/ITableDisplayerView.h"
#include "ui/tables/TableDataLine.h"
#include "ui/tables/TableLineButtonPressedForm.h"

#include <gtest/gtest.h>

#include <any>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace zp {
namespace {

// One texture part a line's button is given: slot, visible, mesh, material, material table, picture.
struct Slot {
    // Position of the part on the button. The checks compare slots by place in the list as well as
    // by this number, so a table must give its parts in the expected order.
    int m_Index;
    bool m_Visible;
    // -1 when the part takes no mesh of its own, as for a badge shown by picture.
    int m_Mesh;
    // The defaults of these last two fields are what a part has when its table picks no material.
    // Only the venue lines expect others, material 1 of table 0.
    int m_Material = 0;
    int m_MaterialTable = -1;
};

// What one line should hand to its displayer. Two empty values have a special meaning in the
// checks: an empty string in m_ButtonTexts accepts any text that is not empty, and an empty
// m_LineTexts requires that the line has no text list at all.
struct ExpectedLine {
    std::string m_Button;
    std::vector<std::string> m_ButtonTexts;  // text slots 0, 1, ...
    std::vector<Slot> m_Slots;
    std::vector<std::string> m_LineTexts;
};

// One row of the table-driven test. m_Thread and m_Value say which stored list the table reads,
// m_Parameters is the string it is turned on with, and m_Lines must match the lines in both number
// and order.
struct TableCase {
    const char* m_Name;
    std::function<TableBase&(SceneObject&)> m_Make;
    const char* m_Thread;
    const char* m_Value;
    std::string m_Parameters;
    std::vector<ExpectedLine> m_Lines;
};

// A displayer that only records the table-specific data it is handed.
class RecordingDisplayer : public CloneableComponent<RecordingDisplayer>, public ITableDisplayerView {
public:
    // Counts the call and ignores the line arrays, since the tests read a line's contents straight
    // from the table instead.
    void InitialiseTable(const std::vector<int>&, const LineArrays<TableTextData>&, const LineArrays<TableButtonData>&,
                         const LineArrays<TableTextureData>&, const LineArrays<TableProgressBarData>&,
                         const LineArrays<TableLineCameoAnimTriggerData>&, ETableRefreshStates) override {
        ++m_Initialised;
    }
    void SetTableLineToPutAtCenterAtStart(int) override {}
    void SetTableLineAtCentreToMoveTo(int) override {}
    // Keeps every payload in arrival order, so a test can check both what was passed on and that
    // nothing else was.
    void PassTableSpecficData(const std::any& data) override { m_Data.push_back(data); }
    int GetTableLineAtCentre(bool& stationary) override {
        stationary = true;
        return 0;
    }
    void PressLineButton(int, int) override {}
    void ButtonCameoTrigger(int, int, const std::string&, int, CameoCallback, const std::string&, float) override {}
    IButtonView* GetLineButtonInstance(int, int) override { return nullptr; }
    IProgressBarView* GetLineProgressBarInstance(int, int) override { return nullptr; }
    void HilightAddLine(int, int) override {}
    void HilightClearAll() override {}
    // No button is ever reported as pressed here; tests that need a press build the form
    // themselves.
    std::optional<TableLineButtonPressedForm> ScanAllLineButtons() override { return std::nullopt; }
    void Clear() override {}
    void FadeUpTable() override {}

    std::vector<std::any> m_Data;
    int m_Initialised = 0;
};

// Gives every test a fresh profile filled with the game's defaults, plus helpers that add further
// keys, create a table on its own scene object and read its lines the way the table would supply
// them offline.
class ChoiceTablesTest : public test::WidgetFixture {
protected:
    // The profile with the game's keys and their defaults, registered before its start-up check as
    // the game's start-up does.
    ChoiceTablesTest() {
        // The container comes first because the key definitions are written into it, and Init
        // follows once they are there. Keys a test adds later have to go through the post-init
        // call used by the Register helpers.
        Engine::ms_PersistentDataContainer = std::make_shared<PersistentDataContainer>(*m_Store);
        PersistentDataGame::DefineAllKeysAndSetDefaultValues(Profile());
        Profile().Init();
    }

    // The table's lines as its offline source gives them, split into their fields.
    static std::vector<std::vector<std::string>> LinesOf(TableBase& table) {
        // Starts empty and may stay so: a table can report success and give no list, which this
        // helper turns into zero lines.
        std::optional<std::vector<std::string>> lines;
        EXPECT_EQ(table.GetOfflineTableData(lines), TableBase::EGetDataRetVals::eSuccess);
        std::vector<std::vector<std::string>> split;
        if (lines) {
            for (const std::string& line : *lines) {
                std::vector<std::string> fields = TableDataLine::Split(line);
                // Splitting can give fewer fields than the table names as required, so each line
                // is padded to that count before a test hands it back to GetTableLineData.
                TableDataLine::PadToFieldCount(fields, static_cast<int>(table.GetRequiredTableFieldsCSString().size()));
                split.push_back(fields);
            }
        }
        return split;
    }
    // Reads the stored list again on each call, so a value registered between two calls shows in
    // the second form without making a new table.
    TableBase::TableLineDataForm LineData(TableBase& table, int line) {
        const std::vector<std::vector<std::string>> lines = LinesOf(table);
        // This check does not stop the function. If the line is missing, at() below throws and
        // ends the test instead of reading past the end.
        EXPECT_LT(line, static_cast<int>(lines.size()));
        // 99 is a value the table is not expected to return, so finding -1 afterwards proves that
        // the call wrote the highlight and did not merely leave it alone.
        int hilight = 99;
        TableBase::TableLineDataForm form = table.GetTableLineData(line, lines.at(static_cast<std::size_t>(line)), hilight);
        EXPECT_EQ(hilight, -1);
        return form;
    }
    // Defines a string key with an empty default and then stores the value. The profile's Init has
    // already run in the constructor, hence the post-init call. A failed ASSERT leaves only this
    // helper, and the test goes on with a recorded failure.
    void RegisterString(const std::string& thread, const std::string& name, const std::string& value) {
        Profile().SetPersistentDataFieldPostInit(PersistentDataCheckSumEntry(
            thread, name, std::string(PersistentDataCheckSumEntry::d_TypeString), "", false));
        ASSERT_TRUE(Profile().SetString(thread, name, value));
    }
    // The integer counterpart, with a default of "0". It may be called again for the same key, as
    // the championship test does to change the progress from 8 to 7.
    void RegisterInt(const std::string& thread, const std::string& name, int value) {
        Profile().SetPersistentDataFieldPostInit(PersistentDataCheckSumEntry(
            thread, name, std::string(PersistentDataCheckSumEntry::d_TypeInt), "0", false));
        ASSERT_TRUE(Profile().SetInt(thread, name, value));
    }
    // Makes a table on an object of its own. The stored names are filled in after the component is
    // added, so they must be set before the first request for lines. The scene object keeps the
    // component, and the caller only borrows the reference.
    template <class T>
    T& Table(const char* thread = "", const char* value = "") {
        // The running number gives each object its own name when one test makes several tables.
        SceneObject& object = CreateObject("Table" + std::to_string(++m_Count));
        T& table = object.AddComponent<T>();
        table.m_PersistentDataThreadName = thread;
        table.m_PersistentDataName = value;
        return table;
    }
    int m_Count = 0;
};

// The completed mark (texture 2) shows on the championship's lines only, where none is stored yet:
// 0 stages won of 0.
std::vector<ExpectedLine> GameTypeLines(const std::vector<std::pair<std::string, std::string>>& rows,
                                        bool markVisible = false) {
    std::vector<ExpectedLine> lines;
    for (const auto& [name, display] : rows) {
        // Slot 1 is the badge, always visible, and slot 2 the completed mark. Both expect mesh -1,
        // because the stored badges name pictures and not mesh numbers.
        lines.push_back({name, {display}, {{1, true, -1}, {2, markVisible, -1}}, {}});
    }
    return lines;
}

std::vector<ExpectedLine> LocationLines() {
    const std::vector<std::pair<std::string, std::string>> venues = {
        {"PreGarageBig", "Garage"},           {"PreStadium_One", "Stadium"},
        {"PreGamesRoom", "English Pub"},      {"PreGermany", "German Kneipe"},
        {"PrePoolHall", "New York Pool Hall"}, {"PreChina", "Chinese Siheyuan"},
        {"PrePoolClub", "Irish Pool Club"},   {"PrePenthouse", "Megastar Mansion"}};
    std::vector<ExpectedLine> lines;
    for (const auto& [templateName, name] : venues) {
        // Only slot 0 is visible. The other four are still expected, but hidden, and slot 2 comes
        // last because the list follows the order in which the table gives its parts, not the slot
        // numbers.
        lines.push_back({templateName,
                         {name},
                         {{0, true, -1, 1, 0}, {3, false, -1}, {4, false, -1}, {5, false, -1}, {2, false, -1}},
                         {}});
    }
    return lines;
}

// Eight opponents, one for each rank. Rank 5, for example, gives button "Rank5", text "XP: 1400"
// from xp[4], and mesh 4 in slot 1.
std::vector<ExpectedLine> OpponentLines() {
    const int xp[] = {200, 400, 600, 1000, 1400, 2000, 2500, 4000};
    std::vector<ExpectedLine> lines;
    for (int rank = 1; rank <= 8; ++rank) {
        // The first text is the opponent's name. It is left empty here so that the check asks only
        // for some name and does not tie the test to a particular one.
        lines.push_back({"Rank" + std::to_string(rank),
                         {"", "XP: " + std::to_string(xp[rank - 1])},
                         {{0, true, -1}, {1, true, rank - 1}, {2, true, -1}},
                         {}});
    }
    return lines;
}

// Wraps the creation of one table type in a function that returns the common base, so that
// different table types can share one list of cases. The object passed in owns the new component.
template <class T>
std::function<TableBase&(SceneObject&)> Maker() {
    return [](SceneObject& object) -> TableBase& { return object.AddComponent<T>(); };
}

TEST_F(ChoiceTablesTest, EachTableMakesItsLinesFromItsStoredDefaultList) {
    const std::vector<std::pair<std::string, std::string>> three = {{"8Ball", "8 Ball"}, {"9Ball", "9 Ball"},
                                                                    {"10Ball", "10 Ball"}};
    const std::vector<std::pair<std::string, std::string>> four = {
        {"8Ball", "8 Ball"}, {"8BallUPA", "US 8 Ball"}, {"9Ball", "9 Ball"}, {"10Ball", "10 Ball"}};
    // Runs the same checks over every table type, with the data taken from the profile's defaults
    // and not from lists the test registers. Changing a default list therefore means changing the
    // matching expectation here.
    const std::vector<TableCase> cases = {
        {"practice game types", Maker<TableGameTypeSelect>(), "SinglePlayer", "Prac_Opp_GameTypes", "",
         GameTypeLines(three)},
        {"hand-to-hand game types", Maker<TableGameTypeSelect>(), "MultiPlayer", "HandToHand_GameTypes", "",
         GameTypeLines(four)},
        {"online game types", Maker<TableGameTypeSelect_Online>(), "Online", "FriendlyAndBuddy_GameTypes", "",
         GameTypeLines(three)},
        {"championship game types", Maker<TableGameTypeSelect_SP_Championship>(), "SinglePlayer",
         "Championship_GameTypes", "", GameTypeLines(four, true)},
        {"practice venues", Maker<TableLocationSelect>(), "SinglePlayer", "Prac_Locations", "", LocationLines()},
        {"friendly venues", Maker<TableLocationSelect>(), "Online", "Friendly_Locations", "", LocationLines()},
        {"opponents", Maker<TableOpponentSelect>(), "SinglePlayer", "Prac_Opponents", "GameType=e9Ball",
         OpponentLines()},
        {"pattern practice", Maker<TableGameTypeSelect_SP_Patt>(), "SinglePlayer", "Prac_Patt_GameTypes", "",
         {{"8Ball", {"8 Ball"}, {{0, true, -1}}, {"First to: 9", "6 : 5"}},
          {"9Ball", {"9 Ball"}, {{0, true, -1}}, {"First to: 11", "8 : 9"}},
          {"10Ball", {"10 Ball"}, {{0, true, -1}}, {"First to: 13", "2 : 7"}}}},
    };
    // Each case gets a new object, so no table sees state left by the one before. The trace names
    // the case and then the line, as the checks below are shared by all of them.
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        SceneObject& object = CreateObject(c.m_Name);
        TableBase& table = c.m_Make(object);
        table.m_PersistentDataThreadName = c.m_Thread;
        table.m_PersistentDataName = c.m_Value;
        // Turning on comes after the stored names are set and before the lines are read, because
        // the opponent table takes its game type from these parameters. The other cases pass an
        // empty string.
        table.TurnOnOffInternal(true, c.m_Parameters);
        const std::vector<std::vector<std::string>> lines = LinesOf(table);
        // Fatal on purpose: the loop runs over the lines found and uses the same index in the
        // expected list, so a longer result would read past the end of that list.
        ASSERT_EQ(lines.size(), c.m_Lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i));
            const ExpectedLine& expected = c.m_Lines[i];
            int hilight = 99;
            const TableBase::TableLineDataForm form = table.GetTableLineData(static_cast<int>(i), lines[i], hilight);
            EXPECT_EQ(hilight, -1);
            // The lists in a form are optional, so each is asserted to be present before it is
            // read. A plain EXPECT would let the test go on and read an empty optional.
            ASSERT_TRUE(form.m_LineButtonDataList);
            ASSERT_EQ(form.m_LineButtonDataList->size(), 1u);
            const TableButtonData& button = form.m_LineButtonDataList->front();
            EXPECT_EQ(button.m_ButtonName, expected.m_Button);
            EXPECT_TRUE(button.m_VisibleFlag);
            EXPECT_TRUE(button.m_ClickableFlag);
            EXPECT_EQ(button.m_DarkenFrac, -1.0f);
            ASSERT_TRUE(button.m_TextFieldsToSet);
            ASSERT_EQ(button.m_TextFieldsToSet->size(), expected.m_ButtonTexts.size());
            for (std::size_t t = 0; t < expected.m_ButtonTexts.size(); ++t) {
                const TableButtonData::SetTextDesc& text = (*button.m_TextFieldsToSet)[t];
                // Texts are expected in index order without gaps: the first entry sets text 0, the
                // second text 1.
                EXPECT_EQ(text.TextToSetIndex, static_cast<int>(t));
                EXPECT_TRUE(text.Visible);
                ASSERT_TRUE(text.TextToSet);
                if (!expected.m_ButtonTexts[t].empty()) {
                    EXPECT_EQ(*text.TextToSet, expected.m_ButtonTexts[t]);
                } else {
                    EXPECT_FALSE(text.TextToSet->empty()) << "the opponent's name";
                }
            }
            ASSERT_TRUE(button.m_TexturesToSet);
            ASSERT_EQ(button.m_TexturesToSet->size(), expected.m_Slots.size());
            // Compares by position, so the right slots in another order would fail too. The number
            // printed with a failure is this position and not the slot's own index.
            for (std::size_t s = 0; s < expected.m_Slots.size(); ++s) {
                const TableButtonData::SetTextureDesc& slot = (*button.m_TexturesToSet)[s];
                EXPECT_EQ(slot.TextureToSetIndex, expected.m_Slots[s].m_Index) << s;
                EXPECT_EQ(slot.Visible, expected.m_Slots[s].m_Visible) << s;
                EXPECT_EQ(slot.MeshToSetIndex, expected.m_Slots[s].m_Mesh) << s;
                EXPECT_EQ(slot.MaterialToSetIndex, expected.m_Slots[s].m_Material) << s;
                EXPECT_EQ(slot.MaterialTableIndex, expected.m_Slots[s].m_MaterialTable) << s;
                // The remaining fields are the same for every table here, so they are checked
                // against fixed values and have no place in Slot: no colour table, no offset, and
                // a scale of -1.
                EXPECT_EQ(slot.ColourTableIndex, -1) << s;
                EXPECT_FALSE(slot.TexturePositonOffset) << s;
                EXPECT_EQ(slot.TextureScaleMultiplier, -1.0f) << s;
            }
            // Only the pattern practice lines carry texts outside their button, such as "First to:
            // 9" and "6 : 5". For the other tables the list must be absent, not just empty.
            if (expected.m_LineTexts.empty()) {
                EXPECT_FALSE(form.m_LineTextList);
            } else {
                ASSERT_TRUE(form.m_LineTextList);
                ASSERT_EQ(form.m_LineTextList->size(), expected.m_LineTexts.size());
                for (std::size_t t = 0; t < expected.m_LineTexts.size(); ++t) {
                    EXPECT_EQ((*form.m_LineTextList)[t].Text, expected.m_LineTexts[t]);
                }
            }
        }
    }
}

TEST_F(ChoiceTablesTest, ChampionshipProgressShowsTheCompletedMarkOnlyWhenEveryStageIsWon) {
    // Eight stages of ten fields and a trailing comma.
    std::string stages;
    // 80 fields at ten to a stage make 8 stages. The comma after the last field must not add a
    // ninth, which the CountStages check at the end confirms.
    for (int i = 0; i < 80; ++i) {
        stages += "f,";
    }
    RegisterString("SinglePlayer", "Chall_Championship_e9Ball", stages);
    // An empty championship string stands for one with no stages; it is used for the 0 of 0 case
    // below.
    RegisterString("SinglePlayer", "Chall_Championship_e10Ball", "");
    auto& table = Table<TableGameTypeSelect_SP_Championship>("SinglePlayer", "Championship_GameTypes");
    struct Case {
        int m_Progress;
        bool m_Mark;
    };
    // 8 of 8 shows the mark and a full bar. 7 of 8 is the nearest value that must not show the
    // mark, and it puts the bar at 0.875.
    for (const Case c : {Case{8, true}, Case{7, false}}) {
        SCOPED_TRACE(c.m_Progress);
        // Changes the progress while the table stays the same, so the second pass also shows that
        // the table reads it anew for each line.
        RegisterInt("SinglePlayer", "Chall_Championship_e9Ball_Progress", c.m_Progress);
        const TableBase::TableLineDataForm form = LineData(table, 2);  // 9-ball
        ASSERT_EQ(form.m_LineButtonDataList->front().m_ButtonName, "9Ball");
        const auto& slots = *form.m_LineButtonDataList->front().m_TexturesToSet;
        ASSERT_EQ(slots.size(), 2u);
        EXPECT_EQ(slots[1].TextureToSetIndex, 2);
        EXPECT_EQ(slots[1].Visible, c.m_Mark);
        ASSERT_TRUE(form.m_LineProgressBarDataList);
        ASSERT_EQ(form.m_LineProgressBarDataList->size(), 1u);
        const TableProgressBarData& bar = form.m_LineProgressBarDataList->front();
        EXPECT_EQ(bar.NumParts, 8);
        EXPECT_FLOAT_EQ(bar.ProgressFrac, static_cast<float>(c.m_Progress) / 8.0f);
        EXPECT_TRUE(bar.Visible);
    }
    // No stored championship: no parts, no progress, and the mark for 0 of 0.
    RegisterInt("SinglePlayer", "Chall_Championship_e10Ball_Progress", 0);
    // With no stages, 0 won equals 0 in total, so the mark is visible.
    const TableBase::TableLineDataForm empty = LineData(table, 3);
    EXPECT_TRUE((*empty.m_LineButtonDataList->front().m_TexturesToSet)[1].Visible);
    EXPECT_EQ(empty.m_LineProgressBarDataList->front().NumParts, 0);
    // The fraction has to be exactly 0 here; a plain 0 / 0 in floating point would give NaN, which
    // compares equal to nothing.
    EXPECT_EQ(empty.m_LineProgressBarDataList->front().ProgressFrac, 0.0f);
    EXPECT_EQ(TableGameTypeSelect_SP_Championship::CountStages(""), 0);
    EXPECT_EQ(TableGameTypeSelect_SP_Championship::CountStages(stages), 8);
}

TEST_F(ChoiceTablesTest, ABadgeNameOfUseMeshIndexPicksThatMeshAndNoPicture) {
    // Two lines of three fields: button name, badge, text. The first badge has the UseMeshIndex
    // form with number 4 after the colon, the second is an ordinary picture name.
    RegisterString("Test", "GameTypes", "9Ball,UseMeshIndex:4,9 Ball,8Ball,Badge_GameType_8Ball,8 Ball,");
    auto& table = Table<TableGameTypeSelect_SP_Championship>("Test", "GameTypes");
    const TableBase::TableLineDataForm meshLine = LineData(table, 0);
    const auto& badge = meshLine.m_LineButtonDataList->front().m_TexturesToSet->front();
    EXPECT_EQ(badge.TextureToSetIndex, 1);
    EXPECT_EQ(badge.MeshToSetIndex, 4);
    // The mesh replaces the picture, so no texture may be handed over together with it.
    EXPECT_EQ(badge.TextureToSet, nullptr);
    const TableBase::TableLineDataForm named = LineData(table, 1);
    // An ordinary badge name leaves the mesh index at -1, which shows that the 4 of the first line
    // is not carried over to the second.
    EXPECT_EQ(named.m_LineButtonDataList->front().m_TexturesToSet->front().MeshToSetIndex, -1);
}

TEST_F(ChoiceTablesTest, AStoredListWhoseFieldsDoNotFillWholeLinesGivesNoLines) {
    // Four fields where a line needs three: one whole line and one field left over. The entire
    // list is refused, not only the incomplete end, and LinesOf still expects the fetch to report
    // success.
    RegisterString("Test", "Broken", "8Ball,Badge_GameType_8Ball,8 Ball,9Ball,");
    auto& table = Table<TableGameTypeSelect>("Test", "Broken");
    EXPECT_TRUE(LinesOf(table).empty());
}

TEST_F(ChoiceTablesTest, AVenuePressSaysInItsExtraInfoThatTheVenueIsAvailable) {
    auto& table = Table<TableLocationSelect>("SinglePlayer", "Prac_Locations");
    TableLineButtonPressedForm pressed("PreChina", 5, 0, "Chinese Siheyuan");
    table.ProcessLineButtonPressed(pressed);
    // The pointer form of any_cast gives null for a missing value or another type, so a wrong
    // payload fails the assertion below and does not throw.
    const auto* extra = std::any_cast<std::string>(&pressed.m_ExtraInfo);
    ASSERT_NE(extra, nullptr);
    // Reason is present but empty, and PopupID is 0. The text uses the Name=Value form that
    // GetParameter reads, so whoever receives the press can pick out one value by its name.
    EXPECT_EQ(*extra, "Reason=,PopupID=0");
    EXPECT_EQ(ZanthUtils::GetParameter("PopupID", *extra), "0");
    // The press handler adds its information to the form it is given and must leave the button
    // name as it was.
    EXPECT_EQ(pressed.m_ButtonName, "PreChina");
}

TEST_F(ChoiceTablesTest, TheOpponentListTakesItsGameTypeFromTheTurnOnParameters) {
    auto& table = Table<TableOpponentSelect>("SinglePlayer", "Prac_Opponents");
    // The game type is second in the string, so it has to be found by name and not by position.
    table.TurnOnOffInternal(true, "Language=eEnglish,GameType=e10Ball");
    EXPECT_EQ(table.GetGameType(), GlobalsGame::EGameTypes::e10Ball);
    const TableBase::TableLineDataForm form = LineData(table, 4);
    const TableButtonData& button = form.m_LineButtonDataList->front();
    EXPECT_EQ(button.m_ButtonName, "Rank5");
    EXPECT_EQ((*button.m_TexturesToSet)[1].MeshToSetIndex, 4);
    EXPECT_EQ(*(*button.m_TextFieldsToSet)[1].TextToSet, "XP: 1400");
    // Turned off, it keeps what it had; an unknown name is no game type.
    table.TurnOnOffInternal(false, "");
    EXPECT_EQ(table.GetGameType(), GlobalsGame::EGameTypes::e10Ball);
    // The unknown name replaces the earlier 10-ball with eNone; the old type is not kept as a
    // fallback.
    table.TurnOnOffInternal(true, "GameType=nine");
    EXPECT_EQ(table.GetGameType(), GlobalsGame::EGameTypes::eNone);
}

TEST_F(ChoiceTablesTest, TheNamePartColumnWaitsForItsListAndAutoScrollsToALineAtTheSpeedItIsSent) {
    // The table finds its displayer when it wakes.
    SceneObject& object = CreateObject("Names");
    // The object stays inactive while it is put together. Waking happens at SetActive(true), by
    // which time the displayer exists and the handle to it is set.
    object.SetActive(false);
    auto& displayer = object.AddComponent<RecordingDisplayer>();
    auto& table = object.AddComponent<TableNameBuilder>();
    table.m_TableDisplayerViewSceneObject = Handle<SceneObject>(&object);
    object.SetActive(true);
    Frames(1);
    table.TurnOnOff(true, "");
    std::optional<std::vector<std::string>> lines;
    // Being turned on is not enough: until the parts arrive the fetch reports that it is in
    // progress, which is different from success with no lines.
    EXPECT_EQ(table.GetOfflineTableData(lines), TableBase::EGetDataRetVals::eInProgress);
    // The parts travel as a vector of strings under the name FirstParts. The type matters, as the
    // plain string sent at the end of this test is not accepted.
    table.TableSetTableParameters("FirstParts", std::vector<std::string>{"Lucky", "Silent", "Golden"});
    ASSERT_EQ(table.GetOfflineTableData(lines), TableBase::EGetDataRetVals::eSuccess);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"Lucky", "Silent", "Golden"}));
    int hilight = 0;
    const TableBase::TableLineDataForm form = table.GetTableLineData(1, {"Silent"}, hilight);
    ASSERT_TRUE(form.m_LineTextList);
    EXPECT_EQ(form.m_LineTextList->front().Text, "Silent");
    // A name part is plain text on the line and cannot be pressed, so there is no button list.
    EXPECT_FALSE(form.m_LineButtonDataList);
    // Gives the table time to take the lines and become ready before it is sent scroll requests.
    Frames(2);
    EXPECT_TRUE(table.IsTableDisplayedAndReady());

    // ("2", "Speed1"): line 2 at speed number 1; anything unreadable is not passed on.
    for (const std::vector<std::string>& data :
         {std::vector<std::string>{"2", "Speed1"}, std::vector<std::string>{"x", "Speed1"},
          std::vector<std::string>{"2"}, std::vector<std::string>{"7", "Speed"}, std::vector<std::string>{"0", "Speed2"}}) {
        table.TableSendTableSpecificData(data);
    }
    // Of the five requests only the first and the last are whole. The others have a line that is
    // not a number, no speed at all, and a speed without its number. Asserting the exact count
    // shows that they were dropped and not sent with made-up values.
    ASSERT_EQ(displayer.m_Data.size(), 2u);
    using Pair = std::array<int, 2>;
    // The cast must name the exact type the table stores, an array of two ints holding line and
    // then speed; any other type would throw.
    EXPECT_EQ(std::any_cast<Pair>(displayer.m_Data[0]), (Pair{2, 1}));
    EXPECT_EQ(std::any_cast<Pair>(displayer.m_Data[1]), (Pair{0, 2}));

    // A new fetch forgets the list: the column waits for the next one.
    table.TurnOnOff(false, "");
    table.TurnOnOff(true, "");
    // Turning the table off and on clears the stored parts at once, before any new fetch, so an
    // old column is not shown while the next one is awaited.
    EXPECT_FALSE(table.GetNameParts());
    table.TableSetTableParameters("FirstParts", std::string("not a list"));
    EXPECT_FALSE(table.GetNameParts());
}

TEST_F(ChoiceTablesTest, TheSettingsTableAlwaysShowsItsFourPageLines) {
    auto& table = Table<TableSettings>();
    std::optional<std::vector<std::string>> lines;
    ASSERT_EQ(table.GetOfflineTableData(lines), TableBase::EGetDataRetVals::eSuccess);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"", "Page1", "Page2", ""}));
    int hilight = 0;
    const TableBase::TableLineDataForm form = table.GetTableLineData(1, {"Page1"}, hilight);
    ASSERT_TRUE(form.m_LineButtonDataList);
    EXPECT_EQ(form.m_LineButtonDataList->front().m_ButtonName, "Button1");
    ASSERT_TRUE(form.m_LineTextureDataList);
    ASSERT_EQ(form.m_LineTextureDataList->size(), 1u);
    EXPECT_EQ(form.m_LineTextureDataList->front().MeshIndex, -1);
    EXPECT_TRUE(form.m_LineTextureDataList->front().Visible);
}

// The game-server link's kind: a network service that does not browse.
class PlainLink : public NetworkBase {};

// A network service that browses and has found the names the test gives.
class BrowsingLink : public NetworkBase, public IHostBrowseService {
public:
    // Init and RefreshBrowse only count their calls; status and hosts are whatever the test last
    // put in the fields, so each stage of a browse can be set directly.
    void Init() override { ++m_Inits; }
    void RefreshBrowse() override { ++m_Refreshes; }
    EBrowseStatus GetResolvedStatus() const override { return m_Status; }
    std::vector<std::string> GetHostsFound() const override { return m_Hosts; }

    EBrowseStatus m_Status = EBrowseStatus::eNone;
    std::vector<std::string> m_Hosts;
    int m_Inits = 0;
    int m_Refreshes = 0;
};

// The host list finds its service through a global pointer. The tests point it at links that live
// only in the test body, so the fixture keeps the old pointer and puts it back for the tests that
// follow.
class HostListTest : public ChoiceTablesTest {
protected:
    HostListTest() : m_Saved(Engine::ms_NetworkBase) {}
    ~HostListTest() override { Engine::ms_NetworkBase = m_Saved; }
    NetworkBase* m_Saved;
};

TEST_F(HostListTest, TheHostListDropsDeviceAddressesAndWaitsWhileTheServiceBrowses) {
    BrowsingLink link;
    // Set before the table is turned on, because turning on is what starts the service: exactly
    // one Init is expected.
    Engine::ms_NetworkBase = &link;
    auto& table = Table<TableBlueToothHostList>();
    table.TurnOnOffInternal(true, "");
    EXPECT_EQ(link.m_Inits, 1);
    std::optional<std::vector<std::string>> lines;
    // A browse that has not started counts as waiting just like one under way, so the table does
    // not show an empty list too early.
    for (auto status : {IHostBrowseService::EBrowseStatus::eNone, IHostBrowseService::EBrowseStatus::eDiscoveryInProgress}) {
        link.m_Status = status;
        EXPECT_EQ(table.GetOfflineTableData(lines), TableBase::EGetDataRetVals::eInProgress);
    }
    link.m_Status = IHostBrowseService::EBrowseStatus::eDiscoveryFinished;
    // Only the first name has the full form of a device address, six pairs of hexadecimal digits
    // with colons between them. "12:34" and "ab:cd:ef" look similar but are too short, so they are
    // kept as names.
    link.m_Hosts = {"01:23:45:67:89:AB", "Ada's phone", "12:34", "ab:cd:ef"};
    ASSERT_EQ(table.GetOfflineTableData(lines), TableBase::EGetDataRetVals::eSuccess);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"Ada's phone", "12:34", "ab:cd:ef"}));
    // The table keeps the filtered names as well, in the same order as its lines, so a line number
    // can be used to look up its host.
    EXPECT_EQ(table.GetHostNames(), (std::vector<std::string>{"Ada's phone", "12:34", "ab:cd:ef"}));
    // Refreshing the table passes the request on to the service once and reports true.
    EXPECT_TRUE(table.RefreshTableSpecific(false, false));
    EXPECT_EQ(link.m_Refreshes, 1);
    int hilight = 0;
    const TableBase::TableLineDataForm form = table.GetTableLineData(0, {"Ada's phone"}, hilight);
    EXPECT_EQ(form.m_LineTextList->front().Text, "Ada's phone");
    // Host lines do have a button, but an unnamed one; the host's name is in the line text.
    EXPECT_TRUE(form.m_LineButtonDataList->front().m_ButtonName.empty());

    // A failed browse, and a service that does not browse at all, give no hosts.
    link.m_Status = IHostBrowseService::EBrowseStatus::eError;
    // The variable still holds the three names from before, so finding it empty afterwards shows
    // that the fetch clears it. An error counts as a finished fetch without lines, not as one to
    // wait for.
    EXPECT_EQ(table.GetOfflineTableData(lines), TableBase::EGetDataRetVals::eSuccess);
    EXPECT_FALSE(lines);
    PlainLink plain;
    // This service does not implement IHostBrowseService. The table must manage without it and
    // also forget the names it kept from the earlier link.
    Engine::ms_NetworkBase = &plain;
    EXPECT_EQ(table.GetOfflineTableData(lines), TableBase::EGetDataRetVals::eSuccess);
    EXPECT_FALSE(lines);
    EXPECT_TRUE(table.GetHostNames().empty());
}

TEST_F(ChoiceTablesTest, TheSummaryCardPutsItsButtonsAtTheSlideFractionOfTheirDestinations) {
    // The controller reads its buttons' starting places when it wakes.
    SceneObject& card = CreateObject("Card");
    // Kept inactive until the buttons, their places and the controller's handles and destinations
    // are all set, since activating it is what lets the controller record where they start.
    card.SetActive(false);
    // Makes each button a child of the card, so the positions are relative to the card. The height
    // and depth differ between the two buttons, so a mix-up would show.
    auto makeButton = [&](const char* name, Vector3 position) -> MenuButtonMesh& {
        SceneObject& object = CreateObject(name, &card);
        object.GetTransform().SetLocalPosition(position);
        object.AddComponent<BoxCollider>();
        return object.AddComponent<MenuButtonMesh>();
    };
    MenuButtonMesh& play = makeButton("ButtonPlay", {0.0f, 0.3f, 0.1f});
    MenuButtonMesh& fullTable = makeButton("ButtonFullTable", {0.0f, -0.2f, 0.2f});
    auto& controller = card.AddComponent<OnlineTableSummaryController>();
    controller.m_PlayButton = Handle<MenuButtonMesh>(&play);
    controller.m_FullTableButton = Handle<MenuButtonMesh>(&fullTable);
    controller.m_PlayButtonDestX = 2.0f;
    controller.m_FullTableButtonDestX = -1.0f;
    card.SetActive(true);
    Frames(1);
    controller.TurnOnOff(true, "");
    EXPECT_EQ(controller.m_AnimationFrac, 0.0f);
    EXPECT_FALSE(controller.GetSlideOutCardVisible());
    // Halfway: the play button goes to 0.5 * 2 = 1 and the full table button to 0.5 * -1 = -0.5.
    // Only x moves; y and z keep their starting values. The fraction is set by hand and applied on
    // the next frame.
    controller.m_AnimationFrac = 0.5f;
    Frames(1);
    EXPECT_EQ(play.GetTransform().GetLocalPosition(), Vector3(1.0f, 0.3f, 0.1f));
    EXPECT_EQ(fullTable.GetTransform().GetLocalPosition(), Vector3(-0.5f, -0.2f, 0.2f));
    EXPECT_FALSE(controller.GetSlideOutCardVisible());
    // Visibility depends on this flag and not on the fraction, as the half-finished slide above
    // still counts as hidden. The controller takes the flag up on its next frame.
    controller.m_AnimationMakeVisible = true;
    Frames(1);
    EXPECT_TRUE(controller.GetSlideOutCardVisible());
    // Turned on again, the slide starts over.
    controller.TurnOnOff(false, "");
    controller.TurnOnOff(true, "");
    // The flag set by hand earlier is cleared by the new start; otherwise the card would show
    // before its slide had run.
    EXPECT_FALSE(controller.m_AnimationMakeVisible);
    EXPECT_FALSE(controller.GetSlideOutCardVisible());
}

}  // namespace
}  // namespace zp
