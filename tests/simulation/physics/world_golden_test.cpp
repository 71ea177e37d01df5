// Pinned results of the simulation: the exact bits of seeded random shots and of the shipped racks'
// breaks, folded over every tick and every contact event, as this code computes them. Peers online
// and the computer opponent's tryouts rely on these bits, so any change to them (a reordered
// operation, a contraction, a shortcut that is not exact) fails here.
// To print the values after a deliberate change of the physics: ZP_PRINT_GOLDEN=1.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/codec/Fnv1a.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/BallFixture.h"
#include "simulation/physics/BallStateHash.h"
#include "simulation/physics/HeadlessBall.h"
#include "simulation/physics/ScriptedBreak.h"

namespace zp {
namespace {

using test::StandardTable;

// Every value folds in as eight bytes, a float as its bits widened to 64.
std::uint64_t Fold(std::uint64_t hash, std::uint64_t value) {
    // FNV-1a feeds the running hash into the next step, so the order of the folds counts as much
    // as their values: swapping two Fold calls changes the result even when the same numbers go
    // in.
    return Fnv1a::AddLittleEndian(hash, value, 8);
}

std::uint64_t FoldFloat(std::uint64_t hash, float value) {
    return Fold(hash, std::bit_cast<std::uint32_t>(value));
}

// The innermost call runs first, so the components go in as x, then y, then z.
std::uint64_t FoldVector(std::uint64_t hash, const Vector3& v) {
    return FoldFloat(FoldFloat(FoldFloat(hash, v.x), v.y), v.z);
}

// Unset, empty or starting with '0' means off, so "0" and "01" print nothing while "1" or "yes"
// do. Printing leaves the comparisons in place: a run that prints new values still fails against
// the old ones.
bool PrintGolden() {
    const char* print = std::getenv("ZP_PRINT_GOLDEN");
    return print != nullptr && print[0] != '\0' && print[0] != '0';
}

// A container whose every callback folds its arguments into a running hash, together with the
// balls' state after every tick.
class GoldenWorld {
public:
    // The switch is set before a ball is added, so it holds for the whole run.
    explicit GoldenWorld(bool skipping) { m_Container.SetContactSkippingEnabled(skipping); }
    // The callbacks handed to the container capture this, and the container is given pointers into
    // m_Balls. A copy would carry callbacks that still write to the first world, so copying is
    // ruled out, and with it the implicit move.
    GoldenWorld(const GoldenWorld&) = delete;
    GoldenWorld& operator=(const GoldenWorld&) = delete;

    void Add(const std::string& name, float x, float z) {
        // A deque keeps its elements where they are when it grows at the end, so the pointers
        // given out for earlier balls stay valid. A vector could move them all on the next Add.
        m_Balls.emplace_back(name);
        const int handle = m_Container.AddBall(
            &m_Balls.back(), Vector3(x, test::d_BedBallY, z), Matrix4x4::Identity(), StandardTable(),
            [this](const std::string& ball, const Vector3& position, ZanthCollisionPool::SurfaceTypes surface,
                   float force, const BallPhysics::CushionCollisionInfo& cushion) {
                // The leading 1, 2, 3 or 4 marks which callback fired, so that events of different
                // kinds cannot pass for each other when their arguments happen to match.
                m_Events = Fold(m_Events, 1u);
                // Only the length of the name goes in. Two balls whose names are equally long look
                // the same here and are told apart by the position that follows.
                m_Events = Fold(m_Events, ball.size());
                m_Events = FoldVector(m_Events, position);
                m_Events = Fold(m_Events, static_cast<std::uint64_t>(surface));
                m_Events = FoldFloat(m_Events, force);
                // Of the cushion data only the start point is folded; a change in another field of
                // it would not show in this hash.
                m_Events = FoldVector(m_Events, cushion.cushionStart);
            },
            [this](const std::string& ball, const Vector3& position, const Vector3& velocity) {
                m_Events = Fold(m_Events, 2u);
                m_Events = Fold(m_Events, ball.size());
                m_Events = FoldVector(m_Events, position);
                m_Events = FoldVector(m_Events, velocity);
            },
            [this](const std::string& ball, const Vector3& position, float magnitude, bool countsAsCushion) {
                m_Events = Fold(m_Events, 3u);
                m_Events = Fold(m_Events, ball.size());
                m_Events = FoldVector(m_Events, position);
                m_Events = FoldFloat(m_Events, magnitude);
                m_Events = Fold(m_Events, countsAsCushion ? 1u : 0u);
            });
        m_Container.SetBallInPlay(handle, true, true);
    }

