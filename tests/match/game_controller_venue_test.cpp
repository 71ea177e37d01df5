// The match controller and its venue: the stadium's trophy that shows depends on the game type, and
// a venue or ball set that does not load ends the match start with the reason in the log and a
// return to the front end, with nothing of the match set up that would need the missing table.
#include "match/ReturnFromGameInfo.h"
#include "match/match_fixture.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"

namespace zp::test {
namespace {

// The venue is loaded while the match is being built, so each case needs its own Build; the tests
// then inspect the stadium component, the named objects in the world and the return record.
class GameControllerVenueTest : public MatchFixture {
protected:
    // Takes the players and the seed from the standard start and replaces only the match, so the
    // venue, game type and ball set are all that differ. The ball set has to be set before the
    // match is moved into the result.
    static GlobalsGame::GameStartInfo AtVenue(EGameTypes game, const std::string& venue, int ballSet = 0) {
        GlobalsGame::GameStartInfo start = StartInfo(game);
        GameController::MatchInfo match(EMatchModes::eMultiPlayerHandToHand, game, "Test", venue, 1, false, false,
                                        true, false, 0, std::nullopt);
        match.SetBallSetIndex(ballSet);
        return GlobalsGame::GameStartInfo(std::move(match), start.m_PlayerInfoP1, start.m_PlayerInfoP2, {},
                                          start.m_RandomSeed);
    }

    // The Stadium component is on its object even when no venue could be loaded, so the failure
    // test can ask it too.
    Stadium& GetVenueLoader() {
        return *m_Runtime->GetWorld().FindObject(GameController::d_StadiumObjectName)->GetComponent<Stadium>();
    }

    // A missing object fails the test and gives false instead of a crash; an object without a
    // renderer just counts as not showing.
    bool RendererOn(const std::string& path) {
        SceneObject* object = m_Runtime->GetWorld().FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        const MeshRenderer* renderer = object != nullptr ? object->GetComponent<MeshRenderer>() : nullptr;
        return renderer != nullptr && renderer->IsEnabled();
    }
};

TEST_F(GameControllerVenueTest, TheStadiumShowsTheTrophyOfTheGameType) {
    struct Case {
        EGameTypes game;
        bool triangleShows;
    };
    // One of the two trophies must show and the other must not, so both are checked. The floor is
    // checked as well, to show that hiding a trophy leaves the rest of the stadium drawn.
    for (const Case& c : {Case{EGameTypes::e8Ball, true}, Case{EGameTypes::e9Ball, false},
                          Case{EGameTypes::e10Ball, false}}) {
        SCOPED_TRACE(static_cast<int>(c.game));
        Build(AtVenue(c.game, "PreStadium_One"));
        ASSERT_TRUE(GetVenueLoader().IsLoaded());
        EXPECT_EQ(RendererOn("Stadium/PreStadium_One/Stadium_Trophy_Triangle"), c.triangleShows);
        EXPECT_EQ(RendererOn("Stadium/PreStadium_One/Stadium_Trophy_9ball"), !c.triangleShows);
        EXPECT_TRUE(RendererOn("Stadium/PreStadium_One/Stadium_Arena/Floor"));
        TearDown();
    }
}

TEST_F(GameControllerVenueTest, AVenueOrBallSetThatDoesNotLoadEndsTheStartCleanly) {
    struct Case {
        const char* what;
        const char* venue;
        int ballSet;
        const char* reason;
    };
    // The first two rows fail on the venue name and the third on the ball set of a venue that
    // other tests do load. The reason is the piece of text the log must contain.
    const Case cases[] = {
        {"a venue no record holds", "PreMoon", 0, "PreMoon"},
        {"a path for a venue name", "Pre../../../etc", 0, "Pre../../../etc"},
        {"a ball set that is not there", "PreGermany", 9, "no ball set 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> errors;
        // Installed before Build, since the failure is logged during the start of the match. The
        // sink refers to the local list and must be reset before the list goes out of scope.
        Log::SetSink([&errors](LogLevel level, std::string_view line) {
            if (level == LogLevel::eError) {
                errors.emplace_back(line);
            }
        });
        Build(AtVenue(EGameTypes::e8Ball, c.venue, c.ballSet));
        Frames(3);
        Log::ResetSink();
        EXPECT_FALSE(GetVenueLoader().IsLoaded());
        EXPECT_EQ(GetVenueLoader().GetTable(), nullptr);
        EXPECT_EQ(GetVenueLoader().GetStadiumObject(), nullptr);
        // The container must exist and be empty, so code that asks for the balls gets a count of 0
        // and not a null pointer.
        ASSERT_NE(m_Controller->GetBallContainer(), nullptr);
        EXPECT_EQ(m_Controller->GetBallContainer()->GetNumBallsInContainer(), 0);
        EXPECT_NE(m_Controller->GetState(), S::eGamePlayerPlaying);
        const auto result = GlobalsGame::ReturnFromGameInfo::LoadFromEngine();
        ASSERT_TRUE(result);
        // A venue that fails to load goes back with the normal end code, so the reason can be
        // found only in the log.
        EXPECT_EQ(result->m_ReturningToFrontReturnCode, GameController::EGameEndedReturnCodes::eNormalEnd);
        bool said = false;
        for (const std::string& line : errors) {
            // Both texts must stand in the same line; a general error in one line and the name in
            // another would not do.
            said = said || (line.find("venue did not load") != std::string::npos &&
                            line.find(c.reason) != std::string::npos);
        }
        EXPECT_TRUE(said) << "no error naming " << c.reason;
        TearDown();
    }
}

}  // namespace
}  // namespace zp::test
