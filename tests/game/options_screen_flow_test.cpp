// The offline ways into a match on the shipped menu scene at 1280 x 720, as a person takes them:
// every press is a touch at a screen pixel fed through the event queue (the menu buttons, the
// options screen's toggles and selector arrows, Play, the top panel's Back). The list screens'
// lines are handed to the controller's list steps as their tables report them, since the lists
// themselves are the choice tables' own. Each way ends in the launch state with the fields it set,
// and the options are read from what the screen's controls show.
#include "game/shipped_frontend_fixture.h"

#include "app/globals/GameSettings.h"
#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "frontend/controller/GUIController.h"
#include "game/FrontEndSceneContent.h"
#include "input/TouchScreen.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/screen/Screen.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/store/PersistentDataGame.h"
#include "screens/framework/MenuScreen.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/selectors/MenuSelector.h"
#include "ui/tables/TableDisplayerScrollableBase.h"
#include "ui/tables/TableLineButtonPressedForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zp {
namespace {

using EStates = GUIController::EStates;
using EGameTypes = GlobalsGame::EGameTypes;
using EModes = GUIController::EFrontEndGameModes;

// The options as the controller stored them.
struct Options {
    int m_FirstTo;
    bool m_WinnerBreaks;
    bool m_Lag;
    bool m_ThreeFouls;
    bool m_ThreePoints;
    int m_ShotClock;

    bool operator==(const Options&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Options& o) {
    return out << "first to " << o.m_FirstTo << ", winner breaks " << o.m_WinnerBreaks << ", lag " << o.m_Lag
               << ", three fouls " << o.m_ThreeFouls << ", three points " << o.m_ThreePoints << ", shot clock "
               << o.m_ShotClock;
}

class OptionsScreenFlowTest : public test::ShippedFrontEndFixture {
protected:
    // A launch leaves the menus (their touch cameras and screens released for the game scene), so a
    // case after one starts on a menu scene built anew, as the game's return builds it.
    void RestartMenus() {
        // The roots of data/scenes/FrontEnd.scene.json; the fixture's own objects stay.
        for (const char* root : {"MenuCamera", "ScenePools", "SceneObjectPool", "SceneParticleEffectHandler",
                                 "FrontEndAudio", "SceneTextureCache", "GUIMainPanel", "Screens", "GUIController"}) {
            while (SceneObject* object = m_Runtime.GetWorld().FindObject(root, true)) {
                m_Runtime.GetWorld().DestroyImmediate(*object);
            }
        }
        Frames(1);
        BuildMenus();
    }