    // Runs to rest (or the frame limit) in ticks of the given size; returns the running hash of the
    // balls after every tick, every contact event, the frames and the balls potted.
    std::uint64_t RunToRest(float tickSeconds, bool tryout, int breakCounter, long maxFrames) {
        // Two hashes run side by side: this one takes the balls' state tick by tick, m_Events
        // takes the callbacks as they fire, and they are joined after the loop. Neither m_Events
        // nor m_Potted is reset here, so a world serves one run.
        std::uint64_t hash = BallStateHash::d_Seed;
        long frames = 0;
        // The limit counts the physics frames that Tick reports, not the ticks, and is looked at
        // between ticks only. A tick that covers several frames may therefore end a little beyond
        // maxFrames.
        while (frames < maxFrames) {
            frames += m_Container.Tick(
                tickSeconds, m_Potted,
                [this, &breakCounter](IBallView& ball, IBallView& other, float force) {
                    // The hook is optional, and calling an empty std::function would throw. It
                    // gets the same breakCounter variable that is passed to Tick, so a value it
                    // writes is the one the next Tick starts from.
                    if (m_ContactHook) {
                        m_ContactHook(ball, other, breakCounter);
                    }
                    m_Events = Fold(m_Events, 4u);
                    // The pair is folded in the order it is reported: a contact of 1 with 2 hashes
                    // differently from one of 2 with 1, so swapped roles count as a change.
                    m_Events = Fold(m_Events, static_cast<std::uint64_t>(ball.GetBallNumber()));
                    m_Events = Fold(m_Events, static_cast<std::uint64_t>(other.GetBallNumber()));
                    m_Events = FoldFloat(m_Events, force);
                },
                tryout, breakCounter);
            // Folding after each tick pins the whole path. Two runs that end with the balls in the
            // same places still differ if they got there differently.
            hash = Fold(hash, BallStateHash::Of(m_Container));
            // Tested after the fold, so the state at rest is part of the hash, and a world whose
            // balls are asleep from the start still runs one tick.
            if (m_Container.AreAllBallsAsleep()) {
                break;
            }
        }
        hash = Fold(hash, m_Events);
        hash = Fold(hash, static_cast<std::uint64_t>(frames));
        // The numbers go in as they stand in the deque, so the order of potting matters as well as
        // which balls went down.
        for (const int number : m_Potted) {
            hash = Fold(hash, static_cast<std::uint64_t>(number));
        }
        return hash;
    }

