/*
 * Parses window sizes and carries a command through a windowed run. OpenWindow checks the size,
 * makes sure that a visible display can be had, and only then creates the backend.
 * RequestWindowScreenshot must be called before the chosen frame is drawn, and FinishWindowRun
 * after the run, since it reads the outcome from the same window. DressVenuesAsTheyLoad works on
 * its own, through a hook on the runtime.
 */
#include "WindowRun.h"

#include "platform/codec/NumberText.h"
#include "platform/codec/PrintableText.h"
#include "platform/log/Log.h"
#include "platform/render/Font.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "presentation/content/ContactSounds.h"
#include "presentation/content/VenueDressing.h"
#include "presentation/venue/Stadium.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace zp::tool {

namespace {
// The largest window side the renderer's targets take.
constexpr std::uint32_t d_MaxWindowSide = 16384;
}  // namespace

std::optional<std::uint32_t> ParseUnsignedText(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> value = NumberText::ParseInt64(text);
    // With digits alone the value cannot be negative, so only the upper end needs a check:
    // 4294967295 passes and 4294967296 is refused.
    if (!value || *value > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*value);
}

std::optional<std::pair<int, int>> ParseSizeText(const std::string& text) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) {
        return std::nullopt;
    }
    // Splits at the first 'x': "1280x720" gives "1280" and "720". In "12x34x5" the second part is
    // "34x5", which the digit check refuses.
    auto width = ParseUnsignedText(std::string_view(text).substr(0, x));
    auto height = ParseUnsignedText(std::string_view(text).substr(x + 1));
    // The upper limit also keeps both casts to int below free of overflow.
    if (!width || !height || *width == 0 || *height == 0 || *width > 100000 || *height > 100000) {
        return std::nullopt;
    }
    return std::pair<int, int>(static_cast<int>(*width), static_cast<int>(*height));
}

void AddWindowOptions(CLI::App& command, WindowRunOptions& options) {
    command.add_flag("--window", options.m_Window, "Show the game in a window (SDL2 and OpenGL 3.3)");
    command.add_option("--size", options.m_Size, "Window size in pixels, WIDTHxHEIGHT (default 1280x720)");
    command.add_option("--screenshot", options.m_Screenshot,
                       "With --window: write the last frame of the run as a PNG file");
}

std::unique_ptr<WindowBackend> OpenWindow(const WindowRunOptions& options, const char* command,
                                          std::string& problem) {
    WindowBackend::Options windowOptions;
    if (options.m_Size) {
        const std::string& text = *options.m_Size;
        const std::size_t x = text.find('x');
        // Parsed here rather than with ParseSizeText, so that a malformed size and one out of
        // range get different messages: "1280" is not WIDTHxHEIGHT, while "0x720" breaks the range
        // of each side. An empty text has no 'x' and counts as malformed.
        const auto width =
            x == std::string::npos ? std::nullopt : ParseUnsignedText(std::string_view(text).substr(0, x));
        const auto height =
            x == std::string::npos ? std::nullopt : ParseUnsignedText(std::string_view(text).substr(x + 1));
        if (!width || !height) {
            problem = fmt::format("{}: --size '{}' is not WIDTHxHEIGHT", command, PrintableText::Of(text));
            return nullptr;
        }
        if (*width < 1 || *height < 1 || *width > d_MaxWindowSide || *height > d_MaxWindowSide) {
            problem = fmt::format("{}: --size '{}': each side is 1 to {} pixels", command,
                                  PrintableText::Of(text), d_MaxWindowSide);
            return nullptr;
        }
        windowOptions.m_Width = static_cast<int>(*width);
        windowOptions.m_Height = static_cast<int>(*height);
    }
    // Without a display SDL falls back to a video driver that shows nothing; a window that no one
    // can see is not the window that was asked for, unless that driver was asked for by name. Asked
    // before the window opens, so no GL context is made for nothing.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        const char* started = SDL_GetCurrentVideoDriver();
        // Copied into a string before SDL_QuitSubSystem shuts down the driver that the name
        // belongs to.
        const std::string driver = started != nullptr ? started : "";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        // With SDL_VIDEODRIVER=offscreen and "offscreen" started, the run goes on; with the
        // variable unset, or naming another driver, it is refused. If SDL_InitSubSystem itself
        // failed, this block is skipped and WindowBackend::Open decides.
        if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
            problem = fmt::format(
                "{}: the window cannot be opened: no display is reachable (only SDL's '{}' video driver "
                "started; set DISPLAY or WAYLAND_DISPLAY, or SDL_VIDEODRIVER={} to run without one)",
                command, driver, driver);
            return nullptr;
        }
    }
    auto window = std::make_unique<WindowBackend>();
    std::string error;
    if (!window->Open(windowOptions, error)) {
        problem = fmt::format("{}: the window cannot be opened: {}", command, error);
        return nullptr;
    }
    // The contact sounds made by code, for whoever plays them by name.
    ContactSounds::AddTo(window->GetAudio().GetSink(), SdlAudioOutput::d_SampleRate);
    Log::Info(fmt::format("{}: window {}x{}", command, window->GetPixelWidth(), window->GetPixelHeight()));
    return window;
}

void RequestWindowScreenshot(WindowBackend& window, const WindowRunOptions& options, int frames) {
    if (!options.m_Screenshot.empty()) {
        // Frame counts start at 1, so a run of 0 frames asks for frame 1.
        window.RequestScreenshot(options.m_Screenshot, std::max(frames, 1));
    }
}

void DressVenuesAsTheyLoad(Runtime& runtime) {
    // The hook runs in each frame, because a venue may finish loading at any time during the run.
    // A venue still loading is passed over and looked at again in the next frame, and one that
    // already holds the table object is left alone.
    runtime.AddHook(Runtime::EHook::eBeforeUpdate, [&runtime] {
        for (Stadium* stadium : runtime.GetWorld().FindComponents<Stadium>()) {
            if (stadium->IsLoaded() &&
                stadium->GetTransform().Find(VenueDressing::d_TableObjectName) == nullptr) {
                VenueDressing::Dress(*stadium, *Font::GetDefault());
            }
        }
    });
}

bool FinishWindowRun(const WindowBackend& window, const WindowRunOptions& options, const char* command) {
    if (options.m_Screenshot.empty()) {
        return true;
    }
    // Checked before the error text: a run that ended before the requested frame was drawn has no
    // outcome to report yet.
    if (!window.IsScreenshotDone()) {
        Log::Error(fmt::format("{}: no frame was drawn for the screenshot", command));
        return false;
    }
    if (!window.GetScreenshotError().empty()) {
        Log::Error(fmt::format("{}: screenshot: {}", command, window.GetScreenshotError()));
        return false;
    }
    Log::Info(fmt::format("{}: screenshot written to {}", command, options.m_Screenshot));
    return true;
}

}  // namespace zp::tool
