// The real window: an SDL2 window (resizable) with an OpenGL 3.3 core context, the GL renderer,
// SDL input and SDL audio. Attached to a frame loop it reads the window's events first in each
// frame (a size change reaches Screen, so the screen fitting follows; closing the window asks the
// loop to quit, so the root object's quit step runs and the profile is committed, unless the owner
// handles the close itself, as a match does by quitting the match) and draws every
// camera's layers at the drawing step, writing a screenshot of a chosen frame when asked. Owned by
// the program (or a test) for the length of a run; main thread.
#pragma once

#include "backend/GlRenderer.h"
#include "backend/SdlAudioOutput.h"
#include "backend/SdlInput.h"
#include "platform/render/DrawList.h"
#include "platform/runtime/Runtime.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace zp {

class WindowBackend {
public:
    struct Options {
        int m_Width = 1280;
        int m_Height = 720;
        std::string m_Title = "Zanth Pool";
        bool m_Hidden = false;
        bool m_Audio = true;
    };

    WindowBackend() = default;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;
    ~WindowBackend();

    // False, with the reason in error, when no display, window or GL 3.3 context can be had. A
    // missing audio device is no failure: the run is silent.
    bool Open(const Options& options, std::string& error);
    bool IsOpen() const { return m_Window != nullptr; }

    // Adds the event step (before the hooks added after it) and the drawing step to the loop. A
    // request to close the window calls onClose when given, in place of asking the loop to quit.
    void Attach(Runtime& runtime, std::function<void()> onClose = nullptr);
    void Detach();

    // Reads the window's events; true when the window was asked to close.
    bool PollEvents();
    // Builds and draws the frame, writes a due screenshot and shows the frame.
    void DrawFrame(const World& world);

    // Writes a PNG of the given frame (Time's frame count at drawing) when it is drawn.
    void RequestScreenshot(std::filesystem::path path, int frame);
    bool IsScreenshotDone() const { return m_ScreenshotDone; }
    // Empty when the screenshot was written (or none was asked for).
    const std::string& GetScreenshotError() const { return m_ScreenshotError; }

    // The drawable size in pixels and the last drawn frame's pixels, bottom row first.
    int GetPixelWidth() const { return m_PixelWidth; }
    int GetPixelHeight() const { return m_PixelHeight; }
    std::vector<Color32> ReadPixels() const;

    const DrawList& GetDrawList() const { return m_DrawList; }
    // Sets Screen to the drawable's size (done at every event read and draw).
    void UpdateScreen() { UpdateSize(); }
    SdlAudioOutput& GetAudio() { return m_Audio; }
    SdlInput& GetInput() { return m_Input; }

private:
    void UpdateSize();

    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    bool m_VideoStarted = false;
    bool m_WebPageOpenerInstalled = false;
    std::unique_ptr<GlRenderer> m_Renderer = std::make_unique<GlRenderer>();
    DrawList m_DrawList;
    SdlInput m_Input;
    SdlAudioOutput m_Audio;
    Runtime* m_Runtime = nullptr;
    std::vector<Runtime::HookId> m_Hooks;
    int m_PixelWidth = 0;
    int m_PixelHeight = 0;
    std::optional<std::filesystem::path> m_ScreenshotPath;
    int m_ScreenshotFrame = 0;
    bool m_ScreenshotDone = false;
    std::string m_ScreenshotError;
};

}  // namespace zp