    BallContainer& Container() { return m_Container; }
    // Called first at every ball contact, with the break counter of the run.
    void SetContactHook(std::function<void(IBallView&, IBallView&, int&)> hook) { m_ContactHook = std::move(hook); }

private:
    std::function<void(IBallView&, IBallView&, int&)> m_ContactHook;
    std::deque<HeadlessBall> m_Balls;
    // Declared after m_Balls so that it is destroyed first: members go in reverse order, and the
    // container holds pointers to those balls.
    BallContainer m_Container;
    std::deque<int> m_Potted;
    std::uint64_t m_Events = BallStateHash::d_Seed;
};

// Up to 16 balls scattered or packed (neighbours closer than a diameter), a strike with spin in a
// random direction, sometimes a held break, sometimes a tryout.
std::uint64_t RunRandomShot(std::uint32_t seed, bool skipping) {
    // Unsigned arithmetic wraps, which spreads neighbouring seeds far apart: seed 0 gives 12345,
    // seed 1 gives 2654448106 and seed 2 gives 1013916571. Everything below is drawn from this one
    // sequence, so adding, dropping or moving a draw shifts all later ones and changes the pinned
    // hashes.
    test::ShotRandom random(seed * 2654435761u + 12345u);
    GoldenWorld world(skipping);
    // The cast cuts off the fraction: a draw of 0 gives 2 balls, 0.5 gives 2 + 7 = 9, and even a
    // draw of 1 stays at 2 + 14 = 16, since 14.99 is below 15.
    const int count = 2 + static_cast<int>(random.Next() * 14.99f);
    const bool packed = random.Next() < 0.35f;
    for (int i = 0; i < count; ++i) {
        float x = 0.0f;
        float z = 0.0f;
        // Ball 0 is the one struck and is scattered even when the rest are packed. The others fill
        // rows of five with a spacing drawn anew for each ball; with 0.18, ball 7 has column 2 and
        // row 1 and lands at x = -0.24, z = 1.18.
        if (packed && i > 0) {
            const float spacing = random.Range(0.17f, 0.19f);
            x = -0.6f + spacing * static_cast<float>(i % 5);
            z = 1.0f + spacing * static_cast<float>(i / 5);
        } else {
            x = random.Range(-2.15f, 2.15f);
            z = random.Range(-4.35f, 4.35f);
        }
        world.Add(test::d_BallNames[static_cast<std::size_t>(i)], x, z);
    }
    const Vector3 centre = world.Container().GetBallPosition(0);
    const Vector3 tip(random.Range(-0.08f, 0.08f), random.Range(-0.08f, 0.08f), random.Range(-0.08f, 0.08f));
    const float speed = random.Range(0.002f, 0.1f);
    Vector3 direction;
    // A packed shot is aimed at a point inside the pack, level with the ball's centre, and
    // normalised so that speed alone sets its strength. A scattered one takes an angle from the
    // full circle and a slight tilt up or down, which is not normalised and lengthens it by at
    // most half a percent.
    if (packed) {
        direction = (Vector3(random.Range(-0.5f, 0.3f), centre.y, 1.3f) - centre).Normalized();
    } else {
        const float angle = random.Range(0.0f, 6.2831853f);
        direction = Vector3(std::sin(angle), random.Range(-0.1f, 0.1f), std::cos(angle));
    }
    // The force acts at a point beside the centre, which is what gives the ball its spin.
    world.Container().ApplyForceToBall(0, centre + tip, direction * speed);
    const float held = random.Next();
    // A draw of 0.1 starts the break counter at 99999, which is above the 40000 frames the shot
    // may last; 0.2 starts it at 120; from 0.3 up it is 0.
    const int breakCounter = held < 0.15f ? 99999 : (held < 0.3f ? 120 : 0);
    const bool tryout = random.Next() < 0.3f;
    // Only a shot that is no tryout draws a number for its tick. That uneven use of the sequence
    // does no harm here because nothing is drawn afterwards.
    const float tick = tryout ? 0.5f : (random.Next() < 0.5f ? 1.0f / 60.0f : 1.0f / 30.0f);
    return world.RunToRest(tick, tryout, breakCounter, 40000);
}

struct RackBall {
    std::string name;
    float x;
    float z;
};

// NAME:X:Z lines, '#' comments.
std::vector<RackBall> ReadLayout(const std::string& file) {
    std::vector<RackBall> balls;
    // ZP_SOURCE_DIR has to come from the build as a string. A file that cannot be opened makes the
    // first getline fail and gives an empty list, which the tests catch by asking for at least
    // nine balls.
    std::ifstream in(std::string(ZP_SOURCE_DIR) + "/data/layouts/" + file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // Without a colon, first is npos and first + 1 wraps to 0; the second search then finds
        // nothing either, and the line is skipped below.
        const auto first = line.find(':');
        const auto second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) {
            continue;
        }
        // In "Ball:0.1:2.5" the colons are at 4 and 8, so the name is the first 4 characters, x
        // the 3 characters from 5, and z the rest from 9. std::stof throws when a field does not
        // begin with a number, which fails the test instead of placing a ball wrongly.
        balls.push_back({line.substr(0, first), std::stof(line.substr(first + 1, second - first - 1)),
                         std::stof(line.substr(second + 1))});
    }
    return balls;
}

// One pinned break. The tip is an offset from the cue ball's centre, the force is applied as given
// without normalising, and the tick is in seconds.
struct BreakCase {
    const char* layout;
    float cueX;
    Vector3 tip;
    Vector3 force;
    float tick;
    bool tryout;
    int breakCounter;
};

// Contact skipping is on for these breaks. The order in which balls are added is part of what is
// pinned, as the container's handles and the state hash follow from it.
std::uint64_t RunBreak(const BreakCase& c, const std::vector<RackBall>& rack) {
    GoldenWorld world(true);
    for (const RackBall& ball : rack) {
        world.Add(ball.name, ball.x, ball.z);
    }
    world.Add("CueBall", c.cueX, -3.375f);
    // The cue ball is added after the rack, and racks differ in size, so its handle is looked up
    // by name rather than assumed to be 0 as in the random shots.
    const int cue = world.Container().GetBallHandleFromName("CueBall");
    const Vector3 centre = world.Container().GetBallPosition(cue);
    world.Container().ApplyForceToBall(cue, centre + c.tip, c.force);
    return world.RunToRest(c.tick, c.tryout, c.breakCounter, 200000);
}

// Three rows for each rack: a straight centre hit at 60 ticks a second, the same hit as a tryout
// in half-second ticks, and an off-centre hit from the side with the break counter at 120. Row i
// belongs to entry i of d_BreakGolden, so inserting or moving a row needs the same done there.
const std::array<BreakCase, 9> d_Breaks = {{
    {"rack-8ball.txt", 0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.07f}, 1.0f / 60.0f, false, 0},
    {"rack-8ball.txt", 0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.07f}, 0.5f, true, 0},
    {"rack-8ball.txt", 0.6f, {0.02f, -0.03f, 0.0f}, {-0.012f, 0.0f, 0.08f}, 1.0f / 60.0f, false, 120},
    {"rack-9ball.txt", 0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.07f}, 1.0f / 60.0f, false, 0},
    {"rack-9ball.txt", 0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.07f}, 0.5f, true, 0},
    {"rack-9ball.txt", -0.4f, {0.0f, 0.04f, 0.0f}, {0.008f, 0.0f, 0.075f}, 1.0f / 60.0f, false, 120},
    {"rack-10ball.txt", 0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.07f}, 1.0f / 60.0f, false, 0},
    {"rack-10ball.txt", 0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.07f}, 0.5f, true, 0},
    {"rack-10ball.txt", 0.3f, {-0.03f, 0.0f, 0.0f}, {-0.004f, 0.0f, 0.06f}, 1.0f / 60.0f, false, 120},
}};

