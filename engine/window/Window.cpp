/*
 * Opens an SDL window and drives the runtime's frame loop in it. RunWindow opens a WindowLoop and
 * runs it; each turn waits for the last picture, runs beforeFrame, lets the runtime do a frame,
 * shows the painter's picture and sleeps off the time left. Input comes back through WindowEvents,
 * a runtime system whose poll calls into the loop during Runtime::Frame. Open settles how pictures
 * reach the window: SDL's renderer draws them itself, a SurfacePresenter shows the CPU painter's,
 * or a streaming texture carries those to the renderer.
 */
#include "engine/window/Window.h"

#include "engine/core/FrameStats.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/render/CpuPainter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/services/Application.h"
#include "engine/services/DriverOutputCapture.h"
#include "engine/services/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/window/KeyMapping.h"
#include "engine/window/SdlPainter.h"
#include "engine/window/SurfacePresenter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace engine {

Rect Letterbox(int windowWidth, int windowHeight, int screenWidth, int screenHeight)
{
    // An empty rectangle avoids dividing by zero below; WindowToScreen answers it with the origin.
    if (windowWidth <= 0 || windowHeight <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return {};
    // The smaller ratio is the largest scale at which both sides still fit. A 1000x800 window and
    // a 450x800 screen give min(2.22, 1) = 1, so the box is 450x800 at x = (1000 - 450) / 2 = 275,
    // y = 0.
    const float scale = std::min(static_cast<float>(windowWidth) / static_cast<float>(screenWidth),
                                 static_cast<float>(windowHeight) / static_cast<float>(screenHeight));
    const float w = static_cast<float>(screenWidth) * scale;
    const float h = static_cast<float>(screenHeight) * scale;
    return {(static_cast<float>(windowWidth) - w) * 0.5f, (static_cast<float>(windowHeight) - h) * 0.5f, w, h};
}

Vector2 WindowToScreen(Vector2 windowPixel, const Rect& letterbox, int screenWidth, int screenHeight)
{
    if (letterbox.width <= 0.0f || letterbox.height <= 0.0f)
        return {};
    // In that 1000x800 window, pixel (500, 200) gives x = (500 - 275) / 450 * 450 = 225 and yDown
    // = 200, so y = 800 - 200 = 600. Nothing is clamped: a pixel on a bar lands outside the
    // screen, as x = -275 at the window's left edge.
    const float x = (windowPixel.x - letterbox.x) / letterbox.width * static_cast<float>(screenWidth);
    const float yDown = (windowPixel.y - letterbox.y) / letterbox.height * static_cast<float>(screenHeight);
    return {x, static_cast<float>(screenHeight) - yDown};
}

namespace {
class WindowLoop;

constexpr const char* kPresentThreadGauge = "present_thread_us";
constexpr const char* kPresentWaitGauge = "present_wait_us";

// Pumps the window's events at the input poll of each frame, so whatever happened before a
// frame began (including events posted by the loop's beforeFrame hook) is in that frame's
// sample. It polls before any other input source, so a script's events of the same frame
// always follow the window's.
class WindowEvents final : public RuntimeSystem
{
public:
    int order() const override { return -1000; }
    void OnInputPoll() override;

    WindowLoop* loop = nullptr; // null once the window has closed
};

class WindowLoop
{
public:
    WindowLoop(const WindowOptions& options, Runtime& runtime) : mOptions(options), mRuntime(runtime) {}
    ~WindowLoop()
    {
        // The runtime holds the event system, which can outlive this loop; a later poll must not
        // call into a destroyed object.
        if (mEvents)
            mEvents->loop = nullptr;
        // The order matters: the last picture is read back while the renderer still exists, the
        // presenter goes before the window it draws into, and the texture before its renderer.
        KeepLastPictureOnTheCpu();
        mPresenter.reset();
        if (mScreenTexture)
            SDL_DestroyTexture(mScreenTexture);
        if (mRenderer)
            SDL_DestroyRenderer(mRenderer);
        if (mWindow)
            SDL_DestroyWindow(mWindow);
        if (mVideo)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // A false return leaves whatever was made so far to the destructor, which tests each handle
    // before freeing it.
    bool Open()
    {
        // Gathers what the video back end prints while it starts, so that its first line can be
        // quoted in the two errors below.
        DriverOutputCapture driverOutput;
        const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        const std::vector<std::string> said = driverOutput.Finish();
        const std::string saidText = said.empty() ? "" : " (the display back end said \"" + said.front() + "\")";
        if (!started) {
            Debug::LogErrorf("Window: no video device: {}{}", SDL_GetError(), saidText);
            return false;
        }
        // Set before the display check, so the destructor shuts the subsystem down even when that
        // check fails.
        mVideo = true;
        if (!ShowsOnScreen()) {
            Debug::LogErrorf("Window: no display could be opened (DISPLAY={}){}; use --headless to run without one",
                             std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "unset", saidText);
            return false;
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (mOptions.fullscreen)
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        mWindow = SDL_CreateWindow(mOptions.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(1, mOptions.width), std::max(1, mOptions.height), flags);
        if (!mWindow) {
            Debug::LogErrorf("Window: cannot open a window: {}", SDL_GetError());
            return false;
        }
        // A renderer synchronised to the display is tried first, then the software one.
        mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!mRenderer)
            mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
        if (!mRenderer) {
            Debug::LogErrorf("Window: cannot draw into the window: {}", SDL_GetError());
            return false;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(mRenderer, &info);
        const std::string gl = GlRendererName(info);
        // SDL counts any OpenGL as hardware; Mesa's llvmpipe and softpipe draw on the CPU.
        mHardware = (info.flags & SDL_RENDERER_ACCELERATED) != 0 && !IsSoftwareGl(gl);
        // An explicit choice wins and Auto follows mHardware. Auto on llvmpipe gives the CPU
        // painter and a try at the surface route; Cpu on real graphics hardware keeps the renderer
        // and shows through the texture.
        mUseSdlPainter =
            mOptions.renderer == WindowRenderer::Sdl || (mOptions.renderer == WindowRenderer::Auto && mHardware);
        // Taken before UseSurfacePresent, which may replace the renderer and refill info, so the
        // log names the renderer found first.
        const std::string probed = info.name ? info.name : "?";
        if (!mUseSdlPainter && !mHardware)
            UseSurfacePresent(info);
        Debug::Logf("Window: drawing with {} (SDL renderer '{}'{}, {}{})",
                    mUseSdlPainter ? "SDL's renderer" : "the CPU painter", probed, gl.empty() ? "" : " on " + gl,
                    mHardware ? "hardware" : "software", mPresenter ? "; shown through the window's own surface" : "");
        if (mPresenter)
            return true;
        // Null here only when UseSurfacePresent gave up the first renderer and could not make
        // another.
        if (!mRenderer) {
            Debug::LogErrorf("Window: cannot draw into the window: {}", SDL_GetError());
            return false;
        }
        // SDL reads this hint when a texture is created, so it has to be set before the call
        // below.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // Streaming, because Present rewrites the pixels for each picture; the format has to match
        // the picture's, since SDL_UpdateTexture converts nothing.
        mScreenTexture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           Screen::width(), Screen::height());
        if (!mScreenTexture) {
            Debug::LogErrorf("Window: cannot make the screen texture: {}", SDL_GetError());
            return false;
        }
        return true;
    }

    // The GL_RENDERER string of an OpenGL renderer ("llvmpipe (LLVM 15.0.6, 256 bits)"), else "".
    static std::string GlRendererName(const SDL_RendererInfo& info)
    {
        // Comparing six letters takes in "opengl", "opengles" and "opengles2" alike.
        if (!info.name || std::strncmp(info.name, "opengl", 6) != 0)
            return {};
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int GL_RENDERER_NAME = 0x1F01;
        // glGetString answers only with a current context, so this must run while the OpenGL
        // renderer is alive. A missing function or a null answer becomes an empty string.
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
        return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
    }

    // Looks for a part of the string, as the driver's name stands among versions and other
    // details. An empty string is not software, so a renderer other than OpenGL is judged by SDL's
    // flag alone.
    static bool IsSoftwareGl(const std::string& gl)
    {
        for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
            if (gl.find(soft) != std::string::npos)
                return true;
        return false;
    }

    // With the CPU painter and no graphics hardware under SDL's renderer, the window's own
    // surface (shared memory with the X server) takes the picture with no renderer between;
    // the renderer stays when the window has no such surface.
    void UseSurfacePresent(SDL_RendererInfo& info)
    {
        // SDL does not allow a window's surface to be used alongside a renderer on the same
        // window, so the renderer has to go first.
        SDL_DestroyRenderer(mRenderer);
        mRenderer = nullptr;
        mPresenter = SurfacePresenter::Create(mWindow);
        if (mPresenter)
            return;
        // The same two tries as in Open. Both may fail and leave mRenderer null, which Open tests
        // afterwards.
        mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!mRenderer)
            mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
        if (mRenderer)
            SDL_GetRendererInfo(mRenderer, &info);
    }

    int Run(const std::function<void()>& beforeFrame)
    {
        auto& render = mRuntime.GetOrAddSystem<RenderSystem>();
        mRender = &render;
        if (mUseSdlPainter) {
            SDL_Renderer* renderer = mRenderer;
            render.SetPainterMaker(
                [renderer](int w, int h) -> std::unique_ptr<Painter> { return SdlPainter::Create(renderer, w, h); });
            render.UsePainter(nullptr);
        }
        if (mPresenter) {
            Gauges::Set(kPresentThreadGauge, 0);
            Gauges::Set(kPresentWaitGauge, 0);
        }
        if (!mOptions.captureFrames.empty())
            render.SetFrameCaptures(mOptions.captureFrames, mOptions.captureFolder);
        // An event system left by an earlier window on this runtime is taken over rather than
        // added a second time.
        mEvents = mRuntime.GetSystem<WindowEvents>();
        if (!mEvents)
            mEvents = &mRuntime.AddSystem<WindowEvents>();
        mEvents->loop = this;
        int frames = 0;
        while (!mRuntime.QuitRequested()) {
            // Taken before the wait for the display, so that wait counts towards the frame's time
            // in Pace.
            const Uint64 start = SDL_GetPerformanceCounter();
            // Has to come first: until Wait returns, the main thread may neither make SDL video
            // calls nor draw into the picture, and text input, events and painting all follow.
            AwaitPresent();
            UpdateTextInput();
            if (beforeFrame)
                beforeFrame();
            mRuntime.Frame();
            // A quit raised during the frame ends the loop without showing that frame's picture.
            if (mRuntime.QuitRequested())
                break;
            PresentTimed(render.painter());
            // Frames are counted only when there is a limit; with maxFrames = 3 the loop ends
            // right after the third picture is presented, without pacing.
            if (mOptions.maxFrames > 0 && ++frames >= mOptions.maxFrames)
                break;
            Pace(start);
        }
        return 0;
    }

    // Empties the whole queue in SDL's order, so a press and release within one frame both reach
    // that frame's input.
    void PollEvents()
    {
        InputSystem& input = mRuntime.input();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                mRuntime.RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                OnWindowEvent(e.window.event);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Other buttons are dropped, as the mouse stands for one finger; motion is passed
                // on whether or not a button is held.
                if (e.button.button == SDL_BUTTON_LEFT)
                    input.Push(
                        {e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp,
                         ToScreen(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                input.Push({InputEvent::Kind::PointerMove, ToScreen(e.motion.x, e.motion.y)});
                break;
            case SDL_KEYDOWN:
                OnKey(e.key, true);
                break;
            case SDL_KEYUP:
                OnKey(e.key, false);
                break;
            case SDL_TEXTINPUT:
                EventSystem::current().PushTextInput(e.text.text);
                break;
            default:
                break;
            }
        }
    }

private:
    // SDL falls back to drivers that draw nowhere when no display answers; a game window there
    // would run unseen, so they count only when SDL_VIDEODRIVER asks for them by name.
    static bool ShowsOnScreen()
    {
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver != "offscreen" && driver != "dummy" && driver != "evdev")
            return true;
        // The name must match exactly: SDL_VIDEODRIVER=dummy accepts the dummy driver, while a
        // list such as "x11,dummy" does not.
        const char* wanted = std::getenv("SDL_VIDEODRIVER");
        return wanted && driver == wanted;
    }

    // Mouse events come in window units, which can differ from output pixels on a high-DPI
    // display. The box is therefore worked out from the window's size, not from the output size
    // that Present uses.
    Vector2 ToScreen(int x, int y) const
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(mWindow, &w, &h);
        return WindowToScreen({static_cast<float>(x), static_cast<float>(y)},
                              Letterbox(w, h, Screen::width(), Screen::height()), Screen::width(), Screen::height());
    }

    void OnWindowEvent(Uint8 event)
    {
        switch (event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            mRuntime.SendApplicationFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            mRuntime.SendApplicationFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // mPaused pairs the calls: a repeated minimise sends no second pause, and the first
            // SHOWN sends no resume because nothing was paused.
            if (!mPaused)
                mRuntime.SendApplicationPause(true);
            mPaused = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The texture route redraws the whole window for each picture, so only the presenter
            // has to be told.
            if (mPresenter)
                mPresenter->ShowWholeNext();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            if (mPresenter)
                mPresenter->ShowWholeNext();
            if (mPaused)
                mRuntime.SendApplicationPause(false);
            mPaused = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            mRuntime.RequestQuit();
            break;
        default:
            break;
        }
    }

    void OnKey(const SDL_KeyboardEvent& key, bool down)
    {
        const SDL_Keycode sym = key.keysym.sym;
        const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
        // The repeat test keeps a held key from flipping the mode over and over; its repeats end
        // at the return below.
        if (down && !key.repeat && (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)))) {
            ToggleFullscreen();
            return;
        }
        // The game gets one KeyDown for a held key. Typed text still repeats, as it arrives
        // separately as SDL_TEXTINPUT.
        if (key.repeat)
            return;
        if (down && sym == SDLK_q && (key.keysym.mod & KMOD_CTRL) != 0) {
            mRuntime.RequestQuit();
            return;
        }
        const KeyCode code = KeyCodeFromSdl(sym);
        if (code != KeyCode::None)
            mRuntime.input().Push({down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, {}, code});
    }

    void ToggleFullscreen()
    {
        // This flag includes the SDL_WINDOW_FULLSCREEN bit, so either kind of full screen counts
        // and is switched back to a window. Asking SDL leaves no state here to fall out of step.
        const bool isFull = (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (SDL_SetWindowFullscreen(mWindow, isFull ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Debug::LogWarningf("Window: cannot switch full screen: {}", SDL_GetError());
    }

    // Compares the wish with SDL's own state, so SDL is called only when the two differ.
    void UpdateTextInput()
    {
        const bool wanted = EventSystem::current().textInputWanted();
        if (wanted && !SDL_IsTextInputActive())
            SDL_StartTextInput();
        else if (!wanted && SDL_IsTextInputActive())
            SDL_StopTextInput();
    }

    // On the presenter route this times only the hand-over to its thread; AwaitPresent's gauges
    // cover the showing itself.
    void PresentTimed(Painter& painter)
    {
        FrameStats* stats = FrameStats::Active();
        if (!stats) {
            Present(painter);
            return;
        }
        const auto start = FrameStats::Clock::now();
        Present(painter);
        stats->Add(FramePhase::Present, std::chrono::duration<double>(FrameStats::Clock::now() - start).count());
    }

    // The SDL painter's textures die with the renderer; the last frame is copied to a CPU
    // painter so a screenshot after the window closes still shows it.
    void KeepLastPictureOnTheCpu()
    {
        // mRender is null when Run never started, as after a failed Open; there is then no picture
        // to keep.
        if (!mRender || !mUseSdlPainter)
            return;
        // The maker holds the raw renderer pointer, so it must be gone before the renderer is
        // destroyed.
        mRender->SetPainterMaker(nullptr);
        if (auto* sdl = dynamic_cast<SdlPainter*>(&mRender->painter()))
            mRender->UsePainter(sdl->CopyToCpu());
    }

    void Present(Painter& painter)
    {
        auto* picture = dynamic_cast<CpuPainter*>(&painter);
        // This branch must return before the renderer calls below, since mRenderer is null on the
        // presenter route.
        if (mPresenter) {
            if (picture && picture->surface())
                mPresenter->Show(picture->surface());
            return;
        }
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(mRenderer, &w, &h);
        const Rect box = Letterbox(w, h, Screen::width(), Screen::height());
        // Rounded to whole pixels: a 1000x700 window scales a 450x800 screen by 0.875, so x =
        // 303.125 becomes 303 and the width 393.75 becomes 394.
        const SDL_Rect dest{static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
                            static_cast<int>(std::lround(box.width)), static_cast<int>(std::lround(box.height))};
        if (auto* sdl = dynamic_cast<SdlPainter*>(&painter)) {
            sdl->Present(dest.x, dest.y, dest.w, dest.h);
            return;
        }
        SDL_Surface* surface = picture ? picture->surface() : nullptr;
        if (!surface)
            return;
        SDL_UpdateTexture(mScreenTexture, nullptr, surface->pixels, surface->pitch);
        // Clearing to black paints the bars, which the copy into dest does not cover.
        SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
        SDL_RenderClear(mRenderer);
        SDL_RenderCopy(mRenderer, mScreenTexture, nullptr, &dest);
        SDL_RenderPresent(mRenderer);
    }

    // The picture shown last is on the display, so the next frame may draw over it. The
    // presenting thread's time and this wait go to their gauges, as neither is the frame's.
    void AwaitPresent()
    {
        if (!mPresenter)
            return;
        mPresenter->Wait();
        // Seconds become whole microseconds: 0.0042 s is stored as 4200.
        Gauges::Set(kPresentThreadGauge, std::lround(mPresenter->lastShowSeconds() * 1e6));
        Gauges::Set(kPresentWaitGauge, std::lround(mPresenter->lastWaitSeconds() * 1e6));
    }

    // Sleeps for what is left of the frame's time. At 60 frames a second the budget is 16.67 ms,
    // so a frame that took 10 ms sleeps 6 ms, the fraction being cut off. A late frame does not
    // sleep, and later ones do not make up for it.
    void Pace(Uint64 start) const
    {
        const int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
        const double budget = 1.0 / fps;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
        if (spent < budget)
            SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }

    // Both are references, so the caller's options and runtime must outlive the loop.
    const WindowOptions& mOptions;
    Runtime& mRuntime;
    SDL_Window* mWindow = nullptr;
    // On the presenter route the renderer and the texture are null; on the others mPresenter is.
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mScreenTexture = nullptr;
    WindowEvents* mEvents = nullptr;
    RenderSystem* mRender = nullptr;
    std::unique_ptr<SurfacePresenter> mPresenter;
    bool mHardware = false;
    bool mUseSdlPainter = false;
    bool mVideo = false;
    bool mPaused = false;
};
// Defined down here because the call needs WindowLoop's full definition.
void WindowEvents::OnInputPoll()
{
    if (loop)
        loop->PollEvents();
}
} // namespace

int RunWindow(const WindowOptions& options, Runtime& runtime, const std::function<void()>& beforeFrame)
{
    // Lives on the stack, so each return below closes the window and keeps the last picture before
    // the caller has its result.
    WindowLoop loop(options, runtime);
    if (!loop.Open())
        return 1;
    if (options.onOpen)
        options.onOpen();
    return loop.Run(beforeFrame);
}

} // namespace engine
