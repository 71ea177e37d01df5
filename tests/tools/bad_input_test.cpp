// Bad input to every command, as a hostile user would give it: each is refused with one line that
// names the fault (outside text escaped and cut) and exit code 2, and leaves an existing profile
// byte for byte as it was.
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using zp::testtool::ReadWholeFile;
using zp::testtool::RunZanthpool;
using zp::testtool::ScratchXdgFolder;

// Plays a table of command lines through the tool and holds each result to the same checks: exit
// code 2, exactly one newline, the expected text, and fewer than 600 bytes of output. The fixture
// first writes the malformed and oversized files into a folder whose path replaces {D} in a row's
// arguments, message and environment. The one test makes a profile with a good run, takes a
// snapshot of it, plays all the rows and compares at the end, so a change to the profile is caught
// but not tied to a row.
struct BadInput {
    const char* m_Arguments;  // {D} stands for the folder of the test's input files
    const char* m_Message;    // a part of the one line printed
    // Variable assignments handed to RunZanthpool as its second argument; a row that leaves them
    // out passes an empty string.
    const char* m_Environment = "";
};

// The arguments are shell text: quotes keep a {D} path with spaces in one piece, and $(...) builds
// bytes that are awkward to write here. Command substitution drops a NUL byte, so a\000b reaches
// the tool as ab, and the message expected for that row starts with 'ab. Where a row's message is
// only an option's name, such as --frames, the rest of the wording is left open.
const BadInput d_BadInputs[] = {
    // settings: the file named by the option, by the environment, or by run's option.
    {"settings --settings '{D}/deep.json'", "groups nest deeper than 32 levels"},
    {"settings --settings '{D}/huge-number.json'", "a number is out of range"},
    {"settings --settings /dev/zero", "is a character device, not a regular file"},
    {"settings --settings '{D}/big.json'", "larger than 1048576 bytes"},
    {"settings --settings '{D}'", "is a directory"},
    {"settings --settings '{D}/missing.json'", "not found"},
    {"settings", "groups nest deeper than 32 levels", "ZANTHPOOL_SETTINGS='{D}/deep.json'"},
    {"run --frames 1 --settings '{D}/deep.json'", "groups nest deeper than 32 levels"},
    {"run --frames 1 --settings '{D}/huge-number.json'", "a number is out of range"},
    {"run --frames 1", "is a character device, not a regular file", "ZANTHPOOL_SETTINGS=/dev/zero"},
    {"run --frames 1", "larger than 1048576 bytes", "ZANTHPOOL_SETTINGS='{D}/big.json'"},
    // run: its own checks, and CLI11's, all with code 2.
    {"run --fixed-step nan", "--fixed-step expects seconds above 0 and at most 1/3"},
    {"run --fixed-step 1e308", "--fixed-step expects seconds above 0 and at most 1/3"},
    {"run --fixed-step 0.5", "--fixed-step expects seconds above 0 and at most 1/3"},
    {"run --fixed-step -1", "--fixed-step expects seconds above 0 and at most 1/3"},
    {"run --fixed-step abc", "--fixed-step"},
    {"run --frames 300 --load-at 250:Nowhere", "'250:Nowhere' is not FRAME:SCENE"},
    {"run --frames 300 --load-at 250:BlankScene", "'250:BlankScene' is not FRAME:SCENE"},
    {"run --frames 10 --load-at 250:Game", "'250:Game' is after the last frame (10)"},
    {"run --frames -1", "--frames"},
    {"run --frames 99999999999", "--frames"},
    {"run --no-such-option", "--no-such-option"},
    {"run --screen \"$(printf 'a\\000b\\033[31mc')\"", "'ab\\x1b[31mc' is not WIDTHxHEIGHT"},
    {"run --screen \"$(head -c 100000 /dev/zero | tr '\\0' 'x')\"", "...(100000 bytes)' is not WIDTHxHEIGHT"},
    // sim shot: forces, placements, files and the judge.
    {"sim shot --ball CueBall:0:0 --force 0,0,2e19", "--force \"0,0,2e19\" is too large"},
    {"sim shot --ball CueBall:0:0 --force 3e19,3e19,0", "is too large"},
    {"sim shot --ball CueBall:0:0 --ball OneBall:0:0 --force 0,0,0.05", "CueBall and OneBall overlap"},
    {"sim shot --ball CueBall:0:0 --ball OneBall:0.1:0.1", "CueBall and OneBall overlap"},
    {"sim shot --ball CueBall:3.5:0", "CueBall at 3.5:0 lies off the table"},
    {"sim shot --ball CueBall:0:-6", "CueBall at 0:-6 lies off the table"},
    {"sim shot --ball CueBall:2.3:1", "CueBall at 2.3:1 lies off the bed or inside a cushion"},
    {"sim shot --ball CueBall:0:4.6", "CueBall at 0:4.6 lies off the bed or inside a cushion"},
    {"sim shot --ball CueBall:2.2:4.45", "CueBall at 2.2:4.45 lies in the foot right pocket"},
    {"sim shot --ball CueBall:-2.3:0", "CueBall at -2.3:0 lies in the middle left pocket"},
    {"sim shot --ball CueBall:-2.2:-4.45", "CueBall at -2.2:-4.45 lies in the head left pocket"},
    {"sim shot --layout '{D}' --ball CueBall:0:0", "--layout: \"{D}\" is a directory"},
    {"sim shot --layout /dev/zero --ball CueBall:0:0", "is a character device, not a regular file"},
    {"sim shot --layout '{D}/big.txt' --ball CueBall:0:0", "is too long for a layout"},
    {"sim shot --layout '{D}/overlap.txt'", "OneBall and TwoBall overlap"},
    {"sim shot --ball OneBall:0:0 --force 0,0,0.05 --judge 8Ball", "--judge needs a CueBall"},
    {"sim shot --ball \"$(printf 'Cue\\033]0;x\\007Ball:0:0')\"",
     "unknown ball name \"Cue\\x1b]0;x\\x07Ball\""},
    {"sim shot --ball CueBall:0:0 --frames", "--frames"},
    // sim aim: the same files and placements.
    {"sim aim --layout '{D}' --game 8Ball --seat cpu --rank 5", "is a directory"},
    {"sim aim --ball CueBall:0:0 --ball OneBall:0:0.1 --game 8Ball --seat cpu --rank 5",
     "CueBall and OneBall overlap"},
    {"sim aim --ball CueBall:9:0 --game 8Ball --seat cpu --rank 5", "lies off the table"},
    {"sim aim --ball CueBall:0:0 --game 8Ball --seat cpu", "--rank"},
    // input-replay: files, sizes and frames.
    {"input-replay '{D}'", "is a directory, not a replay file"},
    {"input-replay /dev/zero", "is a character device, not a replay file"},
    {"input-replay '{D}/big.replay'", "larger than 4194304 bytes"},
    {"input-replay '{D}/far.replay'",
     "far.replay:1: frame \"2147483647\" is not a whole number from 0 to 100000"},
    {"input-replay '{D}/escape.replay'", "unknown device \"dev\\x1b[2Jice\""},
    {"input-replay", "FILE"},
    // An empty profile directory: what a script with an unset variable gives. It must not stand for
    // the player's own profile.
    {"run --frames 1 --profile-dir ''", "an empty directory name is refused"},
    {"run --frames 1 --profile-dir=", "--profile-dir"},
    {"trophies --profile-dir ''", "an empty directory name is refused"},
    {"badges --profile-dir ''", "an empty directory name is refused"},
    {"data fetch ChallPacksList --network offline --profile-dir ''", "an empty directory name is refused"},
    // No command at all.
    {"", "subcommand"},
};

