// The venue loader: the match's table and ball objects as numbers, the venue's colours and camera
// box, the ambience per venue, objects hidden for the match and in the plan view, a venue already
// in the scene, the shadow pool, loads that fail cleanly with nothing left behind, and editor data
// whose numbers have no float value.
#include "app/root/Engine.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Transform.h"
#include "presentation/audio/AmbienceController_Stadium.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "presentation/balls/BallShadow.h"
#include "presentation/camera/CameraController.h"
#include "presentation/venue/VenueCatalogue.h"
#include "presentation/venue_fixture.h"

#include "presentation/audio/AmbienceController_Stadium.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/store/PersistentDataGame.h"

#include <cmath>
#include <fstream>

namespace zp::test {
namespace {

// Adds to the venue fixture a way to ask whether an object is drawn, and temporary content folders
// in which files can be left out or replaced.
class VenueLoaderTest : public VenueFixture {
protected:
    // The path starts below the stadium object, so it begins with the venue's template name. A
    // wrong path fails the test, but an object without a renderer just reads as off.
    bool RendererOn(const std::string& path) {
        Transform* found = m_Stadium->GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        MeshRenderer* renderer =
            found != nullptr ? found->GetSceneObject().GetComponent<MeshRenderer>() : nullptr;
        return renderer != nullptr && renderer->IsEnabled();
    }

    // A content folder of our own: venues.json and the named bundles copied from the shipped one.
    std::filesystem::path MakeContentFolder(const std::vector<std::string>& bundles,
                                            bool withEditorData = true) {
        // The folder carries the running test's name, so different tests do not share one.
        // Clearing it first removes what an interrupted run, or an earlier call in the same test,
        // left there.
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() /
            ("zp_venue_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "bundles");
        // Leaving out venues.json gives a folder with bundles but no venue records.
        if (withEditorData) {
            std::filesystem::copy_file(ShippedVenueFolder() / "venues.json", folder / "venues.json");
        }
        for (const std::string& bundle : bundles) {
            std::filesystem::copy_file(VenueCatalogue::BundlePath(ShippedVenueFolder(), bundle),
                                       VenueCatalogue::BundlePath(folder, bundle));
        }
        // Remembered for TearDown. A test that calls this repeatedly stores the same path more
        // than once, which does no harm, because remove_all accepts a path that is already gone.
        m_Folders.push_back(folder);
        return folder;
    }
    // Removes the test's folders before the base fixture takes down its own parts.
    void TearDown() override {
        for (const auto& folder : m_Folders) {
            std::filesystem::remove_all(folder);
        }
        VenueFixture::TearDown();
    }

    std::vector<std::filesystem::path> m_Folders;
};

TEST_F(VenueLoaderTest, CreatesTheMatchTableAndTheBallObjects) {
    LoadVenue();
    const Table* table = m_Stadium->GetTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->centrePositionInFeetTH(), Vector3(0.0f, 2.626f, 0.0f));
    EXPECT_EQ(table->centrePositionInFeetBH(), Vector3(0.0f, 2.626f + 0.09375f, 0.0f));
    EXPECT_EQ(table->widthInFeet(), 4.5f);
    EXPECT_EQ(table->lengthInFeet(), 9.0f);

