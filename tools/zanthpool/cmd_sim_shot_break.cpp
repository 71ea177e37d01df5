// `zanthpool sim shot --scripted-break GAME [--break-seed W,Z]`: each run is played as the break a
// match plays: armed from the strike, at the first ball contact every ball gets its scripted break
// velocity (ScriptedBreak), then the physics settles as in the match. The rack's slots are the balls
// in the order given with the CueBall last; the 30 random factors are drawn as a rack draws them,
// from the synced generator seeded W,Z. An extension of the shot command (cmd_sim_shot.h).
#include "cmd_sim_shot.h"

#include "app/utils/RandomSimple1.h"
#include "MatchScript.h"
#include "cmd_sim_shot_judge.h"
#include "match/MatchRack.h"
#include "simulation/physics/ScriptedBreak.h"

#include <memory>
#include <optional>
#include <string>

namespace zp::tool {

namespace {

struct BreakOptions {
    std::string game;
    std::string seed;
};

// The options live as long as the shot command's parser.
BreakOptions& Options() {
    static BreakOptions options;
    return options;
}

class ScriptedBreakObserver final : public IShotObserver {
public:
    ScriptedBreakObserver(ScriptedBreak::ERackTypes eRack, const RandomSimple::RandomSimpleSeed& seed) {
        m_Rack.m_Type = eRack;
        RandomSimple1 synced;
        synced.SetSeed(seed);
        for (float& r : m_Rack.m_Randoms) {
            r = synced.GetNextFloat();
        }
    }

    void OnRunStart(ShotContext& context) override {
        m_Container = &context.container;
        m_BreakFrames = &context.breakShotPhysicsFramesRemaining;
        *m_BreakFrames = ScriptedBreak::d_ArmedFrames;
        m_Armed = true;
        m_Applied = false;
        const BallContainer& container = context.container;
        m_Rack.m_SlotHandles.clear();
        int cue = -1;
        for (int h = 0; h < container.GetNumBallsInContainer(); ++h) {
            if (container.GetBall(h)->GetBallNumber() == BallContainer::d_CueBallNumber) {
                cue = h;
            } else {
                m_Rack.m_SlotHandles.push_back(h);
            }
        }
        m_Rack.m_SlotHandles.push_back(cue);
        m_CueBallHandle = cue;
        // As the match: a break from the left half of the table is mirrored.
        m_Rack.m_Mirrored = cue >= 0 && container.GetBallPosition(cue).x / context.table.halfWidthInFeet() < 0.0f;
    }

    void OnBallContact(IBallView& ball, IBallView& otherBall, float) override {
        if (!m_Armed) {
            return;
        }
        ScriptedBreak::OnFirstContact(m_Armed, *m_BreakFrames, *m_Container, m_Rack, m_CueBallHandle, ball,
                                      otherBall);
        m_Applied = true;
    }

    void AddToSummary(Json& summary) const override { summary["scripted_break"] = m_Applied; }

private:
    ScriptedBreak::Rack m_Rack;
    BallContainer* m_Container = nullptr;
    int* m_BreakFrames = nullptr;
    int m_CueBallHandle = -1;
    bool m_Armed = false;
    bool m_Applied = false;
};

}  // namespace

ShotExtension ScriptedBreakShotExtension() {
    return ShotExtension{
        "scripted-break",
        [](CLI::App& shot) {
            shot.add_option("--scripted-break", Options().game,
                            "Play each run as a match's break of GAME (8Ball, 8BallUPA, Battle, 9Ball, 10Ball): "
                            "the scripted velocities at the first ball contact, the balls in slot order as given "
                            "with the CueBall last");
            shot.add_option("--break-seed", Options().seed,
                            "With --scripted-break: the synced seed W,Z its random factors are drawn from "
                            "(default 1,2)");
        },
        [](std::string& error) -> std::unique_ptr<IShotObserver> {
            const BreakOptions& options = Options();
            if (options.game.empty()) {
                if (!options.seed.empty()) {
                    error = "--break-seed needs --scripted-break";
                }
                return nullptr;
            }
            const std::optional<GameAI::EGameTypes> game = SimShotJudge::GameTypeFromString(options.game);
            if (!game) {
                error = "--scripted-break: unknown game \"" + options.game +
                        "\" (use 8Ball, 8BallUPA, Battle, 9Ball or 10Ball)";
                return nullptr;
            }
            std::optional<RandomSimple::RandomSimpleSeed> seed = RandomSimple::RandomSimpleSeed(1u, 2u);
            if (!options.seed.empty()) {
                seed = ParseMatchSeedText(options.seed);
                if (!seed) {
                    error = "--break-seed expects two unsigned 32-bit numbers W,Z, got \"" + options.seed + "\"";
                    return nullptr;
                }
            }
            return std::make_unique<ScriptedBreakObserver>(MatchRack::ScriptedBreakRackFor(*game), *seed);
        }};
}

}  // namespace zp::tool
