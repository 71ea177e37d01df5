// The window options that `run` and the match command share (--window, --size, --screenshot)
// and the steps around a windowed run: open the window, ask for the screenshot of the last frame,
// report how it went. Also the plain number and size parsing those commands use.
#pragma once

#include "backend/WindowBackend.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zp::tool {

struct WindowRunOptions {
    bool m_Window = false;
    // Unset: the default size; given, even empty, it must be a size.
    std::optional<std::string> m_Size;
    std::string m_Screenshot;
};

// Digits alone: no sign, no blanks.
std::optional<std::uint32_t> ParseUnsignedText(std::string_view text);
// "WxH" with both sides positive.
std::optional<std::pair<int, int>> ParseSizeText(const std::string& text);

void AddWindowOptions(CLI::App& command, WindowRunOptions& options);
// The open window, or null with the problem (starting "COMMAND: --" for a bad option).
std::unique_ptr<WindowBackend> OpenWindow(const WindowRunOptions& options, const char* command,
                                          std::string& problem);
// Asks for the screenshot of the last of frames (frame counts start at 1).
void RequestWindowScreenshot(WindowBackend& window, const WindowRunOptions& options, int frames);
// Dresses every venue with the content made by code as soon as it has loaded (in the frame step
// before the scene's own), so the window has a table and balls to show.
void DressVenuesAsTheyLoad(Runtime& runtime);
// Logs the screenshot's outcome; false when one was asked for and not written.
bool FinishWindowRun(const WindowBackend& window, const WindowRunOptions& options, const char* command);

}  // namespace zp::tool
