// The global settings' life cycle: the creation step in its order, the new-content counters, the
// built-in packs, the start step's mouse mode, the feature switches and the pause report.
#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "app/root/EngineServices.h"
#include "online/link/NetworkBase.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zp {
namespace {

using EMouseModes = GlobalsGameServices::EMouseModes;

// Records what the global settings ask of the later subsystems' services.
class SpyGlobalsServices : public GlobalsGameServices {
public:
    // Each override of the spy writes one line of text into m_Calls, so a test can compare the
    // whole sequence of requests with a list of strings.
    void InitTextureCache(const std::string& cacheId, const std::string& gameName,
                          const std::vector<std::string>& dirs,
                          const std::vector<std::string>& textures) override {
        // The two lists are logged by their sizes, not their contents: one directory and three
        // textures give "InitTextureCache(g,pool,1,3)".
        m_Calls.push_back("InitTextureCache(" + cacheId + "," + gameName + "," + std::to_string(dirs.size()) +
                          "," + std::to_string(textures.size()) + ")");
    }
    void SetDataCacheGameName(const std::string& gameName) override {
        m_Calls.push_back("SetDataCacheGameName(" + gameName + ")");
    }
    void LoadSFXAudioClips(const std::vector<AudioClipInfo>& clips) override {
        m_Calls.push_back("LoadSFXAudioClips(" + std::to_string(clips.size()) + ")");
    }
    // The count goes into the call log, while the placement arguments are kept in fields so that a
    // test can compare them as values instead of as printed floats.
    bool InitCameraAnimations(const std::vector<AnimationInfo>& animations, const Vector3& centre,
                              bool rotate180, const Vector3& scale) override {
        m_Calls.push_back("InitCameraAnimations(" + std::to_string(animations.size()) + ")");
        m_CameraCentre = centre;
        m_CameraRotate180 = rotate180;
        m_CameraScale = scale;
        return true;
    }
    void DefineGameProfileKeys() override { m_Calls.push_back("DefineGameProfileKeys"); }
    // The result is the first-run flag that the creation step hands on to InitWallet, so
    // m_FirstRun must be set before Create() to have an effect.
    bool InitPersistentData() override {
        m_Calls.push_back("InitPersistentData");
        return m_FirstRun;
    }
    // The flag is written as "first" or "again", followed by the four starting amounts in
    // parameter order: coins, tickets, chalk boosts, golden chalks.
    void InitWallet(bool firstRun, int coins, int tickets, int chalkBoosts, int goldenChalks) override {
        m_Calls.push_back("InitWallet(" + std::string(firstRun ? "first" : "again") + "," +
                          std::to_string(coins) + "," + std::to_string(tickets) + "," +
                          std::to_string(chalkBoosts) + "," + std::to_string(goldenChalks) + ")");
    }
    // Returning null means the creation step has to get through with no help system; the log still
    // shows the controller name and the number of colours it was asked with.
    std::shared_ptr<HelpSystemPool> MakeHelpSystem(const std::string& controller,
                                                   const std::vector<Color>& colours) override {
        m_Calls.push_back("MakeHelpSystem(" + controller + "," + std::to_string(colours.size()) + ")");
        return nullptr;
    }

    EMouseModes GetMouseMode() override { return m_MouseMode; }
    // The mode is stored as well as logged, so a later GetMouseMode() sees it. The log holds the
    // enum's number, which ties the expected strings to the order of EMouseModes.
    void SetMouseMode(EMouseModes mode) override {
        m_MouseMode = mode;
        m_Calls.push_back("SetMouseMode(" + std::to_string(static_cast<int>(mode)) + ")");
    }
    // A value that was not put into m_Bools comes back as nullopt, which differs from a stored
    // false. The key is thread and name joined by a slash, for example "Global/MouseMode".
    std::optional<bool> GetProfileBool(std::string_view thread, std::string_view name) override {
        const auto it = m_Bools.find(std::string(thread) + "/" + std::string(name));
        return it == m_Bools.end() ? std::nullopt : std::optional<bool>(it->second);
    }
    // The request is logged but not written to m_Bools, so a test's stored values stay as it set
    // them. The last word tells whether the caller allowed a new entry ("create") or just a change
    // to one already there ("existing").
    bool SetProfileBool(std::string_view thread, std::string_view name, bool value,
                        bool allowCreation) override {
        m_Calls.push_back("SetProfileBool(" + std::string(thread) + "/" + std::string(name) + "," +
                          (value ? "true" : "false") + "," + (allowCreation ? "create" : "existing") + ")");
        return true;
    }

