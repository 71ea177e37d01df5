// `zanthpool sim shot`: places balls on the standard table, strikes one, runs the physics in fixed
// frames of 1/240 s and prints JSON lines (an optional trace per frame, then a summary with a hash of
// the final state). A headless stand-in for the ball container: the stages run in the same order.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cmd_sim.h"
#include "cmd_sim_shot_judge.h"
#include "platform/math/Matrix4x4.h"
#include "simulation/BallPhysics.h"
#include "simulation/Table.h"

namespace zp::tool {

namespace {

constexpr float d_FrameSeconds = 0.004166667f;
constexpr float d_BallHeight = 2.71975f;
constexpr std::int64_t d_DefaultFrameLimit = 100000;
constexpr std::int64_t d_MaxFrames = 10000000;
// Below this a tick would need so many calls per frame that a run could not finish.
constexpr float d_MinTickSeconds = 0.0001f;
constexpr float d_MaxTickSeconds = 3600.0f;

const std::array<const char*, 16> d_BallNames = {"CueBall",    "OneBall",      "TwoBall",      "ThreeBall",
                                                 "FourBall",   "FiveBall",     "SixBall",      "SevenBall",
                                                 "EightBall",  "NineBall",     "TenBall",      "ElevenBall",
                                                 "TwelveBall", "ThirteenBall", "FourteenBall", "FifteenBall"};

struct Options {
    std::vector<std::string> balls;
    std::string force;
    std::string at;
    std::string frames;
    std::string tick;
    bool trace = false;
    SimShotJudge::Options judge;
};

struct BallSpec {
    std::string name;
    float x = 0.0f;
    float z = 0.0f;
};

struct Events {
    std::int64_t ballBall = 0;
    std::int64_t cushion = 0;
    std::int64_t pocket = 0;
    std::int64_t bed = 0;
};

class ArgumentError {
public:
    explicit ArgumentError(std::string message) : m_Message(std::move(message)) {}
    const std::string& Message() const { return m_Message; }

private:
    std::string m_Message;
};

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// Locale-free; the whole text must be one finite number.
std::optional<float> ParseFloat(std::string_view text) {
    float value = 0.0f;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+') {
        ++begin;
    }
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

Vector3 ParseVector(const std::string& option, const std::string& text) {
    auto parts = Split(text, ',');
    if (parts.size() != 3) {
        throw ArgumentError(option + " expects three comma-separated numbers, got \"" + text + "\"");
    }
    std::array<float, 3> values{};
    for (std::size_t i = 0; i < 3; ++i) {
        auto value = ParseFloat(parts[i]);
        if (!value) {
            throw ArgumentError(option + ": \"" + std::string(parts[i]) + "\" is not a finite number");
        }
        values[i] = *value;
    }
    return {values[0], values[1], values[2]};
}

BallSpec ParseBall(const std::string& text) {
    auto parts = Split(text, ':');
    if (parts.size() != 3) {
        throw ArgumentError("--ball expects NAME:X:Z, got \"" + text + "\"");
    }
    BallSpec spec;
    spec.name = std::string(parts[0]);
    bool known = false;
    for (const char* name : d_BallNames) {
        known = known || spec.name == name;
    }
    if (!known) {
        throw ArgumentError("--ball: unknown ball name \"" + spec.name +
                            "\" (use CueBall or OneBall .. FifteenBall)");
    }
    auto x = ParseFloat(parts[1]);
    auto z = ParseFloat(parts[2]);
    if (!x || !z) {
        throw ArgumentError("--ball: the position in \"" + text + "\" is not two finite numbers");
    }
    spec.x = *x;
    spec.z = *z;
    return spec;
}

// Shortest text that reads back as the same float; JSON has no NaN or infinity.
void AppendFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    (void)ec;
    out.append(buffer, ptr);
}

void AppendVector(std::string& out, const Vector3& v) {
    out += '[';
    AppendFloat(out, v.x);
    out += ',';
    AppendFloat(out, v.y);
    out += ',';
    AppendFloat(out, v.z);
    out += ']';
}

// Ball names come from the fixed list above, so they need no escaping.
void AppendBall(std::string& out, const BallPhysics& ball) {
    out += "{\"name\":\"";
    out += ball.GetName();
    out += "\",\"pos\":";
    AppendVector(out, ball.vPos);
    out += ",\"vel\":";
    AppendVector(out, ball.m_BallVelocity);
    out += ",\"spin\":";
    AppendVector(out, ball.m_BallAngularVelocityInWorldSpace);
    out += ",\"asleep\":";
    out += ball.p_SleepingFlag() ? "true" : "false";
    out += ",\"active\":";
    out += ball.p_ActiveFlag() ? "true" : "false";
    out += '}';
}

void AppendBalls(std::string& out, const std::vector<BallPhysics>& balls) {
    out += '[';
    for (std::size_t i = 0; i < balls.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        AppendBall(out, balls[i]);
    }
    out += ']';
}

// 64-bit FNV-1a over each ball's state in handle order.
std::uint64_t HashState(const std::vector<BallPhysics>& balls) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    auto addByte = [&hash](std::uint8_t byte) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    };
    auto addFloat = [&addByte](float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        for (int i = 0; i < 4; ++i) {
            addByte(static_cast<std::uint8_t>(bits >> (8 * i)));
        }
    };
    for (const BallPhysics& ball : balls) {
        for (const Vector3* v : {&ball.vPos, &ball.m_BallVelocity, &ball.m_BallAngularVelocityInWorldSpace}) {
            addFloat(v->x);
            addFloat(v->y);
            addFloat(v->z);
        }
        addByte(ball.p_ActiveFlag() ? 1 : 0);
        addByte(ball.p_SleepingFlag() ? 1 : 0);
    }
    return hash;
}

