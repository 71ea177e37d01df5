// The shipped menu scene headless, as the program builds it: every screen a front-end state turns on
// is there under its name, with the controls the front end asks for by name (the trophy cabinet's
// trophies the copies in the scene, the top panel the controller's); the statistics toggle
// of both consent screens writes the profile value it is bound to when a person taps it; the help
// screen lays out its pages from the blocks put into the scene's pool; and a file that cannot be used
// names itself and the place in it, and adds nothing.
#include "ui/widgets_fixture.h"

#include "app/globals/GameSettings.h"
#include "frontend/controller/GUIController.h"
#include "frontend_screens/panel/MenuMainPanel.h"
#include "frontend_screens/trophies/TrophyCabinet.h"
#include "game/FrontEndSceneContent.h"
#include "platform/base_TempDir.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "screens/framework/MenuScreen.h"
#include "screens/text/MenuTextScrollerTemplates.h"
#include "ui/buttons/IButtonView.h"
#include "ui/buttons/MenuButtonMeshToggleText.h"
#include "ui/text/TextureText2D3D.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace zp {
namespace {

// One row of the expected contents: the screen's object name below "Screens", and the names its
// buttons must answer to in ButtonGetFromName.
struct ScreenControls {
    const char* m_Screen;
    std::vector<std::string> m_Buttons;
};

// The buttons the front end names on its screens (the screens without any are listed too).
const std::vector<ScreenControls>& Screens() {
    // The table has two uses: the first test checks each row against the scene, and Show walks it
    // to turn the screens off. A screen missing here would go unchecked and would also stay on
    // while another one is shown.
    static const std::vector<ScreenControls> screens = {
        {"ConsentScreenGameStart", {"Button03OK", "Button04AllowCookies", "Button01AllowStats"}},
        {"ConsentScreenSettings",
         {"Button02ViewPrivacyPolicy", "Button03DeleteData", "Button04AllowCookies", "Button01AllowStats"}},
        {"MainMenu",
         {"Button01SinglePlayer", "Button02MultiPlayer", "Button02Practice_V1", "Button03Online", "Button04Help",
          "Button05Earn"}},
        {"HelpScreenChooseLanguage",
         {"Button01English", "Button02French", "Button03German", "Button04Italian", "Button05Spanish",
          "Button06Portugese", "Button07Vietnamese", "Button08Hindi", "Button09Japanese", "Button10Russian",
          "Button11Chinese"}},
        {"HelpScreen", {}},
        {"General_BlankScreen", {}},
        {"UpgradeRequired", {}},
        {"Settings",
         {"Button01_ChangeLoginName", "Button02_ShowRestorePIN", "Button03_PrivacySettings", "Button09_MouseMode"}},
        {"Shop", {}},
        {"TrophyCabinet", {}},
        {"Shop_BallSets", {}},
        {"SinglePlayer_MainMenu", {"Button01Challenges", "Button02Championship", "Button03Practice"}},
        {"SinglePlayer_Chall_Select", {}},
        {"SinglePlayer_Chall_ShowTasks", {}},
        {"SinglePlayer_Championship_ShowCards", {}},
        {"SinglePlayer_SimplePrac_GameTypeSelect", {}},
        {"SinglePlayer_Prac_GameTypeSelect", {}},
        {"SinglePlayer_Championship_GameTypeSelect", {}},
        {"SinglePlayer_Prac_OpponentSelect", {}},
        {"SinglePlayer_Prac_LocationSelect", {}},
        {"Std_GameOptions",
         {"Button01ToggleBreakSwap", "Button04Lag", "Button06ThreeFoulsOnOff_8Ball",
          "Button03ThreeFoulsOnOff_9_10Ball", "Button02ThreePointsOnOff_9_10Ball", "Button05Play"}},
        {"MultiPlayer_MainMenu", {"Button01HandToHand"}},
        {"MultiPlayer_HandToHand_GameTypeSelect", {}},
        {"MultiPlayer_HandToHand_LocationSelect", {}},
        {"Online_TermsAndConditions", {"ButtonAgree", "ButtonViewPrivacyPolicy"}},
        {"NameBuilder", {"ButtonRandom", "ButtonConfirm", "ButtonSkip"}},
        {"Online_MainMenu", {"Button01Competitions", "Button02Friendly", "Button03Buddy"}},
        {"Online_Friendly_GameTypeSelect", {}},
        {"Online_Buddy_HostGameTypeSelect", {}},
        {"Online_Buddy_HostLocationSelect", {}},
        {"Online_Buddy_HostOrClient", {"Button01Host", "Button02Client"}},
        {"Online_Buddy_ClientEnterID", {"Button00Play"}},
        {"Online_Leag_Comp_CompetitionSelect", {}},
        {"Online_Leag_Comp_TableSummary", {"ButtonPlay", "ButtonFullTable"}},
        {"Online_Leag_Comp_ShowFullTable", {}},
        {"StartScreen", {}},
        {"Notifications", {}},
        {"Online_EnterName", {}},
        {"Online_Leag_Comp_GameTypeSelect", {}},
        {"SinglePlayer_Chall_ShowingAdvert", {}},
    };
    return screens;
}

// The states whose screen is not the one named after them: the blank screen, another state's screen,
// or none ("").
const std::map<std::string, std::string>& ScreensOfOtherNames() {
    static const std::string blank = GUIController::d_BlankScreenName;
    // Only the exceptions are listed, under the full state name with its leading 'e'. A state that
    // is not in the map is expected to have a screen named like itself without that letter, so a
    // new state needs a row here only when that does not hold.
    static const std::map<std::string, std::string> screens = {
        {"eStartingUp", ""},
        {"eWaitingforLoadToComplete", ""},
        {"eLoadingScreenFadingOut", ""},
        {"eWaitingForGameServerReconnectReturningToFrontEnd", blank},
        {"eConnectingToServer", blank},
        {"eConnectingToServer_ReEnter", blank},
        {"eShop_Error", blank},
        {"eSinglePlayer_Chall_ShowingAdvert", blank},
        {"eSinglePlayer_Prac_Options", "Std_GameOptions"},
        {"eSinglePlayer_Prac_Options_LocationSkipped", "Std_GameOptions"},
        {"eMultiPlayer_HandToHand_GameOptions", "Std_GameOptions"},
        {"eMultiPlayer_HandToHand_GameOptions_LocationSkipped", "Std_GameOptions"},
        {"eOnline_Friendly_Pairing", blank},
        {"eOnline_Friendly_ReturningFromGame", blank},
        {"eOnline_Buddy_HostOptions", "Std_GameOptions"},
        {"eOnline_Buddy_HostOptions_LocationSkipped", "Std_GameOptions"},
        {"eOnline_Buddy_HostWaitingForClient", blank},
        {"eOnline_Buddy_ClientWaitingToPairWithHost", blank},
        {"eOnline_Leag_Comp_TableSummaryLoading", blank},
        {"eOnline_Leag_Comp_ViewFullTable", "Online_Leag_Comp_ShowFullTable"},
        {"eOnline_Leag_Comp_PairingInProgress", blank},
        {"eOnline_Leag_Comp_ReturningFromGame", blank},
        {"eStatePopupOKMessageOn", ""},
        {"eGameStatesStartMarker", ""},
        {"eGameStartupStandalone", ""},
        {"eGoingIntoGame_WaitingForFadeToFinish", blank},
        {"eGoingIntoGame_LoadingGameScene", ""},
        {"eGame", ""},
        {"eGameStatesEndMarker", ""},
        {"eNumStandardGameStates", ""},
    };
    return screens;
}

class FrontEndSceneTest : public test::WidgetFixture {
protected:
    void SetUp() override {
        // Build reports failure by returning false and leaves the reason in GetProblem, which is
        // printed here. Being an assertion in SetUp, it also keeps the test body from running on a
        // scene that was not built.
        ASSERT_TRUE(m_Content.Build(m_Runtime.GetWorld())) << m_Content.GetProblem();
        Frames(2);
    }
    // Gives null both when there is no such object and when the object carries no MenuScreen, so a
    // caller's null check covers the two cases.
    MenuScreen* ScreenNamed(const std::string& name) {
        SceneObject* object = m_Runtime.GetWorld().FindObject("Screens/" + name);
        return object != nullptr ? object->GetComponent<MenuScreen>() : nullptr;
    }
    // Turns one screen on, as the controller does, the others staying off.
    MenuScreen& Show(const std::string& name, const std::string& parameters = std::string()) {
        // All the listed screens are turned off first, the wanted one among them, so each call
        // starts from the same state even if that screen was already on. Rows without a screen are
        // skipped here, as the first test is the one that reports them.
        for (const ScreenControls& row : Screens()) {
            if (MenuScreen* screen = ScreenNamed(row.m_Screen)) {
                screen->TurnOn(false, "StartingUp=1");
            }
        }
        MenuScreen* screen = ScreenNamed(name);
        EXPECT_NE(screen, nullptr) << name;
        screen->TurnOn(true, parameters);
        // The wait has to outlast the fade, so that a tap that follows meets a screen that is
        // fully on.
        FramesFor(0.6);  // faded in
        return *screen;
    }
    void TapOn(const SceneObject& object) {
        // A tap is given in screen pixels, so the object's world position is projected through the
        // menu's own camera. The tap therefore goes through the same input path as a person's, and
        // lands on the object's origin, which has to lie inside its touch area. The frames
        // afterwards give the press time to take effect.
        Camera* camera = m_Runtime.GetWorld().FindObject("MenuCamera")->GetComponent<Camera>();
        const Vector3 pixel = camera->WorldToScreenPoint(object.GetTransform().GetPosition());
        Tap(pixel.x, pixel.y);
        FramesFor(0.5);
    }