    std::vector<std::string> m_Calls;
    bool m_FirstRun = true;
    EMouseModes m_MouseMode = EMouseModes::eInActive;
    std::map<std::string, bool> m_Bools;
    // The starting values of the centre and the rotation flag differ from what the creation step
    // passes, so the checks on them fail if InitCameraAnimations is not called.
    Vector3 m_CameraCentre{9.0f, 9.0f, 9.0f};
    bool m_CameraRotate180 = true;
    Vector3 m_CameraScale;
};

// Gives each test a fresh World and a spy behind GlobalsGame. Both classes keep static state, so
// it is reset before and after a test to keep one test's features, packs and counters out of the
// next.
class GlobalsLifeCycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetClassState();
        GlobalsGame::ResetClassState();
        auto spy = std::make_unique<SpyGlobalsServices>();
        // The plain pointer has to be taken before the move. Ownership then lies with GlobalsGame,
        // and m_Spy may be used until TearDown replaces the services.
        m_Spy = spy.get();
        GlobalsGame::InstallServices(std::move(spy));
        m_World = std::make_unique<World>();
    }
    void TearDown() override {
        // The world goes first, so its components are destroyed while the spy is still installed;
        // removing the services earlier would leave them without any during their own teardown.
        m_World.reset();
        GlobalsGame::InstallServices(nullptr);
        GlobalsGame::ResetClassState();
        Engine::InstallServices(nullptr);
        Engine::ResetClassState();
    }

    // Makes the controllers object with its scene data, then lets it wake (the creation step).
    GlobalsGame& Create(bool withSceneData = true) {
        SceneObject& object = m_World->CreateObject("GameControllers");
        // The object is made inactive before the component is added. On an active object the
        // component would wake inside AddComponent, before the scene data below has been filled
        // in.
        object.SetActive(false);
        GlobalsGame& globals = object.AddComponent<GlobalsGame>();
        if (withSceneData) {
            // The list sizes are chosen to be recognisable in the call log: two clips, one
            // directory, three textures, one animation and two colours.
            globals.m_GameSpecificAudioClips = {{"Pot", "pot.wav", {}, 1.0f}, {"Cue", "cue.wav", {}, 0.8f}};
            globals.m_TextureCachePreloadResourceDirs = {"Textures/FE"};
            globals.m_TextureCachePreloadTextures = {"Badge_GameType_8Ball", "Badge_GameType_9Ball", "Chalk"};
            globals.m_CameraAnimationInfos = {{"Intro1", "intro1.anim"}};
            globals.m_HelpSystemAnimatorController = "HelpSpotlight";
            globals.m_HelpSystemColourTable = {Color(1.0f, 1.0f, 1.0f, 1.0f), Color(1.0f, 0.0f, 0.0f, 1.0f)};
            // Twelve fields: a number, the pack name at index 1, nine fillers, and the version at
            // index 11. Name and version together give the pack name "Starter-1".
            globals.m_ChallPacksListLocal = "1,Starter,a,b,c,d,e,f,g,h,i,-1\n";
            globals.m_ChallPacksDataLocal = {"8Ball,\n// comment\n1,2,3\n"};
        }
        // Activation wakes the component, so the whole creation step has run by the time the
        // reference is returned. Whatever it depends on, such as the features or m_FirstRun, must
        // be set before Create() is called.
        object.SetActive(true);
        return globals;
    }

    // Not owned; GlobalsGame holds the spy.
    SpyGlobalsServices* m_Spy = nullptr;
    std::unique_ptr<World> m_World;
};

