// `zanthpool sim shot`: places balls on the standard table (from a layout file and --ball options),
// strikes the cue ball, runs the ball container in ticks until every ball rests and prints JSON
// lines (an optional trace per physics frame, then a summary with a hash of the final state),
// optionally the same shot several times from one snapshot, and a short table of where the balls
// came to rest. Extensions watch the runs through cmd_sim_shot.h.
#include "cmd_sim_shot.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "BallLayoutFile.h"
#include "Commands.h"
#include "JsonLine.h"
#include "platform/codec/NumberText.h"
#include "platform/codec/TextSplit.h"
#include "platform/math/Matrix4x4.h"
#include "simulation/physics/BallNames.h"
#include "simulation/physics/BallStateHash.h"
#include "simulation/physics/HeadlessBall.h"

namespace zp::tool {

namespace {

// Strikes a ball in a bare ball container and runs the physics until the table is at rest or a
// frame limit is reached. RunShot checks the options, builds a ShotWorld and drives each run in
// the same order: restore the table, tell the observers, apply the force, tick, tell the observers
// again, compare the hash. ShotWorld fans the container's callbacks out to the observers, of which
// EventCounter is the built-in one and the extensions supply the others. Once the runs are over,
// each observer adds its fields to the summary.
constexpr float d_FrameSeconds = BallContainer::d_BallMovementFramesPerSecondRecip;
// Used when --frames is absent, as a guard against a shot that does not settle. At the default
// tick of about 0.004167 seconds a frame, 100000 frames are roughly 417 seconds of play.
constexpr std::int64_t d_DefaultFrameLimit = 100000;
constexpr std::int64_t d_MaxFrames = 10000000;
constexpr std::int64_t d_MaxRepeat = 100000;
// Below this a tick would need so many calls per frame that a run could not finish.
constexpr float d_MinTickSeconds = 0.0001f;
constexpr float d_MaxTickSeconds = 3600.0f;
// The numeric options are kept as text, so that an empty string means not given and RunShot can
// reject a malformed value with its own message. This also tells --repeat 1 apart from no
// --repeat.
struct Options {
    std::vector<std::string> balls;
    std::string layout;
    std::string force;
    std::string at;
    std::string frames;
    std::string tick;
    std::string repeat;
    bool trace = false;
    bool table = false;
};

// A failure while running (not the caller's arguments): exit code 1.
class RunError : public ArgumentError {
public:
    using ArgumentError::ArgumentError;
};

// Digits with an optional '-' before them.
std::optional<std::int64_t> ParseWhole(std::string_view text, std::int64_t low, std::int64_t high) {
    // A leading plus sign is refused here before the number is parsed. A minus sign gets through
    // and is left to the range test: for --frames, -5 parses but lies below the lower bound of 0.
    if (!IsOneToken(text) || text.front() == '+') {
        return std::nullopt;
    }
    const std::optional<std::int64_t> value = NumberText::ParseInt64(text);
    if (!value || *value < low || *value > high) {
        return std::nullopt;
    }
    return value;
}

Vector3 ParseVector(const std::string& option, const std::string& text) {
    auto parts = TextSplit::Split(text, ',');
    // The count is checked before any part is converted, so 1,2 is reported as a wrong number of
    // parts and not as a bad number.
    if (parts.size() != 3) {
        throw ArgumentError(option + " expects three comma-separated numbers, got \"" + text + "\"");
    }
    std::array<float, 3> values{};
    for (std::size_t i = 0; i < 3; ++i) {
        auto value = ParseFiniteFloat(parts[i]);
        if (!value) {
            throw ArgumentError(option + ": \"" + std::string(parts[i]) + "\" is not a finite number");
        }
        values[i] = *value;
    }
    return {values[0], values[1], values[2]};
}

Json VectorJson(const Vector3& v) {
    return Json::array({v.x, v.y, v.z});
}

Json BallsJson(const BallContainer& container) {
    Json balls = Json::array();
    // The balls come in handle order, which is the order they were given in. The trace lines and
    // the summary's final state both use this form, so they can be compared directly.
    for (int h = 0; h < container.GetNumBallsInContainer(); ++h) {
        const BallPhysics& ball = *container.GetBall(h)->GetBallPhysics();
        balls.push_back({{"name", ball.GetName()},
                         {"pos", VectorJson(ball.vPos)},
                         {"vel", VectorJson(ball.m_BallVelocity)},
                         {"spin", VectorJson(ball.m_BallAngularVelocityInWorldSpace)},
                         {"asleep", ball.p_SleepingFlag()},
                         {"active", ball.p_ActiveFlag()}});
    }
    return balls;
}

void Print(const std::string& text) {
    // The length is passed explicitly, so the text is written as it is, without being read as a
    // format. It stays in stdout's buffer until RunShot flushes it.
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// The counts of the summary's "events", and the names of the potted balls in order.
class EventCounter final : public IShotObserver {
public:
    // The counts start afresh with each run, so under --repeat the summary shows the last run and
    // not a total. The container is remembered here because OnBallPotted needs it to look up
    // names.
    void OnRunStart(ShotContext& context) override {
        m_Container = &context.container;
        m_BallBall = m_Cushion = m_Pocket = m_Bed = 0;
        m_Potted.clear();
    }
    void OnBallContact(IBallView&, IBallView&, float) override { ++m_BallBall; }
    void OnCushion(const std::string&, const Vector3&, ZanthCollisionPool::SurfaceTypes, float,
                   const BallPhysics::CushionCollisionInfo&) override {
        ++m_Cushion;
    }
    void OnPocket(const std::string&, const Vector3&, const Vector3&) override { ++m_Pocket; }
    void OnPlayingSurface(const std::string&, const Vector3&, float, bool) override { ++m_Bed; }
    // The event carries a ball number, while the output uses names, so the container is searched
    // for the ball with that number. Potted balls can still be found, because they keep their
    // handle in the container.
    void OnBallPotted(int ballNumber) override {
        for (int h = 0; h < m_Container->GetNumBallsInContainer(); ++h) {
            if (m_Container->GetBall(h)->GetBallNumber() == ballNumber) {
                m_Potted.push_back(m_Container->GetBall(h)->GetName());
            }
        }
    }
    void AddToSummary(Json& summary) const override {
        summary["potted"] = m_Potted;
        summary["events"] = {
            {"ball_ball", m_BallBall}, {"cushion", m_Cushion}, {"pocket", m_Pocket}, {"bed", m_Bed}};
    }

private:
    const BallContainer* m_Container = nullptr;
    std::int64_t m_BallBall = 0;
    std::int64_t m_Cushion = 0;
    std::int64_t m_Pocket = 0;
    std::int64_t m_Bed = 0;
    std::vector<std::string> m_Potted;
};

// The standard table with headless balls in a container, every ball in play; the observers see
// every contact.
class ShotWorld {
public:
    // The list of observers is copied, but the observers themselves are not owned and must outlive
    // this world.
    ShotWorld(const std::vector<BallSpec>& specs, const std::vector<IShotObserver*>& observers)
        : m_Table(Vector3(0.0f, 2.626f, 0.0f), 4.5f, 9.0f), m_Observers(observers) {
        const float y = m_Table.centrePositionInFeetBH().y;
        for (const BallSpec& spec : specs) {
            // The container receives the address of the ball. A deque leaves its elements in place
            // when more are added at the end; a vector could move them and leave the container
            // with stale pointers.
            m_Balls.emplace_back(spec.name);
            const int handle = m_Container.AddBall(
                &m_Balls.back(), Vector3(spec.x, y, spec.z), Matrix4x4::Identity(), m_Table,
                [this](const std::string& name, const Vector3& p, ZanthCollisionPool::SurfaceTypes s, float f,
                       const BallPhysics::CushionCollisionInfo& c) {
                    for (IShotObserver* o : m_Observers) {
                        o->OnCushion(name, p, s, f, c);
                    }
                },
                [this](const std::string& name, const Vector3& p, const Vector3& v) {
                    for (IShotObserver* o : m_Observers) {
                        o->OnPocket(name, p, v);
                    }
                },
                [this](const std::string& name, const Vector3& p, float m, bool countsAsCushion) {
                    for (IShotObserver* o : m_Observers) {
                        o->OnPlayingSurface(name, p, m, countsAsCushion);
                    }
                });
            m_Container.SetBallInPlay(handle, true, true);
        }
    }
    // The contact callbacks given to the container capture this object, and the container points
    // at its balls, so a copy would still report to and act on the original.
    ShotWorld(const ShotWorld&) = delete;
    ShotWorld& operator=(const ShotWorld&) = delete;

    BallContainer& Container() { return m_Container; }
    const Table& GetTable() const { return m_Table; }

    // Ticks until every ball in play rests, or exactly frameLimit frames when exactFrames. Each
    // physics frame goes to onFrame. Returns the frames run.
    std::int64_t Run(float tick, std::int64_t frameLimit, bool exactFrames, int& breakCounter,
                     const std::function<void(std::int64_t frame)>& onFrame) {
        std::int64_t framesRun = 0;
        // Frames are counted in the callback because one tick may hold several physics frames, or
        // none. Returning false at the limit ends the tick early: with a limit of 10 and ticks of
        // 4 frames, the third tick stops after its second frame.
        m_Container.SetPhysicsFrameCallback([&](int) {
            ++framesRun;
            if (onFrame) {
                onFrame(framesRun);
            }
            return framesRun < frameLimit;
        });
        const BallContainer::BallContactDelegate contact = [this](IBallView& a, IBallView& b, float force) {
            for (IShotObserver* o : m_Observers) {
                o->OnBallContact(a, b, force);
            }
        };
        std::deque<int> potted;
        // With a limit of 0 the loop is not entered, so --frames 0 reports the table just after
        // the force has been applied.
        while (framesRun < frameLimit) {
            m_Container.Tick(tick, potted, contact, false, breakCounter);
            // The queue is emptied after each tick, so observers hear of a potted ball after the
            // contacts of that tick. The order in the queue is kept, which gives the summary its
            // order of potted balls.
            for (; !potted.empty(); potted.pop_front()) {
                for (IShotObserver* o : m_Observers) {
                    o->OnBallPotted(potted.front());
                }
            }
            // Rest is tested between ticks and not per frame. With --frames the test is skipped,
            // so the run goes on to the requested number even when the balls stopped long before.
            if (!exactFrames && m_Container.AreAllBallsAsleep()) {
                break;
            }
        }
        // The callback refers to this call's local counter and to onFrame, so it must not stay in
        // the container after the return.
        m_Container.SetPhysicsFrameCallback(nullptr);
        return framesRun;
    }

private:
    // The order of the members matters. The table is built first because AddBall takes it, and the
    // container comes after the balls so that it is destroyed before the objects it points to.
    Table m_Table;
    std::deque<HeadlessBall> m_Balls;
    BallContainer m_Container;
    std::vector<IShotObserver*> m_Observers;
};

std::string RestTable(const BallContainer& container, const Table& table) {
    std::string out = "ball                 x          z  state\n";
    const float bed = table.centrePositionInFeetTH().y;
    for (int h = 0; h < container.GetNumBallsInContainer(); ++h) {
        const IBallView& ball = *container.GetBall(h);
        const Vector3& p = ball.GetBallPhysics()->vPos;
        // The in-play flag is tested first, so a potted ball is not reported as off the table
        // however low it lies. A ball still in play counts as off the table when its centre is
        // below the height of the bed.
        const char* state = !ball.IsBallInPlay() ? "potted" : (p.y < bed ? "off table" : "in play");
        char line[96];
        std::snprintf(line, sizeof(line), "%-14s %9.4f  %9.4f  %s\n", ball.GetName().c_str(),
                      static_cast<double>(p.x), static_cast<double>(p.z), state);
        out += line;
    }
    return out;
}

int RunShot(const Options& options, const std::vector<std::unique_ptr<IShotObserver>>& extensions) {
    std::vector<BallSpec> specs;
    if (!options.layout.empty()) {
        specs = ReadBallLayout(options.layout);
    }
    for (const std::string& text : options.balls) {
        // Balls from --ball follow those of the layout, and the combined order becomes the handle
        // order. A name that occurs in both is an error here, since nothing is moved.
        specs.push_back(ParseBallSpec("--ball", text));
    }
    for (std::size_t i = 0; i < specs.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (specs[i].name == specs[j].name) {
                throw ArgumentError(specs[i].name + " is given twice");
            }
        }
    }
    if (specs.empty()) {
        throw ArgumentError("at least one ball is needed (--ball or --layout)");
    }
    std::optional<Vector3> force;
    if (!options.force.empty()) {
        force = ParseVector("--force", options.force);
        // The physics normalises the force by its length; a length whose square overflows would leave
        // the ball still.
        const float squared = force->x * force->x + force->y * force->y + force->z * force->z;
        // A single component of 2e19 squares to 4e38, above the largest float of about 3.4e38, and
        // is refused; 1e19 alone squares to 1e38 and passes.
        if (!std::isfinite(squared)) {
            throw ArgumentError("--force \"" + options.force + "\" is too large");
        }
    }
    std::optional<Vector3> at;
    if (!options.at.empty()) {
        // A point without a force would have no effect, so it is rejected instead of being
        // silently ignored.
        if (!force) {
            throw ArgumentError("--at needs --force");
        }
        at = ParseVector("--at", options.at);
    }
    float tick = d_FrameSeconds;
    if (!options.tick.empty()) {
        auto value = ParseFiniteFloat(options.tick);
        if (!value || *value < d_MinTickSeconds || *value > d_MaxTickSeconds) {
            throw ArgumentError("--tick expects seconds from 0.0001 to 3600, got \"" + options.tick + "\"");
        }
        tick = *value;
    }
    // Kept optional because --frames changes the way a run ends and not just its length: with a
    // value, the run ignores whether the balls are at rest.
    std::optional<std::int64_t> frames;
    if (!options.frames.empty()) {
        frames = ParseWhole(options.frames, 0, d_MaxFrames);
        if (!frames) {
            throw ArgumentError("--frames expects a whole number from 0 to 10000000, got \"" +
                                options.frames + "\"");
        }
    }
    std::int64_t repeat = 1;
    if (!options.repeat.empty()) {
        auto value = ParseWhole(options.repeat, 1, d_MaxRepeat);
        if (!value) {
            throw ArgumentError("--repeat expects a whole number from 1 to 100000, got \"" + options.repeat +
                                "\"");
        }
        repeat = *value;
    }

    EventCounter events;
    // The event counter comes first, so it is told of each event, and adds its summary fields,
    // before the extensions do.
    std::vector<IShotObserver*> observers = {&events};
    for (const auto& extension : extensions) {
        observers.push_back(extension.get());
    }
    ShotWorld world(specs, observers);
    CheckPlacement(world.GetTable(), specs);
    BallContainer& container = world.Container();
    // A ball that the container turned down leaves its count below the number of specs. Such a run
    // would not match the request, so it is refused before anything moves.
    if (container.GetNumBallsInContainer() != static_cast<int>(specs.size())) {
        throw ArgumentError("at most " + std::to_string(BallContainer::d_MaxBalls) +
                            " balls fit on the table, got " + std::to_string(specs.size()));
    }
    // The index in specs serves as the handle, as the balls were added in that order and the count
    // above shows that none is missing. Without a CueBall the first ball is struck.
    int struck = 0;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        if (specs[i].name == BallNames::d_CueBallName) {
            struck = static_cast<int>(i);
        }
    }