    // The content reads the shipped data folder, so these tests check the real scene file and fail
    // when an edit to it drops or renames something.
    FrontEndSceneContent m_Content{GameSettings::ShippedDataFolder()};
};

TEST_F(FrontEndSceneTest, EveryScreenOfTheStatesIsThereWithTheButtonsTheFrontEndNames) {
    ASSERT_NE(m_Runtime.GetWorld().FindObject("Screens"), nullptr) << "the menu start, not the stand-alone one";
    // Walks the whole state enumeration by number, so a state added to it is checked without any
    // change here.
    for (int i = 0; i < GUIController::d_NumStates; ++i) {
        const std::string state = GUIController::GetStateName(static_cast<GUIController::EStates>(i));
        const auto other = ScreensOfOtherNames().find(state);
        // A state in the map uses its row, even an empty one; any other loses its first letter, so
        // a state called eSettings would look for the screen Settings. An empty name means the
        // state has no screen, and the check is skipped.
        const std::string screen = other != ScreensOfOtherNames().end() ? other->second : state.substr(1);
        if (!screen.empty()) {
            EXPECT_NE(ScreenNamed(screen), nullptr) << state << " turns on " << screen;
        }
    }
    for (const ScreenControls& row : Screens()) {
        MenuScreen* screen = ScreenNamed(row.m_Screen);
        // This one stops the test, since the loop below calls through the pointer; a missing
        // button only adds a failure, so one run lists all that are absent.
        ASSERT_NE(screen, nullptr) << row.m_Screen;
        for (const std::string& button : row.m_Buttons) {
            EXPECT_NE(screen->ButtonGetFromName(button), nullptr) << row.m_Screen << " " << button;
        }
    }
    // The controller drives the scene's top panel, the copy of the panel's template.
    SceneObject* panelObject = m_Runtime.GetWorld().FindObject("GUIMainPanel");
    ASSERT_NE(panelObject, nullptr);
    auto* panel = panelObject->GetComponent<MenuMainPanel>();
    ASSERT_NE(panel, nullptr);
    auto* controller = m_Runtime.GetWorld().FindComponent<GUIController>();
    ASSERT_NE(controller, nullptr);
    // Compared as the interface the controller knows its panel by. Equal pointers prove that it
    // drives this very object in the scene and not another copy of the panel.
    EXPECT_EQ(controller->GetMainPanel(), static_cast<IMainPanelView*>(panel));
    // The cabinet's trophies are the copies below its screen in the scene, 18 of them.
    auto* cabinet = ScreenNamed("TrophyCabinet")->GetSceneObject().GetComponentInChildren<TrophyCabinet>();
    ASSERT_NE(cabinet, nullptr);
    EXPECT_EQ(cabinet->m_Trophies.size(), 18u);
    // A handle that is merely filled is not enough: it could still point into the template the
    // cabinet was copied from. Looking the trophy up by its path in the scene and comparing
    // addresses shows that the references were moved over to the copies.
    for (const TrophyInfo& trophy : cabinet->m_Trophies) {
        ASSERT_NE(trophy.m_TrophyTT.Get(), nullptr);
        EXPECT_EQ(m_Runtime.GetWorld().FindObject("Screens/TrophyCabinet/Cabinet/" +
                                                  trophy.m_TrophyTT.Get()->GetSceneObject().GetName()),
                  &trophy.m_TrophyTT.Get()->GetSceneObject());
    }
    // The privacy screen's first decoration text carries the two colours it is given with and
    // without an online account.
    TextureText2D3D* account = ScreenNamed("ConsentScreenSettings")->Decoration_GetTextTT(0, 0);
    ASSERT_NE(account, nullptr);
    ASSERT_EQ(account->m_SetColourTable.size(), 2u);
    // Two equal entries would pass the size check, yet the text would look the same with and
    // without an account.
    EXPECT_NE(account->m_SetColourTable[0], account->m_SetColourTable[1]);
}

TEST_F(FrontEndSceneTest, TheStatisticsToggleOfEitherConsentScreenWritesTheConsentValue) {
    // Both screens run in one test on the same profile value. The second starts from what the
    // first left behind, so if the first tap turns consent on, the second has to turn it off, and
    // both directions are covered.
    for (const char* name : {"ConsentScreenGameStart", "ConsentScreenSettings"}) {
        MenuScreen& screen = Show(name);
        IButtonView* view = screen.ButtonGetFromName("Button01AllowStats");
        ASSERT_NE(view, nullptr) << name;
        // ButtonGetFromName gives only the view interface, so the concrete toggle is fetched from
        // the child object of the same name; its flag and its position are needed below.
        auto* toggle = screen.GetSceneObject().GetTransform().Find("Button01AllowStats")
                           ->GetSceneObject().GetComponent<MenuButtonMeshToggleText>();
        ASSERT_NE(toggle, nullptr) << name;
        // Read after the screen is shown and just before the tap, so the difference measured is
        // the tap's alone.
        const bool before = Profile().GetBool("Global", "Consent_Prime_Stats");
        TapOn(toggle->GetSceneObject());
        // The stored value and the button's own flag are checked separately: a button could flip
        // on the screen without writing the profile, or the other way round.
        EXPECT_EQ(Profile().GetBool("Global", "Consent_Prime_Stats"), !before) << name;
        EXPECT_EQ(toggle->GetButtonOnFlag(), !before) << name;
    }
}

TEST_F(FrontEndSceneTest, TheHelpScreenLaysOutItsPagesFromTheBlocksInTheScenesPool) {
    // The language travels in the screen's parameter string as the name of the enumerator, and the
    // scroller's own enum value is checked below to see that it arrived.
    MenuScreen& screen = Show("HelpScreen", "Language=eEnglish");
    auto* scroller = screen.GetSceneObject().GetTransform().Find("Scroller")
                         ->GetSceneObject().GetComponent<MenuTextScrollerTemplates>();
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->GetLanguageShown(), MenuTextScrollerTemplates::ELanguages::eEnglish);
    // A lower bound and not an exact count, so the help text can gain or lose a few blocks without
    // breaking the test.
    EXPECT_GT(scroller->GetTemplateHandles().size(), 10u) << "the English help's blocks";
    // Its page buttons are not screen buttons: a press on them turns a page, never leaves the screen.
    EXPECT_EQ(screen.ButtonGetFromName("ArrowUp"), nullptr);
}