// Compares the complete call list, so an extra, missing or swapped request fails the test, not
// just a wrong argument.
TEST_F(GlobalsLifeCycleTest, CreationStepRunsInOrder) {
    GlobalsGame::SetActiveFeaturesFromVersionNumber();
    m_Spy->m_FirstRun = false;
    GlobalsGame& globals = Create();
    EXPECT_EQ(GlobalsGame::GetInstance(), &globals);
    // The profile keys are defined before the persistent data is initialised, and the wallet comes
    // after that because it needs the first-run result. "again" reflects the false set above, and
    // the wallet is offered two chalk boosts and nothing else.
    const std::vector<std::string> expected = {
        "InitTextureCache(g,pool,1,3)", "SetDataCacheGameName(pool)",      "LoadSFXAudioClips(2)",
        "InitCameraAnimations(1)",      "DefineGameProfileKeys",           "InitPersistentData",
        "InitWallet(again,0,0,2,0)",    "MakeHelpSystem(HelpSpotlight,2)",
    };
    EXPECT_EQ(m_Spy->m_Calls, expected);
    EXPECT_EQ(m_Spy->m_CameraCentre, Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(m_Spy->m_CameraRotate180);
    EXPECT_EQ(m_Spy->m_CameraScale, Vector3(1.0f, 1.0f, 1.0f));
    // The object survives scene loads.
    EXPECT_EQ(&globals.GetSceneObject().GetScene(), &m_World->GetPersistentScene());
    EXPECT_FALSE(globals.GetApplicationPausedFlag());
}

// The spy's default is a first run, so the flag returned by InitPersistentData must show up as
// "first". The amounts are the same as on a later run; it is the flag that tells the wallet the
// difference.
TEST_F(GlobalsLifeCycleTest, FirstRunReachesTheWallet) {
    Create();
    EXPECT_NE(std::find(m_Spy->m_Calls.begin(), m_Spy->m_Calls.end(), "InitWallet(first,0,0,2,0)"),
              m_Spy->m_Calls.end());
}

// The features are switched on before Create(), because the creation step decides from them which
// counters to make.
TEST_F(GlobalsLifeCycleTest, NewContentCountersFollowTheFeatures) {
    GlobalsGame::SetActiveFeaturesFromVersionNumber();
    Create();
    // These are assertions rather than expectations because the counters are dereferenced below.
    ASSERT_TRUE(GlobalsGame::ms_ButtonDotSystem_OnlineComps_Server);
    ASSERT_TRUE(GlobalsGame::ms_ButtonDotSystem_Chall_Local);
    ASSERT_TRUE(GlobalsGame::ms_ButtonDotSystem_Chall_Server);
    ASSERT_TRUE(GlobalsGame::ms_ButtonDotSystem_Achievements);
    EXPECT_EQ(GlobalsGame::ms_ButtonDotSystem_Chall_Local->GetDotCountType(),
              ButtonDotSystem::EDotCountTypes::eChallengesLocalUnseen);
    // The counter for built-in packs works on the same list text that the creation step loaded
    // from the scene data.
    EXPECT_EQ(GlobalsGame::ms_ButtonDotSystem_Chall_Local->GetChallPackListLocal(),
              GlobalsGame::ms_ChallPacksListLocal);
    for (ButtonDotSystem* counter : {GlobalsGame::ms_ButtonDotSystem_OnlineComps_Server.get(),
                                     GlobalsGame::ms_ButtonDotSystem_Chall_Server.get(),
                                     GlobalsGame::ms_ButtonDotSystem_Achievements.get()}) {
        // A new counter starts dirty, meaning its number still has to be worked out. The second
        // check after the failed attempt matters: -1 leaves it dirty, so the count is tried again
        // once the data has arrived.
        EXPECT_TRUE(counter->isDirty());
        // No downloads, server date or trophies yet: no badge rather than a made-up number.
        EXPECT_EQ(counter->DotCountTryGet(), -1);
        EXPECT_TRUE(counter->isDirty());
    }
    // The built-in packs always have their data.
    EXPECT_TRUE(GlobalsGame::ms_ButtonDotSystem_Chall_Local->isDirty());
    // A successful count clears the dirty flag, in contrast to the three counters above. Just the
    // sign is checked, as this test is about whether a count is available, not about its size.
    EXPECT_GE(GlobalsGame::ms_ButtonDotSystem_Chall_Local->DotCountTryGet(), 0);
    EXPECT_FALSE(GlobalsGame::ms_ButtonDotSystem_Chall_Local->isDirty());
}

// SetActiveFeaturesFromVersionNumber is left out on purpose here, so the features keep their
// values from the reset in SetUp. The competition counter does not depend on them.
TEST_F(GlobalsLifeCycleTest, WithChallengesAndTrophiesOffOnlyTheCompetitionCounterIsMade) {
    Create();
    EXPECT_TRUE(GlobalsGame::ms_ButtonDotSystem_OnlineComps_Server);
    EXPECT_FALSE(GlobalsGame::ms_ButtonDotSystem_Chall_Local);
    EXPECT_FALSE(GlobalsGame::ms_ButtonDotSystem_Chall_Server);
    EXPECT_FALSE(GlobalsGame::ms_ButtonDotSystem_Achievements);
}

TEST_F(GlobalsLifeCycleTest, FeatureSwitchesAndMenuNames) {
    GlobalsGame::SetActiveFeaturesFromVersionNumber();
    // The loop reads copies of the switches, so a failure does not say which one was off; the
    // order of the list is no help in the message either.
    for (bool feature :
         {Engine::ms_MainPanelActiveOnMainMenu, Engine::ms_AchivementsActive, Engine::ms_ShopActive,
          Engine::ms_TicketsActive, Engine::ms_CoinsActive, Engine::ms_ChallengesActive,
          Engine::ms_SinglePlayerActive, Engine::ms_NameBuilderActive}) {
        EXPECT_TRUE(feature);
    }
    // The field and its getter are checked separately, so they cannot drift apart unnoticed.
    EXPECT_TRUE(GlobalsGame::ms_ChalkBoostsActive);
    EXPECT_TRUE(GlobalsGame::GetChalkBoostsActive());
    EXPECT_EQ(GlobalsGame::ms_ScreenName_MainMenu, "MainMenu");
    EXPECT_EQ(GlobalsGame::ms_ScreenName_Online_MainMenu, "Online_MainMenu");
}

// The packs come from the scene data filled in by Create(), so this covers the path from the
// component's fields to the static pack records.
TEST_F(GlobalsLifeCycleTest, BuiltInPacksAreLoadedLineByLine) {
    Create();
    ASSERT_EQ(GlobalsGame::ms_ChallPacksLocal.size(), 1u);
    EXPECT_EQ(GlobalsGame::ms_ChallPacksListLocal, "1,Starter,a,b,c,d,e,f,g,h,i,-1\n");
    EXPECT_EQ(GlobalsGame::ms_ChallPacksLocal[0].m_ChallPackName, "Starter-1");
    // The info is the list line without its line break, while ms_ChallPacksListLocal keeps the
    // text exactly as given.
    EXPECT_EQ(GlobalsGame::ms_ChallPacksLocal[0].m_ChallPackInfo, "1,Starter,a,b,c,d,e,f,g,h,i,-1");
    // The data lines are joined into one comma-separated line. The comment line is dropped, and
    // "8Ball," already ends in a comma, so no second one is put before "1,2,3".
    EXPECT_EQ(GlobalsGame::ms_ChallPacksLocal[0].m_ChallPackData, "8Ball,1,2,3");
}

// Loading is a static operation that needs neither a world nor services, so this test runs without
// the fixture and has to reset the class state itself at the end.
TEST(GlobalsBuiltInPacksTest, ListLinesAndDataCorrespond) {
    // Blank lines and "\r\n" endings must not shift the pairing: the list starts with an empty
    // line, yet "First" still receives data entry 0 and "Second" entry 1. Inside an entry, the
    // break in "a\r\nb" becomes a comma.
    GlobalsGame::ChallPacksDataLocal_Load(
        "\r\n5,First,x,x,x,x,x,x,x,x,x,2\r\n6,Second,x,x,x,x,x,x,x,x,x,-1\r\n\r\n", {"a\r\nb", "c"});
    ASSERT_EQ(GlobalsGame::ms_ChallPacksLocal.size(), 2u);
    EXPECT_EQ(GlobalsGame::ms_ChallPacksLocal[0].m_ChallPackName, "First2");
    EXPECT_EQ(GlobalsGame::ms_ChallPacksLocal[0].m_ChallPackData, "a,b");
    EXPECT_EQ(GlobalsGame::ms_ChallPacksLocal[1].m_ChallPackName, "Second-1");
    EXPECT_EQ(GlobalsGame::ms_ChallPacksLocal[1].m_ChallPackData, "c");

    // A short line and a line without data are kept, not read past their ends.
    GlobalsGame::ChallPacksDataLocal_Load("7\n8,Short", {"only one"});
    ASSERT_EQ(GlobalsGame::ms_ChallPacksLocal.size(), 2u);
    EXPECT_EQ(GlobalsGame::ms_ChallPacksLocal[0].m_ChallPackName, "");
    EXPECT_EQ(GlobalsGame::ms_ChallPacksLocal[1].m_ChallPackName, "Short");
    EXPECT_EQ(GlobalsGame::ms_ChallPacksLocal[1].m_ChallPackData, "");

    // A list of nothing but white space gives no packs. Two were loaded just before, so the empty
    // result also shows that a load replaces the old records instead of adding to them.
    GlobalsGame::ChallPacksDataLocal_Load("  \n ", {});
    EXPECT_TRUE(GlobalsGame::ms_ChallPacksLocal.empty());
    GlobalsGame::ResetClassState();
}

// --- Start step: the stored mouse mode ---

TEST_F(GlobalsLifeCycleTest, StartStepAppliesTheStoredMouseMode) {
    // Each row gives the mode the device reports, the two stored profile values (nullopt for no
    // entry) and the exact calls expected. A stored true stands for the track pad mode, as the
    // fourth row shows by storing true for such a device.
    const struct {
        EMouseModes m_Device;
        std::optional<bool> m_ModeSet;
        std::optional<bool> m_Mode;
        std::vector<std::string> m_Calls;
    } cases[] = {
        // No mouse: the stored choice is ignored.
        {EMouseModes::eInActive, true, true, {}},
        {EMouseModes::eNormal, true, true, {"SetMouseMode(2)"}},
        {EMouseModes::eTrackPadWithTap, true, false, {"SetMouseMode(1)"}},
        // No stored choice: the device's mode is remembered, without making it a choice.
        {EMouseModes::eTrackPadWithTap, false, false, {"SetProfileBool(Global/MouseMode,true,existing)"}},
        {EMouseModes::eNormal,
         std::nullopt,
         std::nullopt,
         {"SetProfileBool(Global/MouseMode,false,existing)"}},
    };
    // The start step runs once for a component, so every row needs a new world with a new
    // component.
    for (const auto& c : cases) {
        m_World = std::make_unique<World>();
        Create(false);
        // Create() has already logged the requests of the creation step; they are cleared so that
        // what remains comes from the start step.
        m_Spy->m_Calls.clear();
        // The device mode and stored values can be set this late because the start step does not
        // read them until the first update.
        m_Spy->m_MouseMode = c.m_Device;
        m_Spy->m_Bools.clear();
        // An absent value is left out of the map instead of being stored as false, so the start
        // step really meets a profile without that entry.
        if (c.m_ModeSet) {
            m_Spy->m_Bools["Global/MouseModeSet"] = *c.m_ModeSet;
        }
        if (c.m_Mode) {
            m_Spy->m_Bools["Global/MouseMode"] = *c.m_Mode;
        }
        m_World->RunUpdate();  // the start step runs before the first update
        EXPECT_EQ(m_Spy->m_Calls, c.m_Calls) << static_cast<int>(c.m_Device);
        // A second update must leave the log unchanged: a repeated start step would append its
        // call again.
        m_World->RunUpdate();
        EXPECT_EQ(m_Spy->m_Calls, c.m_Calls) << "the start step runs once";
    }
}

// --- The pause report ---

// A link that records the control messages it is given.
class RecordingLink : public NetworkBase {
public:
    // Keeps every message in order and reports success, so a sender has no reason to try again
    // because of a failed send.
    bool SendControlMessageToServer(const std::vector<std::string>& asMessage) override {
        m_Sent.push_back(asMessage);
        return true;
    }
    EConnectedStates IsConnectedToServer() const override { return m_State; }
    bool IsConnectionInvalid() const override { return m_Invalid; }

    // Tests change these two fields between frames to move the link through its states; a new link
    // starts out disconnected.
    EConnectedStates m_State = EConnectedStates::eNotConnected;
    bool m_Invalid = false;
    std::vector<std::vector<std::string>> m_Sent;
};

// The root object's link operations, passed straight to the link as the program's services do.
class LinkServices : public EngineServices {
public:
    ELinkState GetLinkState(NetworkBase& link) override {
        // The cast goes through int, so it relies on both enums giving the same number to the same
        // state. Reordering one of them alone would silently map states wrongly.
        return static_cast<ELinkState>(static_cast<int>(link.IsConnectedToServer()));
    }
    bool IsLinkConnectionInvalid(NetworkBase& link) override { return link.IsConnectionInvalid(); }
    void SendControlMessageToServer(NetworkBase& link, const std::vector<std::string>& fields) override {
        link.SendControlMessageToServer(fields);
    }
};

// Adds a link that can be steered and a component that has been through its creation step. The
// link is not attached to Engine here, so each test decides whether there is a network service.
class GlobalsPauseReportTest : public GlobalsLifeCycleTest {
protected:
    void SetUp() override {
        // The base step comes first because it resets Engine's class state; the link services are
        // installed on top of that, and before the component is made.
        GlobalsLifeCycleTest::SetUp();
        Engine::InstallServices(std::make_unique<LinkServices>());
        m_Globals = &Create(false);
    }
    void TearDown() override {
        // Engine holds a plain pointer to m_Link, a member of this fixture, so it must be cleared
        // before the fixture is destroyed. The chain server is released as well before the base
        // class takes down the world and the services.
        Engine::ms_NetworkBase = nullptr;
        Engine::ms_NetworkZanthChainServerActive.reset();
        GlobalsLifeCycleTest::TearDown();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Calls the component's Tick directly rather than through the world's update, with a
            // fixed step of a sixtieth of a second. Thirty frames therefore stand for half a
            // second.
            m_Globals->Tick(1.0f / 60.0f);
        }
    }
    void Pause(bool paused) { m_World->SendApplicationPause(paused); }

    // The second field carries the paused state; the first and third are the same in both
    // messages.
    const std::vector<std::string> m_Paused = {"PeerWentIntoBackground", "True", "False"};
    const std::vector<std::string> m_Resumed = {"PeerWentIntoBackground", "False", "False"};
    GlobalsGame* m_Globals = nullptr;
    RecordingLink m_Link;
};