// clang-format off
const std::array<std::uint64_t, 9> d_BreakGolden = {{
    0xb3357ca7ee6509ddULL,
    0xaada1e6f3ae1d402ULL,
    0x652cde3a5acc4f73ULL,
    0x7dbf1486bc48699fULL,
    0xfeede1c021c3ab63ULL,
    0x9b3a1d2645a3aba5ULL,
    0xd2f5d01a9d230585ULL,
    0x3cd9d2304db55efbULL,
    0xc5d93031db0d4d07ULL,
}};

// The index is the seed of RunRandomShot, and the size of the array decides how many seeds the
// tests run. Entries must keep their places; new ones can only go at the end.
const std::array<std::uint64_t, 200> d_ShotGolden = {{
    0xadd68c32b0d15d7aULL,
    0x1f9abe0cbf891627ULL,
    0x801f78eefe0fdad1ULL,
    0xa47523b5cbbcc05bULL,
    0xc598892ca87be419ULL,
    0x5d61a92162faa45eULL,
    0xccf0d0189105bd35ULL,
    0x2629c9b52379fe58ULL,
    0xb205c5754542863cULL,
    0x323c3642b1bf1a8cULL,
    0x0cff9677ca18aa2eULL,
    0xf2affcb9656dbae4ULL,
    0x676a714f66f08349ULL,
    0x10ffd5bc744361aeULL,
    0xa608f5ed0035405fULL,
    0x8967ec28bf7c7b0bULL,
    0x7c506c0c088be175ULL,
    0x6ecde87cf30015d7ULL,
    0x3840554a96ea0b0dULL,
    0x0d057e8a78a9ab03ULL,
    0x80597f12e835243cULL,
    0x524e337893b84887ULL,
    0x5ce6e535a0ed066dULL,
    0x286d5d3e1a061cc3ULL,
    0xdb7bb0c92aff1e51ULL,
    0x33bbd28bd1ef0d3fULL,
    0xaaccca1d3e88412fULL,
    0x5f9a5d81829801ddULL,
    0x72fd27a6b25d44d1ULL,
    0x07e99ba1881031d0ULL,
    0x449f1add0ad335bcULL,
    0x8ac498bf4aa063a3ULL,
    0xf88fe3c3d8e1de2aULL,
    0x937fc73ad6b311c2ULL,
    0xf084a2d9c5476ae7ULL,
    0xcd60cbc02d24b029ULL,
    0x471b1837f1b0540aULL,
    0x67c0fbcff5c81487ULL,
    0x5e0809d1aacbcbc5ULL,
    0xe844bab825a48a77ULL,
    0x293a2a1d35b19a10ULL,
    0x29c4b4e67345bd0bULL,
    0x82685431575fe1deULL,
    0xd6131cfda843c961ULL,
    0xbfbec5fee0ad0209ULL,
    0x5df800a028cf5fa9ULL,
    0x455c0779d7ba2254ULL,
    0x940485f27e1b20c8ULL,
    0x3e50db1aac4f34fcULL,
    0xf3e9b0652ee342ccULL,
    0x29b125aedddae966ULL,
    0x4cc90ed3b791110aULL,
    0x98f931b8ba3c9fc4ULL,
    0x1b1bede5f51c696dULL,
    0xfdd38eff38f44981ULL,
    0xd1c3d1a4ce80729fULL,
    0x72e24898932c78feULL,
    0x7810b0a84a158780ULL,
    0xcd6431313f507199ULL,
    0x12d83f005d495a82ULL,
    0xab27b2ac500d4dadULL,
    0xfa0564da73784ec4ULL,
    0xe11f376ec614d984ULL,
    0x3aed8bc3db375300ULL,
    0x801e280300398b70ULL,
    0x2a94a2f143c9f459ULL,
    0x402c5c15e485cfbfULL,
    0xb79d24945d469950ULL,
    0x39a5775573285836ULL,
    0x8bd4b28a91a8d4afULL,
    0x3d0923f2accddb40ULL,
    0x941c59c368a0085dULL,
    0x9119f59fd19f5395ULL,
    0x96ecc9c0cd0edfe4ULL,
    0xe9e9ace571bbcfdcULL,
    0x4e5e98aa4ca48d9fULL,
    0x8f7bd3bcfad060eeULL,
    0x849ba4f85d1455d5ULL,
    0x9a5726b53942cabbULL,
    0xab75c1c8980f45daULL,
    0xf01e6f846a8ea82eULL,
    0xdd825b1548d8e30fULL,
    0xce38f60e71296ff5ULL,
    0x63782bf54c707a87ULL,
    0xb8a0e0332eb60bd7ULL,
    0x8635d3bba2e461d5ULL,
    0xb7c2f0558f050805ULL,
    0x110102f4a5550d54ULL,
    0x9b9834402a7fe470ULL,
    0x712b99ac5afc1586ULL,
    0x72b9a83a864e75e4ULL,
    0x745e3ce846b6043fULL,
    0xdf8db8f458ae07f3ULL,
    0xc0787aed94ea11daULL,
    0x4e296403f8db944aULL,
    0x3c87344146b02086ULL,
    0x1601a215faa03270ULL,
    0x1ad4747df8b7dd34ULL,
    0xf0dcf383a33abf2fULL,
    0x9c16cced64995cdbULL,
    0x10e68baabcd10338ULL,
    0xf7efc9f96817061dULL,
    0xbec8e0e76785c3a3ULL,
    0xfde5e0bd484bc4f2ULL,
    0xfb9297d87e0c6803ULL,
    0xe146b2e9a28413deULL,
    0x52180cf5fab7b76aULL,
    0x99dca99dfea2f1b8ULL,
    0x0f6a8018b7f52dbfULL,
    0x19f00e0810369939ULL,
    0xe6df420828bbeecaULL,
    0xdaf183bdb8a33f98ULL,
    0x69cc453ad0eac759ULL,
    0x1ee91402076b4425ULL,
    0xd9ba11abeac6a9d6ULL,
    0x0f0afd211232b492ULL,
    0x5c44a47ab7c3b770ULL,
    0x4f91a15a0cc50affULL,
    0xdc09430f48fac540ULL,
    0x61a7babff36c0ae3ULL,
    0xe667fc3478865564ULL,
    0xddc250a829d726dbULL,
    0xfa77d9c32cc06f4eULL,
    0x06b70ff56be3dd7fULL,
    0x2c44d81fab5293a2ULL,
    0x9e2563448421d974ULL,
    0x5eb07fd10e1e28cbULL,
    0x92f1d123443ea41aULL,
    0x1366bd79a377aa36ULL,
    0x13d90907d146f2b3ULL,
    0x91c49e7fce8821bdULL,
    0x105f05378d950390ULL,
    0x8d436d7f92ce1a6dULL,
    0x538dace822b89e5cULL,
    0xfe9ab8dba60e3ce2ULL,
    0x13b075e36b9c59d0ULL,
    0x7c5594b299d5b384ULL,
    0xdfdf9f1026c8bb8cULL,
    0x786947330ce77419ULL,
    0x89e0a7b0ea1ceb4fULL,
    0x9c4e7dc158099474ULL,
    0x8e094f7136d729ebULL,
    0x35e65ca5cb2d713cULL,
    0xcb04f3c8ce415bf0ULL,
    0xae5bf16491e354e8ULL,
    0x9a7fc2d28b5cdbb2ULL,
    0x18dba0da72065188ULL,
    0x2fbfd70da60c05e6ULL,
    0x86d166d50af75d27ULL,
    0x8bca3206b72c67edULL,
    0x19239d5971ce3b92ULL,
    0x1345944a536a80daULL,
    0x37f76b2f3bed7e8cULL,
    0x334335f63b2a4cf7ULL,
    0xa57086b1f4a1923fULL,
    0x87b9383e0d3a2b13ULL,
    0x679d014a94040dcaULL,
    0xeb8d08d2d850712aULL,
    0xae694825bc2efbeaULL,
    0x0255e333fa40b77dULL,
    0xeb3784a0f28a07bdULL,
    0xba67306279c3ff13ULL,
    0xb879465e6b495678ULL,
    0xf246f7cbf02b0293ULL,
    0x223ba3b36e94c3afULL,
    0x748b97d5ef6760f8ULL,
    0x60d5a6e661a425c5ULL,
    0xd80250942f6f4bc5ULL,
    0x15a5896eacb2440aULL,
    0x97bba635941934c1ULL,
    0xe428eb505ae1b577ULL,
    0x0d36312a328a135bULL,
    0x29b7d0a1459240ebULL,
    0x13b9a7ef9c3b7bb0ULL,
    0x65234b30de9c9467ULL,
    0x6aae4d6bc546c95cULL,
    0xa39b00a6275d6d81ULL,
    0xb4522890b716ca39ULL,
    0x802826ea2f942120ULL,
    0x15cff0f88b675289ULL,
    0xf242a6fc0557afadULL,
    0xc77d1c37ab0fbd16ULL,
    0xa3b254ca72b7752fULL,
    0x76d92ce34971af85ULL,
    0x7a1fb24a0bd4654eULL,
    0x061b26e6bf35dc6cULL,
    0xba6aa6c900cef316ULL,
    0x34dc43a6946628d7ULL,
    0x5937698a9b518eb3ULL,
    0xad1d4cd7feb10c6fULL,
    0x5b25dce43c4b5c7bULL,
    0x2aa28df47127307fULL,
    0x0ce55e187b3299ceULL,
    0x35139c9921754238ULL,
    0x9c602bc3697b6134ULL,
    0x8edac1bff91a5599ULL,
    0x9393e590d1165440ULL,
    0x3f10accb3c97ead9ULL,
    0x30da24d6f8a1b8f5ULL,
    0xe2b577f941478433ULL,
}};
// clang-format on

