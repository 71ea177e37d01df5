// The timed input of `zanthpool match --input FILE`: an `input-replay` file whose device lines (touch,
// mouse, keyboard, game controllers, the TV remote, native keys) are fed through the platform's event
// queue into a running match, each line's events queued at the start of its frame, before the input
// system reads the queue, so the game takes them as a person's hand. The lines are read by the
// `input-replay` parser (InputReplayScript.h); its set-up lines for a scene of its own and its run
// settings have no place in a match and are refused, naming the line; "run screen" (the screen the
// positions are pixels of) and "run end" are kept. Owned by the match command for one run.
#pragma once

#include "InputReplayScript.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace zp::tool {

class MatchInputFile {
public:
    // A file read and checked, or the problem (FILE:LINE: message for a bad line) and its exit code.
    struct Loaded {
        std::unique_ptr<MatchInputFile> m_File;
        std::string m_Problem;
        int m_ExitCode = 0;
    };

    static Loaded Load(const std::string& path);
    // The same from the file's text; shownName names it in messages.
    static Loaded FromText(const std::string& text, const std::string& shownName);

    ~MatchInputFile();
    MatchInputFile(const MatchInputFile&) = delete;
    MatchInputFile& operator=(const MatchInputFile&) = delete;

    // The screen the file's positions are pixels of ("0 run screen W H"), when it names one.
    const std::optional<std::pair<int, int>>& GetScreenSize() const { return m_ScreenSize; }
    // The last frame the file names: the run lasts at least to it.
    int GetLastFrame() const { return m_Parser.GetLastFrame(); }

    // Adds the file's devices (its touch screen, and the devices it adds at frame 0) and hands its
    // native key lists to the remote device. Before the run's first frame, and before a window adds
    // its own devices, so the file's devices keep the ids its lines name.
    void Start();
    // Queues the events of the frame (frames count from 1, as the run's frames do).
    void Feed(int frame);
    // The remote device reads the root object's native key lists again.
    void Stop();

    // Events the input system refused (a device the file never added, a device id the window took).
    std::uint64_t GetRejectedEventCount() const;

private:
    MatchInputFile();

    input_replay::ReplayParser m_Parser;
    std::unique_ptr<input_replay::ReplayState> m_State;
    std::optional<std::pair<int, int>> m_ScreenSize;
    std::size_t m_Next = 0;
    std::uint64_t m_RejectedAtStart = 0;
    bool m_Started = false;
};

}  // namespace zp::tool