// Pausing must still set the flag when there is nobody to tell. m_Link is not handed to Engine in
// this test, so its empty list shows that nothing reached it by another way.
TEST_F(GlobalsPauseReportTest, NothingWithoutANetworkService) {
    Pause(true);
    Frames(5);
    EXPECT_TRUE(m_Globals->GetApplicationPausedFlag());
    EXPECT_TRUE(m_Link.m_Sent.empty());
}

// The pause is remembered while there is no usable link and is sent when one appears. A half-built
// connection does not count: ten frames in the partial state send nothing.
TEST_F(GlobalsPauseReportTest, PauseWhileDisconnectedIsReportedOnceAfterConnecting) {
    Engine::ms_NetworkBase = &m_Link;
    Pause(true);
    Frames(10);
    m_Link.m_State = NetworkBase::EConnectedStates::ePartiallyConnected_EstablishingEncrytedLink;
    Frames(10);
    EXPECT_TRUE(m_Link.m_Sent.empty());

    m_Link.m_State = NetworkBase::EConnectedStates::eFullyConnectedWithEncryption;
    // Thirty frames with the same state give one message, so a report is sent on a difference and
    // not on every frame.
    Frames(30);
    ASSERT_EQ(m_Link.m_Sent.size(), 1u);
    EXPECT_EQ(m_Link.m_Sent[0], m_Paused);

    // The resume is one more report.
    Pause(false);
    Frames(30);
    ASSERT_EQ(m_Link.m_Sent.size(), 2u);
    EXPECT_EQ(m_Link.m_Sent[1], m_Resumed);
}