TEST(WorldGoldenTest, TheShippedRacksBreakToTheSameBits) {
    for (std::size_t i = 0; i < d_Breaks.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<RackBall> rack = ReadLayout(d_Breaks[i].layout);
        // A missing or cut-off layout stops the test here, before a hash of a nearly empty table
        // is compared or printed as if it were a real break.
        ASSERT_GE(rack.size(), 9u);
        const std::uint64_t hash = RunBreak(d_Breaks[i], rack);
        if (PrintGolden()) {
            // Printed in the form of the array's own lines, ready to paste. The cast is needed
            // because uint64_t is unsigned long on some platforms, while %llx expects unsigned
            // long long.
            std::printf("    0x%016llxULL,\n", static_cast<unsigned long long>(hash));
        }
        // EXPECT rather than ASSERT, so one run goes through all the cases and prints or reports
        // each of them.
        EXPECT_EQ(hash, d_BreakGolden[i]);
    }
}

// The break a match plays: armed from the strike, at the first ball contact every ball of the
// rack (in slot order, the cue ball last) gets its scripted velocity, then the hold settles.
struct ScriptedBreakCase {
    const char* layout;
    ScriptedBreak::ERackTypes rack;
    // The sign also picks the side of the script: below zero the break is mirrored, so -0.6 is
    // mirrored while 0 and 1.8 are not.
    float cueX;
    Vector3 force;
    float tick;
    bool tryout;
    std::uint32_t randomSeed;
    // Kept in the row itself, unlike the plain breaks, so rows can be moved without touching a
    // second table.
    std::uint64_t golden;
};