    const std::vector<Ball*> balls = m_Stadium->GetPoolBallSceneObjects();
    // Asserted because the loop below uses the ball count to index the list of sixteen names.
    ASSERT_EQ(balls.size(), 16u);
    const char* names[] = {"OneBall",      "TwoBall",      "ThreeBall",   "FourBall",
                           "FiveBall",     "SixBall",      "SevenBall",   "EightBall",
                           "NineBall",     "TenBall",      "ElevenBall",  "TwelveBall",
                           "ThirteenBall", "FourteenBall", "FifteenBall", "CueBall"};
    // The order matters as well as the names: the numbered balls come first, so ball n is at index
    // n - 1, and the cue ball is last at index 15.
    for (std::size_t i = 0; i < balls.size(); ++i) {
        EXPECT_EQ(balls[i]->GetName(), names[i]);
        // Off until the match turns them on.
        EXPECT_FALSE(balls[i]->IsRendererOn());
        EXPECT_FALSE(balls[i]->IsTouchSphereOn());
        EXPECT_EQ(balls[i]->GetCubemapName(), "cube:Germany");
    }
}

TEST_F(VenueLoaderTest, AnswersWithTheVenueColoursAndCameraBox) {
    LoadVenue("PreChina");
    EXPECT_EQ(m_Stadium->GetStadiumTemplateName(), "PreChina");
    const Color popup = m_Stadium->GetPopupBGColour();
    EXPECT_FLOAT_EQ(popup.r, 0.30f);
    EXPECT_FLOAT_EQ(popup.g, 0.05f);
    EXPECT_FLOAT_EQ(popup.b, 0.05f);
    EXPECT_FLOAT_EQ(popup.a, 0.94f);
    Vector3 low;
    Vector3 high;
    // The two corners are filled in only when the call succeeds, so its result is checked before
    // they are read.
    ASSERT_TRUE(m_Stadium->GetCameraConstraints(low, high));
    EXPECT_EQ(low, Vector3(-9.0f, 2.8f, -12.0f));
    EXPECT_EQ(high, Vector3(9.0f, 14.0f, 12.0f));
}

// Creates the controllers by name alone, without loading the venues, so a name with no bundle can
// be tried too.
TEST_F(VenueLoaderTest, ChoosesTheAmbienceOfEachVenue) {
    struct Row {
        const char* venue;
        const char* ambienceClass;
        const char* loop;
    };
    // The last row is a name that no venue has, and it falls back to the stadium's ambience.
    // "PreGarageBigDay" begins with "PreGarageBig", and the two share a loop, so the class name is
    // what shows that they are told apart.
    const Row rows[] = {
        {"PrePenthouse", "AmbienceController_Penthouse", "PenthouseAmbient"},
        {"PreChina", "AmbienceController_China", "China_Idle"},
        {"PreGarageBig", "AmbienceController_Garage", "Garage_Idle"},
        {"PreGarageBigDay", "AmbienceController_GarageDay", "Garage_Idle"},
        {"PreGermany", "AmbienceController_Germany", "BarBackgroundAmbience"},
        {"PrePoolClub", "AmbienceController_PoolClub", "PoolClub_Idle"},
        {"PrePoolHall", "AmbienceController_PoolHall", "BarAmbience"},
        {"PreGamesRoom", "AmbienceController_GamesRoom", "GamesRoomAmbience"},
        {"PreStadium_One", "AmbienceController_Stadium", "Crowd_Idle"},
        {"PreSomewhereElse", "AmbienceController_Stadium", "Crowd_Idle"},
    };
    for (const Row& row : rows) {
        const auto ambience = m_Stadium->CreateAmbienceController(row.venue);
        EXPECT_EQ(ambience->GetAmbienceClassName(), row.ambienceClass) << row.venue;
        EXPECT_EQ(ambience->GetAmbienceLoopName(), row.loop) << row.venue;
        EXPECT_EQ(ambience->GetVolumeModifier(), 1.0f);
        // The list of calls must not be empty before front() is used.
        ASSERT_FALSE(ambience->GetCalls().empty());
        EXPECT_EQ(ambience->GetCalls().front(), "OnceOnlyInitialisation");
    }
}

// Loads and releases the venues one after another against a single sound object. Sounds must be
// registered while the venue is loaded, and its loop must be gone after the release.
TEST_F(VenueLoaderTest, RegistersEachVenuesSoundsAndReleasesThemWithTheVenue) {
    MusicAnd2DSFX& sfx = GetWorld().CreateObject("MusicAnd2DSFX").AddComponent<MusicAnd2DSFX>();
    sfx.OnceOnlyIntialisation();
    // Set before the first venue is loaded, so that there is a sound object for the venues to
    // register with.
    Engine::ms_MusicAnd2DSFX = &sfx;
    struct Row {
        const char* m_Venue;
        const char* m_Loop;
        const char* m_SpotEffect;
    };
    // Each row gives a loop and one spot effect as samples of that venue's sounds, not its full
    // list.
    const Row rows[] = {
        {"PrePenthouse", "PenthouseAmbient", "Helicopter"},
        {"PreChina", "China_Idle", "WindChime"},
        {"PreGarageBig", "Garage_Idle", "OwlHoot"},
        {"PreGarageBigDay", "Garage_Idle", "SocketRachet"},
        {"PreGermany", "BarBackgroundAmbience", "CoffeeFroth"},
        {"PrePoolClub", "PoolClub_Idle", "CarHorn"},
        {"PrePoolHall", "BarAmbience", "PoliceSiren"},
        {"PreGamesRoom", "GamesRoomAmbience", "SeaGulls"},
        {"PreStadium_One", "Crowd_BetweenFrames", "Crowd_Applause_Large"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_Venue);
        LoadVenue(row.m_Venue);
        EXPECT_TRUE(sfx.IsSFXRegistered(row.m_Loop));
        EXPECT_TRUE(sfx.IsSFXRegistered(row.m_SpotEffect));
        // Compares two truth values: the cast must succeed for the stadium and must fail for the
        // other venues.
        EXPECT_EQ(dynamic_cast<AmbienceController_Stadium*>(m_Stadium->GetAmbienceController()) != nullptr,
                  std::string(row.m_Venue) == "PreStadium_One");
        // Releasing inside the loop keeps the rows apart. The two garage venues share
        // "Garage_Idle", so the second has to register it anew.
        m_Stadium->Release();
        EXPECT_FALSE(sfx.IsSFXRegistered(row.m_Loop));
    }
    // The sound object belongs to this test's world, so the static pointer must not keep it for
    // the next test.
    Engine::ms_MusicAnd2DSFX = nullptr;
}

// Stores a volume of 35 and expects a fraction of 0.35, so the setting is held on a scale of 0 to
// 100.
TEST_F(VenueLoaderTest, AmbienceMasterVolumeIsTheStoredMusicSetting) {
    MemoryPrefStore prefs;
    Engine::ms_PersistentDataContainer = std::make_shared<PersistentDataContainer>(prefs);
    // The keys are defined before the value is stored, and the result of SetInt is asserted, so a
    // refused key can't pass as a wrong volume.
    PersistentDataGame::DefineEngineKeys(*Engine::ms_PersistentDataContainer);
    ASSERT_TRUE(Engine::ms_PersistentDataContainer->SetInt("Engine", "Settings_Slider_VolumeMusic", -1, 35));
    EXPECT_FLOAT_EQ(m_Stadium->CreateAmbienceController("PreGermany")->GetMasterVolumeFrac(), 0.35f);
    // Dropped while prefs, a local variable, still exists, and so that later tests do not find
    // this container.
    Engine::ms_PersistentDataContainer.reset();
}

// The list passed to LoadVenue names what to hide. A trophy with a similar name and the floor stay
// visible, so the whole name must match.
TEST_F(VenueLoaderTest, HidesTheNamedObjectsForTheMatch) {
    LoadVenue("PreStadium_One", {"Stadium_Trophy_9ball"});
    EXPECT_FALSE(RendererOn("PreStadium_One/Stadium_Trophy_9ball"));
    EXPECT_TRUE(RendererOn("PreStadium_One/Stadium_Trophy_Triangle"));
    EXPECT_TRUE(RendererOn("PreStadium_One/Stadium_Arena/Floor"));
}

TEST_F(VenueLoaderTest, PlanViewHidesEveryObjectOfAListedNameAndShowsThemAgain) {
    LoadVenue("PreGermany");
    // A listed name stands for all objects that carry it, so the single name "Bar_Lamp" gives two
    // entries.
    ASSERT_EQ(m_Stadium->GetObjectsToHideInPlanView().size(), 2u);  // two objects named "Bar_Lamp"
    m_Stadium->HidePlanViewStadiumObjects(true);
    for (const auto& info : m_Stadium->GetObjectsToHideInPlanView()) {
        EXPECT_FALSE(info.m_Renderer->IsEnabled());
    }
    // An object that is not on the list must stay visible in the plan view.
    EXPECT_TRUE(RendererOn("PreGermany/Bar_Counter"));
    m_Stadium->HidePlanViewStadiumObjects(false);
    for (const auto& info : m_Stadium->GetObjectsToHideInPlanView()) {
        EXPECT_TRUE(info.m_Renderer->IsEnabled());
    }
}

// Builds two venue objects by hand below the stadium, then loads one of them by name.
TEST_F(VenueLoaderTest, UsesAVenueAlreadyInTheSceneAndSwitchesTheOthersOff) {
    // No venue bundles at all: the venue must come from the scene.
    m_Stadium->SetVenueDataFolder(MakeContentFolder({"ballset_standard"}));
    SceneObject& germany = GetWorld().CreateObject("PreGermany", &m_Stadium->GetTransform());
    // The lamp needs a renderer, since the plan view hides objects by switching their renderers
    // off.
    GetWorld().CreateObject("Bar_Lamp", &germany.GetTransform()).AddComponent<MeshRenderer>();
    SceneObject& china = GetWorld().CreateObject("PreChina", &m_Stadium->GetTransform());
    LoadVenue("PreGermany");
    // Comparing addresses shows that the object in the scene was taken and no second one was made.
    EXPECT_EQ(m_Stadium->GetStadiumObject(), &germany);
    // The other venue is only switched off. It is still there, which is why it can be asked.
    EXPECT_FALSE(china.IsActiveSelf());
    // One lamp, the one created above, where the shipped bundle would have given two.
    EXPECT_EQ(m_Stadium->GetObjectsToHideInPlanView().size(), 1u);
}

// The pool outlives the venue: Release leaves its entries in place, and the next load must find
// them and add none.
TEST_F(VenueLoaderTest, ASecondMatchDoesNotAddBallShadowsAgain) {
    LoadVenue();
    EXPECT_TRUE(m_Pool->Contains(BallShadow::d_TemplateName));
    const int entries = m_Pool->GetNumEntries();
    EXPECT_EQ(entries, Stadium::d_NumBallShadowsToPool);
    m_Stadium->Release();
    // Lets the released venue's destruction finish before the next one is loaded.
    m_Runtime->RunFrame();
    // Another venue is used the second time, to show that the shadows belong to the pool and not
    // to one venue.
    LoadVenue("PrePoolHall");
    EXPECT_EQ(m_Pool->GetNumEntries(), entries);
    EXPECT_EQ(m_Stadium->GetStadiumTemplateName(), "PrePoolHall");
}

TEST_F(VenueLoaderTest, ReleaseDestroysTheVenueObject) {
    LoadVenue();
    // A handle, not a plain pointer, because it can still be asked after the object is gone.
    Handle<SceneObject> venue = m_Stadium->GetStadiumObject();
    m_Stadium->Release();
    // The stadium forgets the venue at once, but the object itself is destroyed only when the next
    // frame runs.
    EXPECT_EQ(m_Stadium->GetStadiumObject(), nullptr);
    m_Runtime->RunFrame();
    EXPECT_FALSE(venue.IsAlive());
}

TEST_F(VenueLoaderTest, BundleNamesComeFromTheTemplateNameAndOnlyPlainNamesAreOpened) {
    // The name loses its "Pre", is put in lower case and gets "stadium_" in front. That is why
    // PreStadium_One has the word twice.
    EXPECT_EQ(Stadium::StadiumBundleName("PreGermany"), "stadium_germany");
    EXPECT_EQ(Stadium::StadiumBundleName("PreStadium_One"), "stadium_stadium_one");
    EXPECT_EQ(Stadium::StadiumBundleName("PreGarageBigDay"), "stadium_garagebigday");
    // Ties the list of template names to the shipped files: a venue added to the list without its
    // bundle fails here.
    for (const char* name : Stadium::d_StadiumTemplateNames) {
        EXPECT_TRUE(std::filesystem::exists(
            VenueCatalogue::BundlePath(ShippedVenueFolder(), Stadium::StadiumBundleName(name))))
            << name;
    }
    EXPECT_TRUE(VenueCatalogue::IsPlainBundleName("stadium_stadium_one"));
    // A bundle name becomes part of a file path, so a name with a path separator in it, or an
    // empty one, is refused.
    EXPECT_FALSE(VenueCatalogue::IsPlainBundleName("../venues"));
    EXPECT_FALSE(VenueCatalogue::IsPlainBundleName("a/b"));
    EXPECT_FALSE(VenueCatalogue::IsPlainBundleName(""));
}

// A JSON number has no float value beyond the float range: such a colour or camera box is refused
// with the reason, while the largest float and the smallest ones still read.
TEST(VenueCatalogueTest, NumbersBeyondTheFloatRangeAreRefused) {
    // Puts the number in as the alpha of m_HudChalkTopColour and keeps the other fields fixed, so
    // the outcome depends on that number alone.
    const auto editorData = [](const std::string& number) {
        return R"({"m_BallsetInfo": [], "m_StadiumInfos": [{"m_StadiumTemplateName": "PreMoon",
            "m_PopupBGColour": [0, 0, 0, 1], "m_HudBGColour": [0, 0, 0, 1], "m_HudChalkTopColour": [0, 0, 0, )" +
               number +
               R"(], "m_ConstraintBottomFrontLeft": [-1, 0, -1], "m_ConstraintTopBackRight": [1, 2, 1]}]})";
    };
    // 3.4028235e38 is the largest float written short; as a double it lies just above it.
    for (const char* number : {"3.4028235e38", "-3.4028235e38", "3.40282356e38", "1e-300", "0"}) {
        std::string error;
        const auto data = VenueCatalogue::ParseEditorData(editorData(number), error);
        ASSERT_TRUE(data.has_value()) << number << ": " << error;
        // 1e-300 is below the smallest float and becomes 0, which is still finite, so it is
        // accepted. 3.40282356e38 is less than half a step above the largest float and rounds down
        // to it.
        EXPECT_TRUE(std::isfinite(data->m_StadiumInfos.at(0).m_HudChalkTopColour.a)) << number;
    }
    // 3.4028236e38 lies past half a float step above the largest float, so it rounds to infinity.
    for (const char* number : {"3.4028236e38", "1e39", "-1e300", "1.7976931348623157e308"}) {
        std::string error;
        // These are ordinary finite doubles, the last one about the largest there is. They are
        // refused because of the step to float and not because the JSON can't be read.
        EXPECT_FALSE(VenueCatalogue::ParseEditorData(editorData(number), error).has_value()) << number;
        // The message must give the range as the reason, so that a refusal for some other mistake
        // in the text does not pass.
        EXPECT_NE(error.find("float range"), std::string::npos) << error;
    }
}

TEST_F(VenueLoaderTest, WithoutAFolderTheShippedContentIsFound) {
    EXPECT_TRUE(
        std::filesystem::exists(Stadium::ShippedVenueDataFolder() / VenueCatalogue::d_EditorDataFileName));
    // An empty path means that no folder was chosen, and the loader then uses the shipped one.
    m_Stadium->SetVenueDataFolder({});
    LoadVenue("PrePenthouse");
}

// Every way the load can fail leaves no table, no box, no balls and no venue, and a camera given
// that venue refuses it rather than running without them.
TEST_F(VenueLoaderTest, AFailedLoadLeavesNothingBehindAndTheCameraRefusesIt) {
    // One row per way to fail. The first fields set up the folder and the call, and a row departs
    // from a working setup in one respect, so the failure can be put down to that.
    struct Case {
        const char* what;
        std::vector<std::string> bundles;
        bool editorData;
        const char* venue;
        int ballSet;
        bool withPool;
        // A bundle file written over with this text (bundle name, then the file's text).
        std::pair<const char*, const char*> broken{nullptr, nullptr};
    };
    // Has the container but only the cue ball in it, so the numbered balls are missing.
    const char* oneBallShort =
        R"({"format": "zp-scene/1", "name": "ballset_standard", "objects": [{"name": "PreBallSet_Standard",
            "components": [{"type": "BallSetContainer"}], "children": [{"name": "CueBall",
            "components": [{"type": "Ball"}]}]}]})";
    // The ball set's object exists under the right name but lacks the BallSetContainer component.
    const char* noContainer =
        R"({"format": "zp-scene/1", "name": "ballset_standard", "objects": [{"name": "PreBallSet_Standard"}]})";
    // "Jukebox" is not a component type that the loader knows, so the bundle fails while its
    // content is being read.
    const char* unknownComponent =
        R"({"format": "zp-scene/1", "name": "stadium_germany", "objects": [{"name": "PreGermany",
            "components": [{"type": "Jukebox"}]}]})";
    // Well-formed content, but the only object in it belongs to another venue, so the bundle opens
    // and the search for the template fails.
    const char* otherTemplate =
        R"({"format": "zp-scene/1", "name": "stadium_germany", "objects": [{"name": "PreChina"}]})";
    // The early rows take away a file, a record or the pool, and the last four keep the files in
    // place but overwrite one of them. In this way the load is stopped at different stages, some
    // of them after other parts were already loaded.
    const Case cases[] = {
        {"no editor data", {"ballset_standard", "stadium_germany"}, false, "PreGermany", 0, true},
        {"the ball-set bundle cannot be opened", {"stadium_germany"}, true, "PreGermany", 0, true},
        {"no such ball set", {"ballset_standard", "stadium_germany"}, true, "PreGermany", 7, true},
        {"the venue bundle cannot be opened", {"ballset_standard"}, true, "PreGermany", 0, true},
        {"no venue record", {"ballset_standard", "stadium_germany"}, true, "PreMoon", 0, true},
        {"a path in the venue name", {"ballset_standard", "stadium_germany"}, true, "Pre../../x", 0, true},
        {"no object pool", {"ballset_standard", "stadium_germany"}, true, "PreGermany", 0, false},
        {"a ball set without all its balls", {"ballset_standard", "stadium_germany"}, true, "PreGermany", 0, true,
         {"ballset_standard", oneBallShort}},
        {"a ball set without its container", {"ballset_standard", "stadium_germany"}, true, "PreGermany", 0, true,
         {"ballset_standard", noContainer}},
        {"a venue bundle that is not content", {"ballset_standard", "stadium_germany"}, true, "PreGermany", 0,
         true, {"stadium_germany", unknownComponent}},
        {"a venue bundle without the venue", {"ballset_standard", "stadium_germany"}, true, "PreGermany", 0, true,
         {"stadium_germany", otherTemplate}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new stadium for each case, so nothing from an earlier case can be taken for a leftover
        // of this one.
        SceneObject& object = GetWorld().CreateObject(Stadium::d_ObjectName);
        Stadium& stadium = object.AddComponent<Stadium>();
        const std::filesystem::path folder = MakeContentFolder(c.bundles, c.editorData);
        if (c.broken.first != nullptr) {
            // The stream is a temporary that is destroyed at the end of this statement. The file
            // is therefore written and closed before the load opens it.
            std::ofstream(VenueCatalogue::BundlePath(folder, c.broken.first)) << c.broken.second;
        }
        stadium.SetVenueDataFolder(folder);
        stadium.SetObjectPool(c.withPool ? m_Pool : nullptr);
        // Both counts are taken just before the load, so the later checks measure only what this
        // load added.
        const std::size_t childrenBefore = object.GetChildCount();
        const std::size_t templatesBefore = GetWorld().GetTemplateScene().GetRootCount();
        EXPECT_FALSE(stadium.InitOnLevelLoad(c.venue, c.ballSet, {}));
        EXPECT_FALSE(stadium.IsLoaded());
        EXPECT_FALSE(stadium.GetLoadError().empty());
        EXPECT_EQ(stadium.GetTable(), nullptr);
        // Values that no venue box uses here. On failure the call must leave them alone, so a
        // caller can't mistake a half-written box for a real one.
        Vector3 low(1.0f, 2.0f, 3.0f);
        Vector3 high = low;
        EXPECT_FALSE(stadium.GetCameraConstraints(low, high));
        EXPECT_EQ(low, Vector3(1.0f, 2.0f, 3.0f));
        EXPECT_TRUE(stadium.GetPoolBallSceneObjects().empty());
        EXPECT_EQ(stadium.GetAmbienceController(), nullptr);
        // Destruction takes effect when a frame runs, so children made by the failed load may
        // still be counted until then.
        m_Runtime->RunFrame();
        EXPECT_EQ(object.GetChildCount(), childrenBefore);
        // The bundle was closed: none of its templates is left in the store.
        EXPECT_EQ(GetWorld().GetTemplateScene().GetRootCount(), templatesBefore);

        // The failed stadium has no table, yet GameAI needs one. With a valid table and AI, the
        // stadium is the part the camera has to refuse.
        const Table otherTable(Vector3(0.0f, 2.626f, 0.0f), 4.5f, 9.0f);
        GameAI ai(m_Container, otherTable, m_Referee, GameAI::EGameTypes::e8Ball);
        CameraController& camera = GetWorld().CreateObject("CameraMain").AddComponent<CameraController>();
        EXPECT_FALSE(camera.InitOnLevelLoad(&stadium, &m_Container, &ai));
        // Both objects go before the next row creates others with the same names, and the frame
        // below carries the destruction out.
        object.Destroy();
        camera.GetSceneObject().Destroy();
        m_Runtime->RunFrame();
    }
}