// What counts is the state at the time of connecting, not the changes before it. By then the
// program is running again, which is no news for the server, so neither the pause nor the resume
// is sent late.
TEST_F(GlobalsPauseReportTest, PauseAndResumeWhileDisconnectedSendNothing) {
    Engine::ms_NetworkBase = &m_Link;
    Pause(true);
    Frames(3);
    Pause(false);
    Frames(3);
    m_Link.m_State = NetworkBase::EConnectedStates::eFullyConnectedWithEncryption;
    Frames(30);
    EXPECT_TRUE(m_Link.m_Sent.empty());
}

// Full encryption alone is not enough, since the link can be marked invalid at the same time. The
// pause is held back meanwhile and goes out after the mark is removed, with no new pause event
// needed.
TEST_F(GlobalsPauseReportTest, InvalidConnectionWaitsUntilItIsValid) {
    Engine::ms_NetworkBase = &m_Link;
    m_Link.m_State = NetworkBase::EConnectedStates::eFullyConnectedWithEncryption;
    m_Link.m_Invalid = true;
    Pause(true);
    Frames(5);
    EXPECT_TRUE(m_Link.m_Sent.empty());
    m_Link.m_Invalid = false;
    Frames(5);
    EXPECT_EQ(m_Link.m_Sent.size(), 1u);
}