    // Every run starts from the table as placed.
    container.BallReset_Create();
    const bool exactFrames = frames.has_value();
    const std::int64_t frameLimit = exactFrames ? *frames : d_DefaultFrameLimit;
    std::int64_t framesRun = 0;
    std::uint64_t firstHash = 0;
    const auto started = std::chrono::steady_clock::now();
    for (std::int64_t run = 1; run <= repeat; ++run) {
        // The first run uses the table as it was just saved; the later ones go back to that
        // snapshot, which undoes the movement and the potting of the run before.
        if (run > 1) {
            container.BallReset_Restore();
        }
        // The counter is new for each run, since a value carried over from the previous one would
        // make the runs start differently. The context and world.Run are given the same variable.
        int breakCounter = 0;
        ShotContext context{container, world.GetTable(), breakCounter};
        // The observers are told before the force is applied, so that they can reset themselves
        // and see the table still at rest.
        for (IShotObserver* o : observers) {
            o->OnRunStart(context);
        }
        if (force) {
            // The default point is read from the container in each run, after the restore, so it
            // is the ball's starting centre and not where the last run left it.
            container.ApplyForceToBall(struck, at ? *at : container.GetBallPosition(struck), *force);
        }
        // Only the last run is traced.
        std::function<void(std::int64_t)> onFrame;
        // The other runs leave onFrame empty and print nothing per frame. One trace is enough,
        // because runs that end differently are an error.
        if (options.trace && run == repeat) {
            onFrame = [&](std::int64_t frame) {
                Print(JsonLine::Text({{"frame", frame}, {"balls", BallsJson(container)}}) + "\n");
            };
        }
        framesRun = world.Run(tick, frameLimit, exactFrames, breakCounter, onFrame);
        for (IShotObserver* o : observers) {
            o->OnRunEnd(context);
        }
        const std::uint64_t hash = BallStateHash::Of(container);
        // The first run sets the reference and the later ones must match it exactly. The first
        // mismatch ends the command with code 1 and without a summary, though trace lines may
        // already have been printed if it was the last run.
        if (run == 1) {
            firstHash = hash;
        } else if (hash != firstHash) {
            throw RunError("run " + std::to_string(run) + " ended with hash " + BallStateHash::ToText(hash) +
                           ", the first with " + BallStateHash::ToText(firstHash));
        }
    }
    // The time covers everything in the loop, including restoring, hashing and printing the trace,
    // so --trace makes seconds_per_shot larger.
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;