// Every venue the front end can choose loads from its bundle: the room of the kit, its lights, its
// plan-view objects, its material swaps, and the ball set's sixteen balls off until the match.
TEST_F(VenueLoaderTest, EveryVenueBundleLoads) {
    for (const char* name : Stadium::d_StadiumTemplateNames) {
        SCOPED_TRACE(name);
        LoadVenue(name);
        SceneObject* venue = m_Stadium->GetStadiumObject();
        ASSERT_NE(venue, nullptr);
        EXPECT_EQ(venue->GetName(), name);
        // The venue must hang directly below the stadium under its template name, since paths such
        // as "PreChina/China_Screen" are looked up from there.
        EXPECT_EQ(m_Stadium->GetTransform().Find(name), &venue->GetTransform());
        EXPECT_FALSE(m_Stadium->GetObjectsToHideInPlanView().empty());
        // Collects the whole venue with its descendants, so lights and renderers are counted at
        // whatever depth the bundle puts them.
        std::vector<SceneObject*> tree;
        venue->CollectTree(tree, true);
        int lights = 0;
        int renderers = 0;
        for (SceneObject* object : tree) {
            lights += object->GetComponent<Light>() != nullptr ? 1 : 0;
            renderers += object->GetComponent<MeshRenderer>() != nullptr ? 1 : 0;
        }
        // Lower bounds and not exact counts, so a venue may gain lights or objects without
        // changing this test.
        EXPECT_GE(lights, 1);
        EXPECT_GE(renderers, 6);  // floor, four walls, a lamp
        const std::vector<Ball*> balls = m_Stadium->GetPoolBallSceneObjects();
        ASSERT_EQ(balls.size(), 16u);
        for (std::size_t i = 0; i < balls.size(); ++i) {
            // Checked against the stadium's own list of names, so the order of the balls is the
            // same in each venue.
            EXPECT_EQ(balls[i]->GetName(), Stadium::d_PoolBallNames[i]);
            EXPECT_FALSE(balls[i]->GetSceneObject().GetComponent<MeshRenderer>()->IsEnabled());
        }
        // Released within the loop, with a frame to finish the destruction, so that the next venue
        // does not meet this one in the scene.
        m_Stadium->Release();
        m_Runtime->RunFrame();
    }
}