// Replaces each occurrence of from. The search goes on behind the inserted text, so a replacement
// that itself contains from is not expanded again: with "/tmp/t" for "{D}" in "{D}/a", the next
// search starts at index 6. from must not be empty, since an empty string is found at each
// position and the loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Every file under a folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    // Keyed by path, so comparing two of these maps shows an added or removed file as well as
    // changed bytes. Directories themselves are not recorded.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[entry.path().string()] = ReadWholeFile(entry.path().string());
        }
    }
    return files;
}

// Makes the input files anew before the test and removes their folder afterwards.
class BadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_Dir = std::filesystem::path(::testing::TempDir()) / ("zp_bad_input_" + std::to_string(::getpid()));
        // A process that ended before TearDown may have left a folder under the same id.
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        std::string deep;
        // Nests 10000 objects and closes them all again below, so the text is well-formed JSON and
        // its depth, far beyond 32, is what there is to refuse.
        for (int i = 0; i < 10000; ++i) {
            deep += "{\"a\":";
        }
        deep += "1" + std::string(10000, '}');
        Write("deep.json", deep);
        // 1e999 is a valid JSON number by its syntax but lies beyond a double, which ends near
        // 1.8e308; the fault is thus the range and not the spelling.
        Write("huge-number.json", R"({"a":1e999})");
        // OneBall and TwoBall are 0.05 apart on the same x, while CueBall is 5 away, so the
        // message has just one pair to name.
        Write("overlap.txt", "CueBall:0:-3\nOneBall:0:2\nTwoBall:0:2.05\n");
        // The largest 32-bit signed value: it still fits an int, so the refusal has to come from
        // the frame limit of 100000.
        Write("far.replay", "2147483647 run end\n");
        // The hex escape ends at the bracket, which is no hex digit, so the device name holds a
        // real ESC byte. The table expects it printed as the four characters \x1b.
        Write("escape.replay", "1 dev\x1b[2Jice down\n");
        // Regular files one byte above each reader's cap (sparse, so cheap to make).
        for (const auto& [name, bytes] : {std::pair<const char*, std::uintmax_t>{"big.json", (1u << 20) + 1},
                                          {"big.txt", (1u << 20) + 1},
                                          {"big.replay", (4u << 20) + 1}}) {
            // resize_file works on an existing file, so an empty one is made first.
            Write(name, "");
            // Grows the file to, for example, 1048576 + 1 = 1048577 bytes, which read as zeros.
            std::filesystem::resize_file(m_Dir / name, bytes);
        }
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }

    void Write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the bytes are written
        // before a command reads them.
        std::ofstream(m_Dir / name, std::ios::binary) << text;
    }

    std::filesystem::path m_Dir;
};

