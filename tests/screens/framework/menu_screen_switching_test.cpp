// A menu screen turned on, off and paused as the front-end controller does it: the caller's
// parameter string reaches every widget collected at creation, unchanged and in hierarchy order;
// widgets on inactive objects and on the screen's own object are never driven; pauses are held per
// requester and every call reaches every widget; a screen with pictures to fetch turns its widgets
// on only once the scene's texture cache has them, and not while it is paused.
#include "screens/framework/screen_fixture.h"

#include "app/root/Engine.h"
#include "app/root/EngineServices.h"
#include "platform/render/PngImage.h"
#include "profile/textures/TextureCacheComponent.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zp::test {
namespace {

class ScreenSwitchingTest : public ScreenFixture {};

TEST_F(ScreenSwitchingTest, TurnsOnExactlyItsWidgetsWithTheCallersParameters) {
    SceneObject& root = MakeScreenRoot("Options");
    // This recorder sits on the root itself, so its log is set by hand. It writes through the
    // pointer without a check, and a null log would crash the test where it should fail.
    auto& own = root.AddComponent<RecordingScreenWidget>();
    own.m_Log = &m_Calls;
    RecordingScreenWidget& panel = AddRecorder("Panel", root);
    // One level deeper than the others, to fix the order: a parent comes before its children, and
    // those before the parent's next sibling.
    AddRecorder("PanelText", panel.GetSceneObject());
    RecordingScreenWidget& hidden = AddRecorder("Hidden", root);
    // This must happen before Open, because the screen collects its widgets while its root wakes.
    // Only the state at that moment decides whether a widget belongs to it.
    hidden.GetSceneObject().SetActive(false);
    AddRecorder("Footer", root);
    MenuButtonMesh& play = AddButton("Button01Play", root, 200.0f, 300.0f);
    MenuButtonMesh& unseen = AddButton("Button02Unseen", root, 600.0f, 300.0f);
    unseen.GetSceneObject().SetActive(false);
    MenuScreen& screen = Open(root);

    // The space after a comma and the last key with nothing behind it would easily get lost if the
    // screen took the string apart and joined it again.
    const std::string parameters = "Language=English, Mode=7,DLCTexurePrefix=";
    screen.TurnOn(true, parameters);
    // Comparing the whole log also rules out a call to Hidden or to the root's own recorder, a
    // second call to the same widget and any other order.
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"Panel on " + parameters, "PanelText on " + parameters,
                                                 "Footer on " + parameters}));
    EXPECT_FALSE(own.m_On) << "the screen's own object is never switched";
    FramesFor(0.5);
    EXPECT_FALSE(play.IsCompletelyOff());
    EXPECT_EQ(play.GetText(0), std::optional<std::string>("Button01Play"));

    // Objects switched on after the screen was made are still not its widgets.
    hidden.GetSceneObject().SetActive(true);
    unseen.GetSceneObject().SetActive(true);
    m_Calls.clear();
    screen.TurnOn(false, "");
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"Panel off ", "PanelText off ", "Footer off "}));
    // The button needs frames to go off, so its state is read only after they have run.
    FramesFor(0.5);
    EXPECT_TRUE(play.IsCompletelyOff());
    m_Calls.clear();
    // The second turn-on shows that the set of widgets is kept and not collected anew:
    // Button02Unseen is active by now and still stays off.
    screen.TurnOn(true, "Again=1");
    FramesFor(0.5);
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"Panel on Again=1", "PanelText on Again=1", "Footer on Again=1"}));
    EXPECT_FALSE(play.IsCompletelyOff());
    EXPECT_TRUE(unseen.IsCompletelyOff());
    EXPECT_TRUE(m_Warnings.empty());
}