// clang-format off
const std::array<ScriptedBreakCase, 6> d_ScriptedBreaks = {{
    {"rack-8ball.txt", ScriptedBreak::ERackTypes::e8Ball, 0.0f, {0.0f, 0.0f, 0.07f}, 1.0f / 60.0f, false, 1u, 0xbb74bae5d5d66f60ULL},
    {"rack-8ball.txt", ScriptedBreak::ERackTypes::e8Ball, -0.6f, {0.00903f, 0.0f, 0.07949f}, 0.5f, true, 2u, 0x00eacdc1b2e01a98ULL},
    {"rack-9ball.txt", ScriptedBreak::ERackTypes::e9Ball, 1.8f, {-0.0242f, 0.0f, 0.07099f}, 1.0f / 60.0f, false, 3u, 0xd076de91ebdc65eaULL},
    {"rack-9ball.txt", ScriptedBreak::ERackTypes::e9Ball, -1.8f, {0.0242f, 0.0f, 0.07099f}, 1.0f / 60.0f, false, 4u, 0x89a322a3a288c513ULL},
    {"rack-10ball.txt", ScriptedBreak::ERackTypes::e10Ball, 0.45f, {-0.005582f, 0.0f, 0.069777f}, 1.0f / 60.0f, false, 5u, 0x34bd6a819821f6d9ULL},
    {"rack-10ball.txt", ScriptedBreak::ERackTypes::e10Ball, -0.45f, {0.005582f, 0.0f, 0.069777f}, 0.5f, true, 6u, 0x14ac9caa267c041bULL},
}};
// clang-format on