    SceneObject& Part(const std::string& path) {
        SceneObject* object = m_Runtime.GetWorld().FindObject(path, true);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    // Where a person sees the object: its screen pixel through the camera that draws it.
    Vector3 PixelOf(const std::string& path, const char* cameraPath = "MenuCamera") {
        Camera* camera = Part(cameraPath).GetComponent<Camera>();
        return camera->WorldToScreenPoint(Part(path).GetTransform().GetPosition());
    }
    void TapPixel(const Vector3& pixel) {
        Tap(pixel.x, pixel.y);
        FramesFor(0.6);
    }
    // A tap that rests a moment, as on a list's line (its button tells a tap from a drag's start).
    void TapAndRest(float x, float y) {
        Tap(x, y, 0.15);
        FramesFor(0.8);
    }
    void TapOn(const std::string& screen, const std::string& part) { TapPixel(PixelOf("Screens/" + screen + "/" + part)); }
    void TapOptions(const std::string& part) { TapOn("Std_GameOptions", part); }
    // Play starts the launch, which 0.6 s later leaves the menus for the game scene (and releases the
    // screens): it is checked right after the tap, and the next case goes back to a menu first.
    void TapPlay() {
        const Vector3 pixel = PixelOf("Screens/Std_GameOptions/Button05Play");
        Tap(pixel.x, pixel.y);
    }
    void TapBack() { TapPixel(PixelOf("GUIMainPanel/TopBar/ButtonBack", "GUIMainPanel/CameraPanel")); }

    // A line of the current list screen pressed, as its table reports it (button name and text).
    void PressLine(const std::string& buttonName, const std::string& buttonText = std::string()) {
        const std::optional<TableLineButtonPressedForm> line(std::in_place, buttonName, 0, 0, buttonText);
        switch (m_Controller->GetGameStateCurrent()) {
            case EStates::eSinglePlayer_SimplePrac_GameTypeSelect:
                m_Controller->ProcessScreen_SinglePlayer_SimplePrac_GameTypeSelect(line);
                break;
            case EStates::eSinglePlayer_Prac_GameTypeSelect:
                m_Controller->ProcessScreen_SinglePlayer_Prac_GameTypeSelect(line);
                break;
            case EStates::eSinglePlayer_Prac_OpponentSelect:
                m_Controller->ProcessScreen_SinglePlayer_Prac_OpponentSelect(line);
                break;
            case EStates::eSinglePlayer_Prac_LocationSelect:
                m_Controller->ProcessScreen_SinglePlayer_Prac_LocationSelect(line);
                break;
            case EStates::eMultiPlayer_HandToHand_GameTypeSelect:
                m_Controller->ProcessScreen_MultiPlayer_HandToHand_GameTypeSelect(line);
                break;
            case EStates::eMultiPlayer_HandToHand_LocationSelect:
                m_Controller->ProcessScreen_MultiPlayer_Std_LocationSelect(line);
                break;
            default: FAIL() << "no list on " << GUIController::GetStateName(m_Controller->GetGameStateCurrent());
        }
        FramesFor(0.6);
    }

    // From the main menu to the options screen of hand to hand for the game type's line.
    void HandToHandOptions(const std::string& gameTypeLine) {
        TapOn("MainMenu", "Button02MultiPlayer");
        TapOn("MultiPlayer_MainMenu", "Button01HandToHand");
        PressLine(gameTypeLine);
        PressLine("PrePoolClub");
        ASSERT_EQ(m_Controller->GetGameStateCurrent(), EStates::eMultiPlayer_HandToHand_GameOptions);
    }
    // From the main menu to the options screen of practice.
    void PracticeOptions(const std::string& gameTypeLine) {
        TapOn("MainMenu", "Button01SinglePlayer");
        TapOn("SinglePlayer_MainMenu", "Button03Practice");
        PressLine(gameTypeLine);
        PressLine("Rank3", "Dana");
        PressLine("PreChina");
        ASSERT_EQ(m_Controller->GetGameStateCurrent(), EStates::eSinglePlayer_Prac_Options);
    }

    std::string Shown(const char* selector) {
        return Part(std::string("Screens/Std_GameOptions/") + selector).GetComponent<MenuSelector>()->GetCurrentValue();
    }
    bool Visible(const char* button) {
        return Part(std::string("Screens/Std_GameOptions/") + button).GetComponent<MenuButtonMesh>()->GetVisible();
    }
    void StepUp(const char* selector, int times) {
        for (int i = 0; i < times; ++i) {
            TapOptions(std::string(selector) + "/ArrowUp");
        }
    }
    Options Stored() const {
        return {m_Controller->m_StdOptionsScreen_FirstToFrames, m_Controller->m_StdOptionsScreen_WinnerBreaksFlag,
                m_Controller->m_StdOptionsScreen_LagForBreakFlag, m_Controller->m_StdOptionsScreen_ThreeFoulsFlag,
                m_Controller->m_StdOptionsScreen_ThreePointsFlag,
                m_Controller->m_StdOptionsScreen_ShotClockTimeInSeconds};
    }
    // Options a previous test left do not count: the controller starts from values no screen shows.
    void ForgetStoredOptions() {
        m_Controller->m_StdOptionsScreen_FirstToFrames = -1;
        m_Controller->m_StdOptionsScreen_ShotClockTimeInSeconds = -1;
    }

};

TEST_F(OptionsScreenFlowTest, PlayReadsTheOptionsTheControlsShow) {
    struct Case {
        const char* m_Name;
        const char* m_GameTypeLine;
        int m_FirstToSteps;
        int m_ShotClockSteps;
        std::vector<const char*> m_TogglesTapped;
        const char* m_FirstToShown;
        const char* m_ShotClockShown;
        Options m_Read;
    };
    const Case cases[] = {
        {"8-ball as the screen opens", "8Ball", 0, 0, {}, "1 ", "Off", {1, false, false, false, false, 0}},
        {"8-ball, every toggle it shows on", "8Ball", 4, 1,
         {"Button01ToggleBreakSwap", "Button04Lag", "Button06ThreeFoulsOnOff_8Ball"}, "5 ", "15",
         {5, true, true, true, false, 15}},
        // The 9/10-ball toggles hide for 8-ball: a tap on their place changes nothing.
        {"8-ball, the hidden toggles' places tapped", "8BallUPA", 0, 0,
         {"Button02ThreePointsOnOff_9_10Ball"}, "1 ", "Off", {1, false, false, false, false, 0}},
        {"9-ball, three fouls and three points", "9Ball", 9, 4,
         {"Button03ThreeFoulsOnOff_9_10Ball", "Button02ThreePointsOnOff_9_10Ball"}, "10", "60",
         {10, false, false, true, true, 60}},
        {"10-ball, winner breaks only", "10Ball", 2, 2, {"Button01ToggleBreakSwap"}, "3 ", "30",
         {3, true, false, false, false, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // Every case starts from the screen's first values.
        for (const char* key : {"WinnerBreaks", "Lag", "ThreeFouls_8Ball", "ThreeFouls_9_10Ball", "ThreePoints_9_10Ball"}) {
            (void)Profile().SetBool("Options", key, false);
        }
        (void)Profile().SetInt("Options", "FirstToFrames", 0);
        (void)Profile().SetInt("Options", "ShotClock", 0);
        RestartMenus();
        ForgetStoredOptions();

        HandToHandOptions(c.m_GameTypeLine);
        const bool nineOrTen = std::string(c.m_GameTypeLine) == "9Ball" || std::string(c.m_GameTypeLine) == "10Ball";
        EXPECT_EQ(Visible("Button02ThreePointsOnOff_9_10Ball"), nineOrTen);
        EXPECT_EQ(Visible("Button03ThreeFoulsOnOff_9_10Ball"), nineOrTen);
        EXPECT_EQ(Visible("Button06ThreeFoulsOnOff_8Ball"), !nineOrTen);
        StepUp("Selector01FirstToFrames", c.m_FirstToSteps);
        StepUp("Selector02ShotClock", c.m_ShotClockSteps);
        for (const char* toggle : c.m_TogglesTapped) {
            TapOptions(toggle);
        }
        EXPECT_EQ(Shown("Selector01FirstToFrames"), c.m_FirstToShown);
        EXPECT_EQ(Shown("Selector02ShotClock"), c.m_ShotClockShown);

        TapPlay();
        EXPECT_EQ(m_Controller->GetGameStateCurrent(), EStates::eGoingIntoGame_WaitingForFadeToFinish);
        EXPECT_EQ(Stored(), c.m_Read);
    }
}

TEST_F(OptionsScreenFlowTest, ValuesOfOtherListsReadByTheirFirstTwoCharacters) {
    struct Case {
        std::vector<std::string> m_FirstToValues;
        std::vector<std::string> m_ShotClockValues;
        int m_FirstTo;
        int m_ShotClock;
    };
    const Case cases[] = {
        {{"5 frames"}, {"OFF"}, 5, 0},
        {{"7 "}, {"off"}, 7, 0},
        {{"14 to win"}, {"20 seconds"}, 14, 20},
        // Values that hold no number leave the options as they were.
        {{"best"}, {"soon"}, 12, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_FirstToValues[0] + " / " + c.m_ShotClockValues[0]);
        RestartMenus();
        HandToHandOptions("9Ball");
        MenuScreen* screen = Part("Screens/Std_GameOptions").GetComponent<MenuScreen>();
        screen->SelectorSetSequence("Selector01FirstToFrames", c.m_FirstToValues, {}, 0);
        screen->SelectorSetSequence("Selector02ShotClock", c.m_ShotClockValues, {}, 0);
        // What an earlier match left in the controller.
        m_Controller->m_StdOptionsScreen_FirstToFrames = 12;
        m_Controller->m_StdOptionsScreen_ShotClockTimeInSeconds = 25;
        TapPlay();
        EXPECT_EQ(m_Controller->GetGameStateCurrent(), EStates::eGoingIntoGame_WaitingForFadeToFinish);
        EXPECT_EQ(m_Controller->m_StdOptionsScreen_FirstToFrames, c.m_FirstTo);
        EXPECT_EQ(m_Controller->m_StdOptionsScreen_ShotClockTimeInSeconds, c.m_ShotClock);
    }
}

TEST_F(OptionsScreenFlowTest, EachWayEndsInTheLaunchWithTheChoicesItMade) {
    struct Case {
        const char* m_Name;
        std::function<void()> m_Way;
        EModes m_Mode;
        const char* m_Venue;
        EGameTypes m_SimplePractice;
        EGameTypes m_Practice;
        const char* m_OppName;
        int m_OppRank;
        EGameTypes m_HandToHand;
        EGameTypes m_OptionsGameType;  // eNone: the options screen was not opened
    };
    const EGameTypes none = EGameTypes::eNone;
    const Case cases[] = {
        // Simple practice: the main menu's Practice, then a game type goes straight to the match.
        {"simple practice",
         [this] {
             TapOn("MainMenu", "Button02Practice_V1");
             PressLine("10Ball");
         },
         EModes::eSimplePractice, "PreGarageBig", EGameTypes::e10Ball, none, "", 0, none, none},
        {"practice",
         [this] {
             PracticeOptions("9Ball");
             TapPlay();
         },
         EModes::eSinglePlayerPractice, "PreChina", none, EGameTypes::e9Ball, "Dana", 3, none, EGameTypes::e9Ball},
        {"hand to hand",
         [this] {
             HandToHandOptions("8BallUPA");
             TapPlay();
         },
         EModes::eMultiPlayerHandToHand, "PrePoolClub", none, none, "", 0, EGameTypes::e8Ball_UPA,
         EGameTypes::e8Ball_UPA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        RestartMenus();
        // Values no way sets, so that each field shows which way wrote it.
        m_Controller->m_SimplePractice_GameType = m_Controller->m_SinglePlayerGameType = none;
        m_Controller->m_MultiPlayer_HandToHand_GameType = m_Controller->m_StdOptionsGameType = none;
        m_Controller->m_SinglePlayerOppName.clear();
        m_Controller->m_SinglePlayerOppRank = 0;
        m_Controller->m_StadiumTemplateName.clear();

        c.m_Way();
        EXPECT_EQ(m_Controller->GetGameStateCurrent(), EStates::eGoingIntoGame_WaitingForFadeToFinish);
        EXPECT_EQ(m_Controller->m_PersistentData.m_FrontEndModeCurrent, c.m_Mode);
        EXPECT_EQ(m_Controller->m_StadiumTemplateName, c.m_Venue);
        EXPECT_EQ(m_Controller->m_SimplePractice_GameType, c.m_SimplePractice);
        EXPECT_EQ(m_Controller->m_SinglePlayerGameType, c.m_Practice);
        EXPECT_EQ(m_Controller->m_SinglePlayerOppName, c.m_OppName);
        EXPECT_EQ(m_Controller->m_SinglePlayerOppRank, c.m_OppRank);
        EXPECT_EQ(m_Controller->m_MultiPlayer_HandToHand_GameType, c.m_HandToHand);
        EXPECT_EQ(m_Controller->m_StdOptionsGameType, c.m_OptionsGameType);
    }
}

TEST_F(OptionsScreenFlowTest, BackAlongTheTrailKeepsTheChoices) {
    PracticeOptions("9Ball");
    StepUp("Selector01FirstToFrames", 2);
    TapOptions("Button04Lag");
    const std::vector<EStates> trail = {EStates::eSinglePlayer_Prac_LocationSelect,
                                        EStates::eSinglePlayer_Prac_OpponentSelect,
                                        EStates::eSinglePlayer_Prac_GameTypeSelect};
    for (EStates eState : trail) {
        SCOPED_TRACE(GUIController::GetStateName(eState));
        TapBack();
        EXPECT_EQ(m_Controller->GetGameStateCurrent(), eState);
        EXPECT_EQ(m_Controller->m_SinglePlayerGameType, EGameTypes::e9Ball);
        EXPECT_EQ(m_Controller->m_SinglePlayerOppName, "Dana");
        EXPECT_EQ(m_Controller->m_SinglePlayerOppRank, 3);
        EXPECT_EQ(m_Controller->m_StadiumTemplateName, "PreChina");
    }
    // Forward again: the options screen shows what the player had set.
    PressLine("9Ball");
    PressLine("Rank3", "Dana");
    PressLine("PreChina");
    ASSERT_EQ(m_Controller->GetGameStateCurrent(), EStates::eSinglePlayer_Prac_Options);
    EXPECT_EQ(Shown("Selector01FirstToFrames"), "3 ");
    TapPlay();
    EXPECT_EQ(Stored(), (Options{3, false, true, false, false, 0}));
}

TEST_F(OptionsScreenFlowTest, AnOpponentLineWithoutARankLeavesTheChoiceAndTheList) {
    TapOn("MainMenu", "Button01SinglePlayer");
    TapOn("SinglePlayer_MainMenu", "Button03Practice");
    PressLine("8Ball");
    ASSERT_EQ(m_Controller->GetGameStateCurrent(), EStates::eSinglePlayer_Prac_OpponentSelect);
    for (const char* name : {"Rank", "RankX", "Rank0"}) {
        PressLine(name, "Nobody");
        EXPECT_EQ(m_Controller->GetGameStateCurrent(), EStates::eSinglePlayer_Prac_OpponentSelect) << name;
        EXPECT_EQ(m_Controller->m_SinglePlayerOppName, "") << name;
    }
    PressLine("Rank8", "Max");
    EXPECT_EQ(m_Controller->GetGameStateCurrent(), EStates::eSinglePlayer_Prac_LocationSelect);
    EXPECT_EQ(m_Controller->m_SinglePlayerOppRank, 8);
}

// The pixels a person (or an input file) presses at 1280 x 720: the controls of the options screen
// sit where the input files press them, inside the window and below the top panel.
TEST_F(OptionsScreenFlowTest, TheOptionsControlsSitWhereTheInputFilesPressThem) {
    HandToHandOptions("9Ball");
    const std::map<std::string, std::pair<float, float>> pixels = {
        {"Selector01FirstToFrames/ArrowDown", {280, 475}}, {"Selector01FirstToFrames/ArrowUp", {568, 475}},
        {"Selector02ShotClock/ArrowDown", {712, 475}},     {"Selector02ShotClock/ArrowUp", {1000, 475}},
        {"Button01ToggleBreakSwap", {424, 360}},           {"Button04Lag", {856, 360}},
        {"Button03ThreeFoulsOnOff_9_10Ball", {424, 252}},  {"Button06ThreeFoulsOnOff_8Ball", {424, 252}},
        {"Button02ThreePointsOnOff_9_10Ball", {856, 252}}, {"Button05Play", {640, 126}},
    };
    const float panelBottom = PixelOf("GUIMainPanel/TopBar/BarBacking", "GUIMainPanel/CameraPanel").y - 40.0f;
    for (const auto& [part, pixel] : pixels) {
        const Vector3 at = PixelOf("Screens/Std_GameOptions/" + part);
        EXPECT_NEAR(at.x, pixel.first, 1.0f) << part;
        EXPECT_NEAR(at.y, pixel.second, 1.0f) << part;
        EXPECT_LT(at.y, panelBottom) << part << " under the top panel";
    }
}

// The three ways taken by taps alone, lists included, at the pixels the input files use at
// 1280 x 720 (list lines 0.26 apart, the first at y 475): each ends in the launch with its choices.
TEST_F(OptionsScreenFlowTest, TapsAtTheInputFilesPixelsChooseEachMatch) {
    struct Pixel {
        float m_X;
        float m_Y;
    };
    struct Case {
        const char* m_Name;
        std::vector<Pixel> m_Taps;
        EModes m_Mode;
        const char* m_Venue;
        EGameTypes m_GameType;
        Options m_Read;  // first to -1: the options screen is not on the way
    };
    const Pixel play{640, 126};
    const Case cases[] = {
        {"simple practice: Practice, 8-ball", {{460, 324}, {640, 475}}, EModes::eSimplePractice, "PreGarageBig",
         EGameTypes::e8Ball, {-1, false, false, false, false, -1}},
        {"practice: Single Player, Practice, 9-ball, the third opponent, the stadium, lag, first to 3",
         {{460, 450}, {640, 252}, {640, 382}, {640, 288}, {640, 382}, {856, 360}, {568, 475}, {568, 475}, play},
         EModes::eSinglePlayerPractice, "PreStadium_One", EGameTypes::e9Ball, {3, false, true, false, false, 0}},
        // The options screen shows the choices the practice left (kept in the profile).
        {"hand to hand: Two Players, Hand to Hand, 8-ball, the garage, a 15 s shot clock",
         {{820, 450}, {640, 468}, {640, 475}, {640, 475}, {1000, 475}, play},
         EModes::eMultiPlayerHandToHand, "PreGarageBig", EGameTypes::e8Ball, {3, false, true, false, false, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        RestartMenus();
        ForgetStoredOptions();
        for (std::size_t i = 0; i + 1 < c.m_Taps.size(); ++i) {
            TapAndRest(c.m_Taps[i].m_X, c.m_Taps[i].m_Y);
        }
        // The last tap starts the launch: checked before it leaves the menus.
        Tap(c.m_Taps.back().m_X, c.m_Taps.back().m_Y, 0.15);
        ASSERT_EQ(m_Controller->GetGameStateCurrent(), EStates::eGoingIntoGame_WaitingForFadeToFinish);
        EXPECT_EQ(m_Controller->m_PersistentData.m_FrontEndModeCurrent, c.m_Mode);
        EXPECT_EQ(m_Controller->m_StadiumTemplateName, c.m_Venue);
        switch (c.m_Mode) {
            case EModes::eSimplePractice: EXPECT_EQ(m_Controller->m_SimplePractice_GameType, c.m_GameType); break;
            case EModes::eSinglePlayerPractice:
                EXPECT_EQ(m_Controller->m_SinglePlayerGameType, c.m_GameType);
                EXPECT_EQ(m_Controller->m_SinglePlayerOppName, "Tomas Wren");
                EXPECT_EQ(m_Controller->m_SinglePlayerOppRank, 3);
                break;
            default: EXPECT_EQ(m_Controller->m_MultiPlayer_HandToHand_GameType, c.m_GameType); break;
        }
        EXPECT_EQ(Stored(), c.m_Read);
    }
}

}  // namespace
}  // namespace zp