TEST_F(BadInputTest, EveryBadInputIsOneLineWithCodeTwoAndTheProfileIsUntouched) {
    // A profile where every command would find it: the default data folder of the scratch home.
    const zp::testtool::ToolResult made = RunZanthpool("run --frames 2 --fixed-step 0.1");
    // Stops here on failure, because without a good first run there is no profile to guard.
    ASSERT_EQ(made.m_ExitCode, 0) << made.m_Output;
    const std::filesystem::path profile = ScratchXdgFolder() + "/data/zanthpool";
    // Shows that the folder is really the one the tool uses; comparing some other folder would
    // prove nothing.
    ASSERT_TRUE(std::filesystem::exists(profile / "preferences.sqlite"));
    const auto before = Snapshot(profile);

    for (const BadInput& bad : d_BadInputs) {
        const std::string arguments = Replace(bad.m_Arguments, "{D}", m_Dir.string());
        // The checks below are EXPECTs, so one failing row does not hide the rows after it.
        const zp::testtool::ToolResult result =
            RunZanthpool(arguments, Replace(bad.m_Environment, "{D}", m_Dir.string()));
        // Some messages quote the path too, as in --layout: "{D}" is a directory.
        const std::string message = Replace(bad.m_Message, "{D}", m_Dir.string());
        EXPECT_EQ(result.m_ExitCode, 2) << arguments << "\n" << result.m_Output;
        // A raw newline in quoted input, or a usage text after the message, would raise this
        // count.
        EXPECT_EQ(std::count(result.m_Output.begin(), result.m_Output.end(), '\n'), 1) << arguments << "\n"
                                                                                       << result.m_Output;
        EXPECT_NE(result.m_Output.find(message), std::string::npos) << arguments << "\n" << result.m_Output;
        // Holds the tool to cutting long input: the 100000-byte --screen value must not be echoed
        // whole.
        EXPECT_LT(result.m_Output.size(), 600u) << arguments;
    }
    // Compared once, after all the rows, as map equality over paths and contents.
    EXPECT_EQ(Snapshot(profile), before) << "a refused command changed the profile";
}

}  // namespace