std::uint64_t RunScriptedBreak(const ScriptedBreakCase& c, const std::vector<RackBall>& rack, bool& applied) {
    GoldenWorld world(true);
    for (const RackBall& ball : rack) {
        world.Add(ball.name, ball.x, ball.z);
    }
    world.Add("CueBall", c.cueX, -3.375f);
    BallContainer& container = world.Container();
    const int cue = container.GetBallHandleFromName("CueBall");
    ScriptedBreak::Rack script;
    script.m_Type = c.rack;
    script.m_Mirrored = c.cueX < 0.0f;
    // The balls were added in slot order, so slot and handle are the same number, up to and
    // including the cue ball at the end.
    for (int h = 0; h < container.GetNumBallsInContainer(); ++h) {
        script.m_SlotHandles.push_back(h);
    }
    test::ShotRandom random(c.randomSeed);
    // All the random numbers are drawn before the strike, so they depend on the seed alone and not
    // on how the simulation runs.
    for (float& r : script.m_Randoms) {
        r = random.Next();
    }
    bool armed = true;
    applied = false;
    // The hook refers to locals of this function, which is sound because the run happens in the
    // return statement, while they are all alive. Nothing here sets armed back to false: it is
    // handed to OnFirstContact, and as long as it stays true each further contact makes that call
    // again.
    world.SetContactHook([&](IBallView& ball, IBallView& other, int& breakCounter) {
        if (armed) {
            ScriptedBreak::OnFirstContact(armed, breakCounter, container, script, cue, ball, other);
            applied = true;
        }
    });
    const Vector3 centre = container.GetBallPosition(cue);
    // Struck through the centre, without a tip offset; the sideways part of the force makes up for
    // a cue ball placed off the middle.
    container.ApplyForceToBall(cue, centre, c.force);
    return world.RunToRest(c.tick, c.tryout, ScriptedBreak::d_ArmedFrames, 200000);
}

TEST(WorldGoldenTest, TheScriptedBreaksGiveTheSameBits) {
    for (std::size_t i = 0; i < d_ScriptedBreaks.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<RackBall> rack = ReadLayout(d_ScriptedBreaks[i].layout);
        ASSERT_GE(rack.size(), 9u);
        bool applied = false;
        const std::uint64_t hash = RunScriptedBreak(d_ScriptedBreaks[i], rack, applied);
        // Without this check, a cue ball that missed would show only as a different hash, with no
        // hint that the script had not run at all.
        EXPECT_TRUE(applied) << "the cue ball never reached the rack";
        if (PrintGolden()) {
            std::printf("    0x%016llxULL,\n", static_cast<unsigned long long>(hash));
        }
        EXPECT_EQ(hash, d_ScriptedBreaks[i].golden);
    }
}

TEST(WorldGoldenTest, RandomShotsGiveTheSameBits) {
    for (std::uint32_t seed = 0; seed < d_ShotGolden.size(); ++seed) {
        SCOPED_TRACE(seed);
        // Contact skipping is on here; the next test runs some of the same seeds with it off.
        const std::uint64_t hash = RunRandomShot(seed, true);
        if (PrintGolden()) {
            std::printf("    0x%016llxULL,\n", static_cast<unsigned long long>(hash));
        }
        EXPECT_EQ(hash, d_ShotGolden[seed]);
    }
}

TEST(WorldGoldenTest, RandomShotsGiveTheSameBitsWithoutContactSkipping) {
    // Every fortieth: the skipping and the full tests agree on these too.
    for (std::uint32_t seed = 0; seed < d_ShotGolden.size(); seed += 40) {
        SCOPED_TRACE(seed);
        // Seeds 0, 40, 80, 120 and 160 are held to the very values pinned with skipping on, so a
        // shortcut that alters a single bit in one of these shots shows up as a failure.
        EXPECT_EQ(RunRandomShot(seed, false), d_ShotGolden[seed]);
    }
}

