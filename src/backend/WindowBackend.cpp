/*
 * Sets up the SDL window, GL context, renderer, input and audio, and ties them to a frame loop
 * through two hooks. Open builds them in order of dependency, and its members record how far it
 * got, so the destructor can release renderer, context, window and video in reverse even after a
 * failed Open. In a frame the input hook drains SDL's queue through PollEvents, and the draw hook
 * runs DrawFrame, which builds the draw list from the world, renders it and swaps. Both rely on
 * the pixel size that UpdateSize takes from the drawable and passes on to Screen.
 */
#include "backend/WindowBackend.h"

#include "backend/PngFile.h"
#include "platform/browser/WebPageOpener.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/screen/Screen.h"
#include "platform/time/Time.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <utility>

namespace zp {

WindowBackend::~WindowBackend() {
    // The hooks capture this object, so they leave the loop before anything they use is released.
    Detach();
    // The opener is static, so only a backend that got far enough to install one clears it.
    if (m_WebPageOpenerInstalled) {
        WebPageOpener::SetOpener(nullptr);
    }
    if (m_Context != nullptr) {
        // The renderer's GL objects go while their context is still current.
        m_Renderer.reset();
        SDL_GL_DeleteContext(m_Context);
    }
    if (m_Window != nullptr) {
        SDL_DestroyWindow(m_Window);
    }
    if (m_VideoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    }
}

bool WindowBackend::Open(const Options& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    m_VideoStarted = true;
    // SDL uses these attributes when it creates the window and the context, so they must be set
    // before both calls.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.m_Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    m_Window = SDL_CreateWindow(options.m_Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.m_Width, options.m_Height, flags);
    if (m_Window == nullptr) {
        error = std::string("no window: ") + SDL_GetError();
        return false;
    }
    m_Context = SDL_GL_CreateContext(m_Window);
    if (m_Context == nullptr) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(m_Window, m_Context);
    // The frame loop paces itself; the swap must not wait a second time.
    SDL_GL_SetSwapInterval(0);
    // Epoxy gives ten times the major version plus the minor, so 3.3 is 33 and 3.2 is 32. It asks
    // the current context, so this has to follow SDL_GL_MakeCurrent.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available";
        return false;
    }
    if (!m_Renderer->Init(error)) {
        error = "shader: " + error;
        return false;
    }
    // Screen gets the drawable's size right away, without waiting for an event or a draw.
    UpdateSize();
    m_Input.Start();
#if SDL_VERSION_ATLEAST(2, 0, 14)
    // Pages open in the desktop's browser while the window is up.
    WebPageOpener::SetOpener([](const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; });
    m_WebPageOpenerInstalled = true;
#endif
    if (options.m_Audio) {
        std::string audioError;
        if (!m_Audio.Open(audioError)) {
            Log::Warning("window: no audio device, running silent: " + audioError);
        }
    }
    return true;
}

void WindowBackend::Attach(Runtime& runtime, std::function<void()> onClose) {
    // Attaching again moves the backend instead of doubling its hooks. The runtime is held by
    // plain pointer and must outlive the attachment, since Detach calls it.
    Detach();
    m_Runtime = &runtime;
    m_Hooks.push_back(runtime.AddHook(Runtime::EHook::eInput, [this, onClose = std::move(onClose)] {
        if (!PollEvents() || m_Runtime == nullptr) {
            return;
        }
        if (onClose) {
            onClose();
        } else {
            m_Runtime->GetWorld().RequestQuit();
        }
    }));
    m_Hooks.push_back(runtime.AddHook(Runtime::EHook::eDraw, [this] { DrawFrame(m_Runtime->GetWorld()); }));
}

void WindowBackend::Detach() {
    if (m_Runtime != nullptr) {
        for (Runtime::HookId id : m_Hooks) {
            m_Runtime->RemoveHook(id);
        }
    }
    m_Hooks.clear();
    m_Runtime = nullptr;
}

void WindowBackend::UpdateSize() {
    SDL_GL_GetDrawableSize(m_Window, &m_PixelWidth, &m_PixelHeight);
    // Screen is told only of a real change, although this runs for every drawn frame.
    if (m_PixelWidth != Screen::GetWidth() || m_PixelHeight != Screen::GetHeight()) {
        Screen::SetResolution(m_PixelWidth, m_PixelHeight);
    }
}

bool WindowBackend::PollEvents() {
    bool closeRequested = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            // The loop goes on after a close request, so the queue is still emptied and later
            // events reach the input. A window close and a quit read in the same pass give one
            // true result.
            closeRequested = true;
            continue;
        }
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              event.window.event == SDL_WINDOWEVENT_RESIZED)) {
            // Updated at once, so that events later in the same queue are handled with the new
            // pixel height.
            UpdateSize();
            continue;
        }
        // Mouse positions are in window points; a high-density drawable has more pixels.
        m_Input.Handle(event, m_PixelHeight);
    }
    return closeRequested;
}

void WindowBackend::DrawFrame(const World& world) {
    if (m_Window == nullptr) {
        return;
    }
    UpdateSize();
    m_DrawList.Build(world);
    m_Renderer->Render(m_DrawList, m_PixelWidth, m_PixelHeight);
    // The test is "at least", so a request for frame 10 made at frame 12 is met by the next drawn
    // frame. The pixels are read before the swap, after which the contents of a back buffer are
    // undefined.
    if (m_ScreenshotPath && !m_ScreenshotDone && Time::GetFrameCount() >= m_ScreenshotFrame) {
        // Set before the write, so a failed write is recorded once and not tried again on the next
        // frame.
        m_ScreenshotDone = true;
        std::string error;
        if (!PngFile::Write(*m_ScreenshotPath, m_PixelWidth, m_PixelHeight, ReadPixels(), error)) {
            m_ScreenshotError = error;
        }
    }
    SDL_GL_SwapWindow(m_Window);
}

void WindowBackend::RequestScreenshot(std::filesystem::path path, int frame) {
    m_ScreenshotPath = std::move(path);
    m_ScreenshotFrame = frame;
    // Arms the screenshot again; a request still waiting is replaced by the new one.
    m_ScreenshotDone = false;
    m_ScreenshotError.clear();
}

std::vector<Color32> WindowBackend::ReadPixels() const {
    return m_Renderer->ReadPixels(m_PixelWidth, m_PixelHeight);
}

}  // namespace zp