class ShotRun {
public:
    ShotRun(const std::vector<BallSpec>& specs) : m_Table(Vector3(0.0f, 2.626f, 0.0f), 4.5f, 9.0f) {
        m_Balls.reserve(specs.size());
        for (const BallSpec& spec : specs) {
            m_Balls.emplace_back(
                Vector3(spec.x, d_BallHeight, spec.z), m_Table, spec.name,
                [this](const std::string& name, const Vector3& position, ZanthCollisionPool::SurfaceTypes,
                       float, const BallPhysics::CushionCollisionInfo&) {
                    ++m_Events.cushion;
                    if (m_Judge != nullptr) {
                        m_Judge->OnCushion(name, position);
                    }
                },
                [this](const std::string& name, const Vector3& position, const Vector3&) {
                    ++m_Events.pocket;
                    if (m_Judge != nullptr) {
                        m_Judge->OnPocket(name, position);
                    }
                },
                [this](const std::string& name, const Vector3& position, float, bool countsAsCushion) {
                    ++m_Events.bed;
                    if (m_Judge != nullptr) {
                        m_Judge->OnPlayingSurface(name, position, countsAsCushion);
                    }
                });
            BallPhysics& ball = m_Balls.back();
            ball.SnapToPosition(Vector3(spec.x, d_BallHeight, spec.z), Matrix4x4::Identity(), true);
            ball.SetActive(true);
            m_InPlay.push_back(true);
        }
    }
    ShotRun(const ShotRun&) = delete;
    ShotRun& operator=(const ShotRun&) = delete;

    std::vector<BallPhysics>& Balls() { return m_Balls; }
    const Table& GetTable() const { return m_Table; }
    const Events& GetEvents() const { return m_Events; }
    const std::vector<std::string>& Potted() const { return m_Potted; }
    // --judge: the referee's view of the shot's events (none without it).
    void SetJudge(SimShotJudge* judge) { m_Judge = judge; }