    Json summary = {{"frames", framesRun}};
    for (IShotObserver* o : observers) {
        o->AddToSummary(summary);
    }
    summary["final"] = BallsJson(container);
    // The final state comes from the last run and the hash from the first; the comparison in the
    // loop guarantees that they describe the same outcome.
    summary["hash"] = BallStateHash::ToText(firstHash);
    // The option's text decides this and not the count, so --repeat 1 prints the time as well.
    // Without the option the summary holds no timing and can be compared between calls.
    if (!options.repeat.empty()) {
        summary["seconds_per_shot"] = static_cast<float>(elapsed.count() / static_cast<double>(repeat));
    }
    // Without --frames a run ends when every ball rests; one that reaches the frame limit first did
    // not finish, and says so.
    const bool limitReached = !exactFrames && framesRun >= frameLimit && !container.AreAllBallsAsleep();
    if (limitReached) {
        summary["frame_limit_reached"] = true;
    }
    Print(JsonLine::Text({{"summary", summary}}) + "\n");
    if (options.table) {
        Print(RestTable(container, world.GetTable()));
    }
    // The buffered output is flushed before the warning goes to stderr, so the summary comes first
    // when both streams share a terminal. The summary is printed in either case, and code 3 marks
    // it as incomplete.
    std::fflush(stdout);
    if (limitReached) {
        std::cerr << "zanthpool sim shot: the balls were still moving after " << frameLimit
                  << " frames (the limit without --frames)\n";
        return 3;
    }
    return 0;
}

}  // namespace