// A report belongs to the link it was sent on. When the active link changes, the new server has
// not heard the state, so it is sent there although the state itself did not change.
TEST_F(GlobalsPauseReportTest, MovingToAChainServerReportsTheStateThereAgain) {
    Engine::ms_NetworkBase = &m_Link;
    m_Link.m_State = NetworkBase::EConnectedStates::eFullyConnectedWithEncryption;
    Pause(true);
    Frames(3);
    ASSERT_EQ(m_Link.m_Sent.size(), 1u);

    auto chainLink = std::make_shared<RecordingLink>();
    chainLink->m_State = NetworkBase::EConnectedStates::eFullyConnectedWithEncryption;
    // Setting the active chain server redirects the reports while ms_NetworkBase still points to
    // m_Link; that is why m_Link stays at one message below.
    Engine::ms_NetworkZanthChainServerActive =
        std::make_shared<Engine::ChainServerInfo>(chainLink, "10.0.0.9", 14243);
    Frames(10);
    EXPECT_EQ(m_Link.m_Sent.size(), 1u);
    ASSERT_EQ(chainLink->m_Sent.size(), 1u);
    EXPECT_EQ(chainLink->m_Sent[0], m_Paused);

    // And back to the game server.
    Engine::ms_NetworkZanthChainServerActive.reset();
    Frames(10);
    // The game server was told of the pause earlier, but switching back counts as a change of link
    // too, so it gets the same message a second time.
    ASSERT_EQ(m_Link.m_Sent.size(), 2u);
    EXPECT_EQ(m_Link.m_Sent[1], m_Paused);
}

}  // namespace
}  // namespace zp