// Uses a bare World and a folder of its own instead of the fixture, whose SetUp would already have
// built the shipped scene and hidden whether a failed build leaves objects behind.
TEST(FrontEndSceneFileTest, AFileThatCannotBeUsedNamesItselfAndThePlaceAndAddsNothing) {
    test::ScopedTempDir dir;
    // Opening a file for writing does not create its folder, so the folder has to exist first.
    std::filesystem::create_directories(dir.Path() / "scenes");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Build reads the file. The JSON itself is well formed; it is the value of "layer" that gets
    // refused, so the loader has a precise place to name.
    std::ofstream(dir.Path() / FrontEndSceneContent::d_SceneFile)
        << R"({"format": "zp-scene/1", "name": "FrontEnd", "objects": [{"name": "Screens", "layer": 40}]})";
    World world;
    FrontEndSceneContent content(dir.Path());
    EXPECT_FALSE(content.Build(world));
    EXPECT_NE(content.GetProblem().find("FrontEnd.scene.json"), std::string::npos) << content.GetProblem();
    // The place is given as a path into the JSON: the first entry of "objects", then its key
    // "layer".
    EXPECT_NE(content.GetProblem().find("/objects/0/layer"), std::string::npos) << content.GetProblem();
    EXPECT_EQ(world.FindObject("Screens"), nullptr);
    // The world has a separate scene for templates, so finding no "Screens" object is not enough;
    // a half-built template could still be left there.
    EXPECT_EQ(world.GetTemplateScene().GetRootCount(), 0u) << "nothing left in the template store";

    // A missing file is named too.
    FrontEndSceneContent missing(dir.Path() / "nowhere");
    // The folder does not exist at all, so this fails on opening the file rather than on its
    // contents, and the message must still carry the file's name.
    EXPECT_FALSE(missing.Build(world));
    EXPECT_NE(missing.GetProblem().find("FrontEnd.scene.json"), std::string::npos) << missing.GetProblem();
}

}  // namespace
}  // namespace zp