// First checks that a swap from the shipped records reaches its renderer, then adds one whose path
// leads nowhere and loads again.
TEST_F(VenueLoaderTest, MaterialChangesSetTheirRenderers) {
    LoadVenue("PreChina");
    Transform* screen = m_Stadium->GetTransform().Find("PreChina/China_Screen");
    ASSERT_NE(screen, nullptr);
    const auto& materials = screen->GetSceneObject().GetComponent<MeshRenderer>()->GetSharedMaterials();
    // Asserted before the first material is read; the swap leaves the renderer with one material.
    ASSERT_EQ(materials.size(), 1u);
    EXPECT_EQ(materials[0]->GetName(), "China_Gold");
    // A swap naming no renderer is skipped: the venue still loads.
    std::string error;
    auto data = VenueCatalogue::LoadEditorData(ShippedVenueFolder(), error);
    ASSERT_TRUE(data) << error;
    // The bad swap is added to each venue's record, so it is there whichever venue is loaded.
    for (StadiumInfo& info : data->m_StadiumInfos) {
        info.m_MaterialChanges.push_back({{"Nowhere/Nothing"}, {"Lost", "Lit", Color::White()}});
    }
    // The changed records are given to the stadium directly, so the shipped venues.json stays as
    // it is.
    m_Stadium->m_BallsetInfo = data->m_BallsetInfo;
    m_Stadium->m_StadiumInfos = data->m_StadiumInfos;
    LoadVenue("PreChina");
}

}  // namespace
}  // namespace zp::test