TEST_F(ScreenSwitchingTest, PausesAreHeldPerRequesterAndEveryCallReachesEveryWidget) {
    struct Case {
        const char* m_Name;
        // The requests to make, in order, each with its requester and pause flag. The fixture's
        // member of the same name is the log of what the widgets were told.
        std::vector<std::pair<std::string, bool>> m_Calls;
        // Whether some requester still holds a pause after the last call.
        bool m_Paused;
    };
    // The rows tell a set of requesters from simpler bookkeeping. A pausing twice and resuming
    // once is free again, where a counter would still stand at 1; A resuming while B holds stays
    // paused, where a single flag would be cleared.
    const std::vector<Case> cases = {
        {"A, B, resume A", {{"A", true}, {"B", true}, {"A", false}}, true},
        {"A, resume A", {{"A", true}, {"A", false}}, false},
        {"A twice, resume A once", {{"A", true}, {"A", true}, {"A", false}}, false},
        {"A, B, resume both", {{"A", true}, {"B", true}, {"A", false}, {"B", false}}, false},
        {"resume without a pause", {{"A", false}}, false},
        {"A, resume B", {{"A", true}, {"B", false}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        m_Calls.clear();
        SceneObject& root = MakeScreenRoot(std::string("Screen ") + c.m_Name);
        RecordingScreenWidget& first = AddRecorder("First", root);
        RecordingScreenWidget& second = AddRecorder("Second", root);
        MenuButtonMesh& button = AddButton("Button01", root, 200.0f, 300.0f);
        MenuScreen& screen = Open(root);
        screen.TurnOn(true, "");
        // Drops the entries of the turn-on, so that only pauses and resumes are compared.
        m_Calls.clear();
        std::vector<std::string> expected;
        // Both recorders are expected to hear every call, even one that changes nothing, such as
        // A's second pause. The button keeps no log, so only its final state is checked.
        for (const auto& [requester, flag] : c.m_Calls) {
            screen.PauseScreen(requester, flag);
            expected.push_back("First " + std::string(flag ? "pause " : "resume ") + requester);
            expected.push_back("Second " + std::string(flag ? "pause " : "resume ") + requester);
        }
        EXPECT_EQ(m_Calls, expected);
        EXPECT_EQ(screen.IsPaused(), c.m_Paused);
        EXPECT_EQ(first.IsPaused(), c.m_Paused);
        EXPECT_EQ(second.IsPaused(), c.m_Paused);
        EXPECT_EQ(button.IsPaused(), c.m_Paused);
        // Each case puts its button at the same place, so the old screen is removed and a frame
        // run before the next is built. The references taken above must not be used after this.
        root.Destroy();
        Step();
    }
}

// The asset server as the texture cache sees it: requests kept until the test completes them.
class DownloadQueue : public EngineServices {
public:
    // Accepts every request and completes none, so the test alone decides when a download arrives,
    // in which order and whether it arrives at all.
    bool AssetServerRequestData(const std::string&, const std::string&, const std::string& serverFilename,
                                EAssetType, AssetDataCallback callback, bool, const std::string&) override {
        m_Requests.emplace_back(serverFilename, std::move(callback));
        return true;
    }
    // Entries stay after completion, so completing the same name twice would run its callback
    // twice.
    std::vector<std::pair<std::string, AssetDataCallback>> m_Requests;
};

class ScreenTexturesTest : public ScreenFixture {
protected:
    ScreenTexturesTest() {
        auto services = std::make_unique<DownloadQueue>();
        // Taken before the move, which leaves the local pointer null. The engine owns the queue
        // from then on, and this pointer is good only while the queue is installed.
        m_Downloads = services.get();
        Engine::InstallServices(std::move(services));
        m_Cache = &World().CreateObject("SceneTextureCache").AddComponent<TextureCacheComponent>();
        // It is 2 by 2 where the download is 8 by 8, so the width tells which of the two a texture
        // is.
        m_Placeholder = std::make_shared<Texture>("BannerPlaceholder", 2, 2);
    }
    ~ScreenTexturesTest() override { Engine::InstallServices(nullptr); }

    // Goes the way of Open by hand, because the pictures and the cache have to be set after the
    // screen is added and before its root wakes.
    MenuScreen& MakeScreen() {
        SceneObject& root = MakeScreenRoot("Shop");
        AddRecorder("Banner", root);
        MenuScreen& screen = root.AddComponent<MenuScreen>();
        screen.m_TexturesToLoad = {{"Banner", m_Placeholder}, {"Badge", m_Placeholder}};
        // As the scene's cache would be found on "SceneTextureCache" by the root object.
        screen.SetTextureCache(&m_Cache->GetTextureCache());
        root.SetActive(true);
        return screen;
    }
    void Complete(const std::string& name, std::optional<std::vector<std::uint8_t>> bytes) {
        for (auto& [file, callback] : m_Downloads->m_Requests) {
            if (file == name) {
                // The callback must not make a new request, because this loop is walking the
                // vector that would grow. A name that was never requested runs nothing and raises
                // no error here.
                callback("Images", file, bytes, "");
            }
        }
    }
    static std::vector<std::uint8_t> Png() {
        PngImage image;
        image.m_Width = 8;
        image.m_Height = 8;
        // The pixel count must be width times height, here 8 times 8.
        image.m_Pixels.assign(64, Color32(10, 200, 30));
        return *image.Encode();
    }
    std::vector<std::string> Requested() const {
        std::vector<std::string> names;
        for (const auto& request : m_Downloads->m_Requests) {
            names.push_back(request.first);
        }
        return names;
    }

    DownloadQueue* m_Downloads = nullptr;
    TextureCacheComponent* m_Cache = nullptr;
    std::shared_ptr<Texture> m_Placeholder;
};

TEST_F(ScreenTexturesTest, WidgetsComeOnOnlyOnceThePicturesAreInAndNotWhilePaused) {
    MenuScreen& screen = MakeScreen();
    screen.TurnOn(true, "DLCTexurePrefix=Xmas_,Language=English");
    // The prefix in the parameters goes in front of each picture's name, so Banner is asked for as
    // Xmas_Banner. Both requests are out before the first frame.
    EXPECT_EQ(Requested(), (std::vector<std::string>{"Xmas_Banner", "Xmas_Badge"}));
    EXPECT_EQ(screen.GetDLCTextureNamesLoaded(), (std::vector<std::string>{"Xmas_Banner", "Xmas_Badge"}));
    EXPECT_TRUE(screen.IsWaitingForTurnOn());
    Step();
    EXPECT_TRUE(m_Calls.empty()) << "downloads pending";

    Complete("Xmas_Banner", Png());
    // A failed delivery has to end the wait just as a picture does, or one lost file would keep
    // the widgets off for good.
    Complete("Xmas_Badge", std::nullopt);  // never delivered
    // Paused before the next frame, while both answers are already in, so nothing but the pause
    // can be holding the turn-on back.
    screen.PauseScreen("GUIController", true);
    Step();
    Step();
    EXPECT_EQ(m_Calls, std::vector<std::string>{"Banner pause GUIController"}) << "paused: not turned on";
    screen.PauseScreen("GUIController", false);
    m_Calls.clear();
    // The resume itself turns nothing on; the next frame does, with the string that was kept since
    // TurnOn.
    Step();
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"Banner on DLCTexurePrefix=Xmas_,Language=English"}));
    EXPECT_FALSE(screen.IsWaitingForTurnOn());
    ASSERT_EQ(screen.GetTexturesLoaded().size(), 2u);
    ASSERT_NE(screen.GetTexturesLoaded()[0].textureToLoadInto, nullptr);
    EXPECT_EQ(screen.GetTexturesLoaded()[0].textureToLoadInto->GetWidth(), 8) << "the download";
    EXPECT_EQ(screen.GetTexturesLoaded()[1].textureToLoadInto, m_Placeholder) << "not delivered: kept";
    Step();
    EXPECT_EQ(m_Calls.size(), 1u) << "turned on once";
}

TEST_F(ScreenTexturesTest, TurningOffWhileWaitingEndsTheWait) {
    MenuScreen& screen = MakeScreen();
    screen.TurnOn(true, "");
    EXPECT_EQ(Requested(), (std::vector<std::string>{"Banner", "Badge"}));
    // The turn-off reaches the widgets at once with its own parameters, although they were never
    // turned on.
    screen.TurnOn(false, "StartingUp=1");
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"Banner off StartingUp=1"}));
    EXPECT_FALSE(screen.IsWaitingForTurnOn());
    // Both answers arrive late, so the cancelled wait is the only thing left that keeps the
    // widgets off.
    Complete("Banner", Png());
    Complete("Badge", Png());
    Step();
    Step();
    EXPECT_EQ(m_Calls.size(), 1u) << "the ended wait turns nothing on";
}

}  // namespace
}  // namespace zp::test
