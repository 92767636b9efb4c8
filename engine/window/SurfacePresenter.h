#pragma once

#include "engine/window/LinearScaler.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

// Shows the CPU painter's picture in the window through the window's own surface, with no SDL
// renderer: the picture is scaled into the surface (LinearScaler, letterboxed; copied row by
// row at 1:1) and sent to the display on a thread of its own. The display server's copy and the
// wait for it so overlap the wait for the next frame rather than the frame itself.
//
// Only one SDL call runs at a time: Show and Wait are the main thread's, and between Show and
// the Wait that follows it the main thread makes no SDL video call and leaves the picture alone.
class SurfacePresenter
{
public:
    // Null (logged) when the window has no surface of its own to draw into.
    static std::unique_ptr<SurfacePresenter> Create(SDL_Window* window);
    ~SurfacePresenter();
    SurfacePresenter(const SurfacePresenter&) = delete;
    SurfacePresenter& operator=(const SurfacePresenter&) = delete;

    // Starts showing `picture` (32-bit ARGB). The presenter must be idle (Wait returned). While
    // the window's surface still holds the picture shown before in the same place, only the
    // rows that changed are drawn and sent to the display.
    void Show(SDL_Surface* picture);
    // The display lost what the window showed (uncovered, resized, restored): the next Show
    // sends every pixel.
    void ShowWholeNext() { mWholeNext = true; }
    // Returns once the picture last shown is on the display (at once when it already is).
    void Wait();
    // Seconds the thread took to show the last picture, and the last Wait's seconds.
    double lastShowSeconds() const { return mShowSeconds; }
    double lastWaitSeconds() const { return mWaitSeconds; }

private:
    explicit SurfacePresenter(SDL_Window* window);
    void Work();
    void Put(SDL_Surface* picture, SDL_Surface* surface, bool whole);
    // At 1:1: the picture's rows copied where they differ from the surface's.
    void CopyChanges(SDL_Surface* picture, SDL_Surface* surface, const SDL_Rect& dest);

    SDL_Window* mWindow;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    SDL_Surface* mPicture = nullptr; // set while a picture waits for the thread or is being shown
    SDL_Surface* mSurface = nullptr;
    bool mWhole = false;     // the picture waiting must be sent whole
    bool mWholeNext = false; // the main thread's
    // The thread's own: its scaler, the rows it changed, and where the surface it drew into
    // last holds the picture shown.
    LinearScaler mScaler;
    std::vector<LinearScaler::RowBand> mCopied;
    SDL_Surface* mShownSurface = nullptr;
    int mShownWidth = 0;
    int mShownHeight = 0;
    int mShownPlace[4] = {0, 0, 0, 0};
    bool mStop = false;
    double mShowSeconds = 0.0;
    double mWaitSeconds = 0.0;
    std::thread mThread;
};

} // namespace engine