// The balls' orientations after every tick of a shot (the ball state above leaves them out), folded
// into one hash. Seeds of even number pack the object balls ahead of the cue ball, which is struck
// off centre so that it spins.
std::uint64_t OrientationHashOfShot(int count, std::uint32_t seed, float tick, bool tryout) {
    test::ShotRandom random(seed * 2654435761u + 12345u);
    std::deque<HeadlessBall> balls;
    BallContainer container;
    for (int i = 0; i < count; ++i) {
        balls.emplace_back(test::d_BallNames[static_cast<std::size_t>(i)]);
        // The position is drawn for each ball even if it is replaced just below, so the number of
        // draws depends on count alone, and the tip and aim come from the same place in the
        // sequence for packed and scattered shots.
        Vector3 at(-2.0f + 4.0f * random.Next(), test::d_BedBallY, -4.2f + 8.4f * random.Next());
        // Rows of four, counted from ball 1, which leaves the first place of the first row empty:
        // ball 1 is at x = -0.2, z = 1.0, ball 5 at x = -0.2, z = 1.2 and ball 15 at x = 0.2, z =
        // 1.6.
        if (i > 0 && seed % 2u == 0u) {
            // A loose pack ahead of the cue ball.
            at = Vector3(-0.4f + 0.2f * static_cast<float>(i % 4), test::d_BedBallY,
                         1.0f + 0.2f * static_cast<float>(i / 4));
        }
        if (i == 0) {
            at = Vector3(0.0f, test::d_BedBallY, -3.0f);
        }
        // No callbacks are given, as only the rotation matrices are hashed here.
        const int handle = container.AddBall(&balls.back(), at, Matrix4x4::Identity(), StandardTable(),
                                             nullptr, nullptr, nullptr);
        container.SetBallInPlay(handle, true, true);
    }
    const Vector3 tip(-0.06f + 0.12f * random.Next(), -0.06f + 0.12f * random.Next(), 0.0f);
    const Vector3 aim =
        (Vector3(-0.3f + 0.6f * random.Next(), test::d_BedBallY, 1.4f) - container.GetBallPosition(0))
            .Normalized();
    // The aim has unit length, so the force lies between 0.02 and 0.07, and the tip moves the
    // point of impact up to 0.06 sideways and up or down.
    container.ApplyForceToBall(0, container.GetBallPosition(0) + tip, aim * (0.02f + 0.05f * random.Next()));
    std::uint64_t hash = BallStateHash::d_Seed;
    std::deque<int> potted;
    int breakCounter = 0;
    long frames = 0;
    while (frames < 40000) {
        frames += container.Tick(tick, potted, nullptr, tryout, breakCounter);
        // Handles are taken to run from 0 in the order of adding. Each ball's matrix is folded
        // element by element after each tick, so a longer or shorter run changes the hash too,
        // although the frame count itself is left out.
        for (int h = 0; h < count; ++h) {
            const Matrix4x4& m = container.GetBall(h)->GetBallPhysics()->GetRotationMatrix();
            for (const float f : m.m) {
                hash = FoldFloat(hash, f);
            }
        }
        if (container.AreAllBallsAsleep()) {
            break;
        }
    }
    return hash;
}

// The number of balls belongs to the case as much as the seed: another count uses up more or fewer
// draws and so changes the strike as well.
struct OrientationCase {
    int balls;
    std::uint32_t seed;
    float tick;
    bool tryout;
    std::uint64_t golden;
};

// clang-format off
const std::array<OrientationCase, 5> d_OrientationGolden = {{
    {16, 1u, 1.0f / 60.0f, false, 0x6d51afb86ee9d75cULL},
    {16, 2u, 1.0f / 60.0f, false, 0xc9f2c72817f57e5cULL},
    {16, 4u, 0.5f, true, 0x37c80986b87cdd7bULL},
    {9, 7u, 1.0f / 240.0f, false, 0xd8c70b3398f0e1cfULL},
    {2, 3u, 1.0f / 60.0f, false, 0x9ac5b5825f3bbe95ULL},
}};
// clang-format on

TEST(WorldGoldenTest, TheBallsTurnToTheSameBits) {
    for (const OrientationCase& shot : d_OrientationGolden) {
        // The seeds in the table are all different, so the seed is enough to name the failing row.
        SCOPED_TRACE(shot.seed);
        const std::uint64_t hash = OrientationHashOfShot(shot.balls, shot.seed, shot.tick, shot.tryout);
        if (PrintGolden()) {
            std::printf("    0x%016llxULL,\n", static_cast<unsigned long long>(hash));
        }
        EXPECT_EQ(hash, shot.golden);
    }
}

}  // namespace
}  // namespace zp