std::function<int()> SetUpSimShot(CLI::App& sim) {
    auto options = std::make_shared<Options>();
    CLI::App* shot =
        sim.add_subcommand("shot", "Strike the cue ball on the standard table and simulate it to rest");
    shot->add_option("--layout", options->layout,
                     "Read balls from a file, one NAME:X:Z a line ('#' comments); added before any --ball");
    shot->add_option("--ball", options->balls,
                     "Add a ball NAME:X:Z (CueBall, OneBall .. FifteenBall) at rest on the bed; repeat in "
                     "handle order");
    shot->add_option("--force", options->force,
                     "Impulse FX,FY,FZ in feet per frame for CueBall (else the first ball)");
    shot->add_option("--at", options->at,
                     "Point PX,PY,PZ in feet where the impulse acts (default the centre)");
    shot->add_option("--frames", options->frames, "Run exactly N physics frames (default: until all rest)");
    shot->add_option("--tick", options->tick,
                     "Advance the world in ticks of S seconds (default 0.004166667)");
    shot->add_option("--repeat", options->repeat,
                     "Simulate the shot N times from the same start; every run must end alike. Adds "
                     "seconds_per_shot");
    shot->add_flag("--trace", options->trace, "Print one JSON line per physics frame (of the last run)");
    shot->add_flag("--table", options->table, "After the summary, print where each ball came to rest");
    // Extensions have to add their options now, before the command line is parsed. Their observers
    // are created later, in the lambda, when the option values are known.
    for (const ShotExtension& extension : ShotExtensionTable()) {
        if (extension.addOptions) {
            extension.addOptions(*shot);
        }
    }
    return [options]() {
        try {
            std::vector<std::unique_ptr<IShotObserver>> extensions;
            for (const ShotExtension& extension : ShotExtensionTable()) {
                // The text is new for each extension, and a non-empty one stops the command even
                // if an observer was returned. No observer and no error means that the extension
                // takes no part in this call.
                std::string error;
                auto observer = extension.create ? extension.create(error) : nullptr;
                if (!error.empty()) {
                    throw ArgumentError(error);
                }
                if (observer) {
                    extensions.push_back(std::move(observer));
                }
            }
            return RunShot(*options, extensions);
        } catch (const RunError& error) {
            std::cerr << "zanthpool sim shot: " << error.Message() << "\n";
            return 1;
        } catch (const ArgumentError& error) {
            std::cerr << "zanthpool sim shot: " << error.Message() << "\n";
            return 2;
        }
    };
}

}  // namespace zp::tool
