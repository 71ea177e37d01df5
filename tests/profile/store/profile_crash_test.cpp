// A killed process never damages the profile: a child writes profile values in a tight loop and
// is killed with SIGKILL at a random moment (during its start-up check too), many times over.
// Every reopen must pass the start-up check without a reset, and each key must hold the last
// value whose write the child saw committed, or the one write after it.
#include "profile/profile_Fixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace zp {
namespace {

using Entry = PersistentDataCheckSumEntry;

constexpr int d_Rounds = 20;
constexpr int d_MaxWritesPerRound = 200000;
constexpr int d_NumKeys = 4;
constexpr int32_t d_ReadyMarker = -1;  // sent once the child's start-up check is done

// The values the loop writes, one key per step in turn; each step's value is unique to it.
struct ProfileState {
    std::map<int, int64_t> m_Values;  // key index -> step value; absent: still the default
    bool operator==(const ProfileState&) const = default;
};

int64_t StepValue(int round, int step) {
    return static_cast<int64_t>(round + 1) * 1000000 + step;
}

// False when the profile refused the write.
bool WriteStep(PersistentDataContainer& profile, int key, int64_t value) {
    switch (key) {
        case 0:
            return profile.SetInt("Stats", "CrashInt", static_cast<int32_t>(value));
        case 1:
            return profile.SetString("Stats", "CrashText", "text " + std::to_string(value));
        case 2:
            return profile.SetLong("Stats", "CrashLong", -1, value * 1000003);
        default:
            return profile.SetInt("Stats", "CrashPlayer", 1, static_cast<int32_t>(value));
    }
}

ProfileState ReadState(PersistentDataContainer& profile, const ProfileState& defaults) {
    ProfileState state;
    const auto keep = [&](int key, std::optional<int64_t> value) {
        if (value) {
            state.m_Values[key] = *value;
        } else if (defaults.m_Values.count(key) != 0) {
            state.m_Values[key] = defaults.m_Values.at(key);
        }
    };
    const int32_t number = profile.GetInt("Stats", "CrashInt");
    keep(0, number != 0 ? std::optional<int64_t>(number) : std::nullopt);
    const std::string text = profile.GetString("Stats", "CrashText");
    keep(1, text.rfind("text ", 0) == 0 ? std::optional<int64_t>(std::stoll(text.substr(5))) : std::nullopt);
    const int64_t big = profile.GetLong("Stats", "CrashLong");
    keep(2, big != 0 ? std::optional<int64_t>(big / 1000003) : std::nullopt);
    const int32_t player = profile.GetInt("Stats", "CrashPlayer", 1);
    keep(3, player != 0 ? std::optional<int64_t>(player) : std::nullopt);
    return state;
}

class ProfileCrashTest : public ::testing::Test {
protected:
    // The catalogue plus the loop's keys, registered before the start-up check.
    PersistentDataContainer& OpenProfile() {
        PersistentDataContainer& profile = m_File.Open();
        const Entry keys[] = {
            Entry("Stats", "CrashInt", "Int", "0", false),
            Entry("Stats", "CrashText", "String", "", false),
            Entry("Stats", "CrashLong", "Long", "0", false),
            Entry("Stats", "CrashPlayer", 2, "Int", {"0", "0"}, false),
            Entry("Stats", "Marker", "Int", "0", false),
        };
        profile.SetPersistentDataFields(keys);
        return profile;
    }

    // The child: a normal start, then writes until killed; reports each committed step.
    [[noreturn]] void RunChild(int round, int reportFd) {
        PersistentDataContainer& profile = OpenProfile();
        if (profile.Init()) {
            _exit(3);  // the profile existed already: this is never a first run
        }
        const int32_t ready = d_ReadyMarker;
        if (write(reportFd, &ready, sizeof(ready)) != static_cast<ssize_t>(sizeof(ready))) {
            _exit(4);
        }
        for (int step = 0; step < d_MaxWritesPerRound; ++step) {
            if (!WriteStep(profile, step % d_NumKeys, StepValue(round, step))) {
                _exit(6);  // a refused write is not a committed step
            }
            const int32_t done = step;
            if (write(reportFd, &done, sizeof(done)) != static_cast<ssize_t>(sizeof(done))) {
                _exit(4);
            }
        }
        _exit(5);
    }

    test::ProfileOnFile m_File;
};

TEST_F(ProfileCrashTest, KilledWritersNeverDamageTheProfile) {
    ASSERT_TRUE(OpenProfile().Init());
    EXPECT_TRUE(m_File.Profile().SetInt("Stats", "Marker", 1));
    EXPECT_TRUE(m_File.Profile().SetString("Global", "Name", "Survivor"));
    m_File.Close();

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 30000);

    ProfileState known;
    int roundsWithWrites = 0;
    for (int round = 0; round < d_Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            RunChild(round, report[1]);
        }
        close(report[1]);
        // Every other round counts its kill time from the end of the child's start-up check, so
        // some rounds reach the writes however slowly a loaded machine starts the child; the
        // others may kill it anywhere, start-up included.
        if (round % 2 == 0) {
            int32_t ready = 0;
            ASSERT_EQ(read(report[0], &ready, sizeof(ready)), static_cast<ssize_t>(sizeof(ready)));
            ASSERT_EQ(ready, d_ReadyMarker);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status);
        ASSERT_EQ(WTERMSIG(status), SIGKILL);

        std::optional<int32_t> lastReported;
        int32_t done = 0;
        while (read(report[0], &done, sizeof(done)) == static_cast<ssize_t>(sizeof(done))) {
            if (done != d_ReadyMarker) {
                lastReported = done;
            }
        }
        close(report[0]);

        // What the profile may hold: every reported step applied, and maybe the next one too.
        ProfileState reported = known;
        const int reportedSteps = lastReported ? *lastReported + 1 : 0;
        for (int step = 0; step < reportedSteps; ++step) {
            reported.m_Values[step % d_NumKeys] = StepValue(round, step);
        }
        ProfileState oneMore = reported;
        oneMore.m_Values[reportedSteps % d_NumKeys] = StepValue(round, reportedSteps);
        roundsWithWrites += reportedSteps > 0 ? 1 : 0;

        PersistentDataContainer& profile = OpenProfile();
        EXPECT_FALSE(profile.Init());
        EXPECT_TRUE(m_File.Events().empty());
        EXPECT_FALSE(profile.GetInvalidChecksumDetectedAndReset());
        EXPECT_EQ(profile.GetInt("Stats", "Marker"), 1);
        EXPECT_EQ(profile.GetString("Global", "Name"), "Survivor");
        const ProfileState stored = ReadState(profile, known);
        EXPECT_TRUE(stored == reported || stored == oneMore)
            << "reported steps " << reportedSteps << ", key " << reportedSteps % d_NumKeys;
        known = stored;
        m_File.Close();
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
    // The kill times reach past the start-up check often enough for the loop to write.
    EXPECT_GT(roundsWithWrites, 0);
}

}  // namespace
}  // namespace zp