    // One physics frame: every ball moves, then each in handle order resolves its contacts with the
    // higher handles and its table contacts.
    void Frame() {
        for (BallPhysics& ball : m_Balls) {
            ball.TickStageMove();
        }
        for (std::size_t h = 0; h < m_Balls.size(); ++h) {
            if (m_InPlay[h]) {
                for (std::size_t j = h + 1; j < m_Balls.size(); ++j) {
                    float impactForce = 0.0f;
                    if (m_InPlay[j] && m_Balls[h].BallToBallCollision(m_Balls[j], true, true, impactForce)) {
                        ++m_Events.ballBall;
                        if (m_Judge != nullptr) {
                            m_Judge->OnBallContact(m_Balls[h].GetName(), m_Balls[j].GetName());
                        }
                    }
                }
            }
            m_Balls[h].TickStageCollideWithEnvironment(false);
            if (m_InPlay[h] && !m_Balls[h].p_ActiveFlag()) {
                m_InPlay[h] = false;
                m_Potted.push_back(m_Balls[h].GetName());
                if (m_Judge != nullptr) {
                    m_Judge->OnPotted(m_Balls[h].GetName());
                }
            }
        }
    }

    // Every added ball's sleeping flag, potted ones with the flag they last had.
    bool EveryBallSleepingFlagSet() const {
        for (const BallPhysics& ball : m_Balls) {
            if (!ball.p_SleepingFlag()) {
                return false;
            }
        }
        return true;
    }

    bool AllInPlayAsleep() const {
        for (std::size_t i = 0; i < m_Balls.size(); ++i) {
            if (m_InPlay[i] && m_Balls[i].p_ActiveFlag() && !m_Balls[i].p_SleepingFlag()) {
                return false;
            }
        }
        return true;
    }

private:
    Table m_Table;
    std::vector<BallPhysics> m_Balls;
    std::vector<bool> m_InPlay;
    std::vector<std::string> m_Potted;
    Events m_Events;
    SimShotJudge* m_Judge = nullptr;
};

int RunShot(const Options& options) {
    std::vector<BallSpec> specs;
    for (const std::string& text : options.balls) {
        specs.push_back(ParseBall(text));
        for (std::size_t i = 0; i + 1 < specs.size(); ++i) {
            if (specs[i].name == specs.back().name) {
                throw ArgumentError("--ball: " + specs.back().name + " is given twice");
            }
        }
    }
    if (specs.empty()) {
        throw ArgumentError("at least one --ball is needed");
    }
    std::optional<Vector3> force;
    if (!options.force.empty()) {
        force = ParseVector("--force", options.force);
    }
    std::optional<Vector3> at;
    if (!options.at.empty()) {
        if (!force) {
            throw ArgumentError("--at needs --force");
        }
        at = ParseVector("--at", options.at);
    }
    float tick = d_FrameSeconds;
    if (!options.tick.empty()) {
        auto value = ParseFloat(options.tick);
        if (!value || *value < d_MinTickSeconds || *value > d_MaxTickSeconds) {
            throw ArgumentError("--tick expects seconds from 0.0001 to 3600, got \"" + options.tick + "\"");
        }
        tick = *value;
    }
    std::optional<std::int64_t> frames;
    if (!options.frames.empty()) {
        std::int64_t value = -1;
        const char* end = options.frames.data() + options.frames.size();
        auto [ptr, ec] = std::from_chars(options.frames.data(), end, value);
        if (ec != std::errc() || ptr != end || value < 0 || value > d_MaxFrames) {
            throw ArgumentError("--frames expects a whole number from 0 to 10000000, got \"" +
                                options.frames + "\"");
        }
        frames = value;
    }

    ShotRun run(specs);
    std::vector<BallPhysics>& balls = run.Balls();
    std::string judgeError;
    std::unique_ptr<SimShotJudge> judge =
        SimShotJudge::Create(options.judge, balls, run.GetTable(), judgeError);
    if (!judgeError.empty()) {
        throw ArgumentError(judgeError);
    }
    run.SetJudge(judge.get());
    if (force) {
        std::size_t struck = 0;
        for (std::size_t i = 0; i < specs.size(); ++i) {
            if (specs[i].name == "CueBall") {
                struck = i;
            }
        }
        BallPhysics& ball = balls[struck];
        ball.ApplyForce(at ? *at : ball.vPos, *force);
    }

    const bool exactFrames = frames.has_value();
    const std::int64_t frameLimit = exactFrames ? *frames : d_DefaultFrameLimit;
    std::int64_t framesRun = 0;
    float remainder = 0.0f;
    std::string line;
    while (framesRun < frameLimit) {
        // The container's tick: whole frames of the time passed, the rest carried over.
        const float t = remainder + tick;
        const auto framesThisTick = static_cast<std::int64_t>(t / d_FrameSeconds);
        remainder = t - static_cast<float>(framesThisTick) * d_FrameSeconds;
        std::int64_t ranThisTick = 0;
        while (ranThisTick < framesThisTick && framesRun < frameLimit) {
            run.Frame();
            ++ranThisTick;
            ++framesRun;
            if (options.trace) {
                line.clear();
                line += "{\"frame\":";
                line += std::to_string(framesRun);
                line += ",\"balls\":";
                AppendBalls(line, balls);
                line += "}\n";
                std::fwrite(line.data(), 1, line.size(), stdout);
            }
            // As in the container, a tick ends early once every ball sleeps.
            if (!exactFrames && run.EveryBallSleepingFlagSet()) {
                break;
            }
        }
        if (judge) {
            judge->OnTickEnd();
        }
        if (!exactFrames && ranThisTick > 0 && run.AllInPlayAsleep()) {
            break;
        }
    }

    line.clear();
    line += "{\"summary\":{\"frames\":";
    line += std::to_string(framesRun);
    line += ",\"potted\":[";
    for (std::size_t i = 0; i < run.Potted().size(); ++i) {
        line += i > 0 ? ",\"" : "\"";
        line += run.Potted()[i];
        line += '"';
    }
    const Events& events = run.GetEvents();
    line += "],\"events\":{\"ball_ball\":" + std::to_string(events.ballBall) +
            ",\"cushion\":" + std::to_string(events.cushion) +
            ",\"pocket\":" + std::to_string(events.pocket) + ",\"bed\":" + std::to_string(events.bed) +
            "},\"final\":";
    AppendBalls(line, balls);
    char hash[17];
    std::snprintf(hash, sizeof(hash), "%016llx", static_cast<unsigned long long>(HashState(balls)));
    line += ",\"hash\":\"";
    line += hash;
    line += '"';
    if (judge) {
        judge->AppendSummary(line);
    }
    line += "}}\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
    return 0;
}

std::function<int()> SetUpShot(CLI::App& sim) {
    auto options = std::make_shared<Options>();
    CLI::App* shot =
        sim.add_subcommand("shot", "Strike a ball on the standard table and simulate it to rest");
    shot->add_option("--ball", options->balls,
                     "Add a ball NAME:X:Z (CueBall, OneBall .. FifteenBall) at rest on the bed; repeat in "
                     "handle order");
    shot->add_option("--force", options->force,
                     "Impulse FX,FY,FZ in feet per frame for CueBall (else the first ball)");
    shot->add_option("--at", options->at,
                     "Point PX,PY,PZ in feet where the impulse acts (default the centre)");
    shot->add_option("--frames", options->frames, "Run exactly N physics frames (default: until all rest)");
    shot->add_option("--tick", options->tick, "Advance in ticks of S seconds (default 0.004166667)");
    shot->add_flag("--trace", options->trace, "Print one JSON line per physics frame");
    SimShotJudge::AddOptions(*shot, options->judge);
    return [options]() {
        try {
            return RunShot(*options);
        } catch (const ArgumentError& error) {
            std::cerr << "zanthpool sim shot: " << error.Message() << "\n";
            return 2;
        }
    };
}

}  // namespace

ZP_REGISTER_SIM_COMMAND("shot", SetUpShot);

}  // namespace zp::tool
