/*
 * Puts finished pictures into the window's own surface on a worker thread. Show hands over a
 * picture and returns; Work copies or scales it through Put; Wait blocks until that is done. A
 * non-null mPicture means the worker is busy, so the caller must Wait before the next Show and
 * before changing or freeing the picture. Put remembers where it last drew, and while nothing
 * moved it writes and sends only the rows that changed. mMutex guards the hand-over but is not
 * held while pixels are written.
 */
#include "engine/window/SurfacePresenter.h"

#include "engine/services/Log.h"
#include "engine/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Whether the surface's pixels are 32-bit words laid out as the picture's (alpha aside).
bool SameLayoutAsPicture(const SDL_Surface& surface)
{
    const SDL_PixelFormat& f = *surface.format;
    return f.BytesPerPixel == 4 && f.Rmask == 0x00ff0000u && f.Gmask == 0x0000ff00u && f.Bmask == 0x000000ffu;
}

// Rounds the letterboxed box to whole surface pixels. A tiny window can round a side to 0, which
// Put checks for.
SDL_Rect Placement(const SDL_Surface& surface, const SDL_Surface& picture)
{
    const Rect box = Letterbox(surface.w, surface.h, picture.w, picture.h);
    return {static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
            static_cast<int>(std::lround(box.width)), static_cast<int>(std::lround(box.height))};
}

// The black bars around the picture.
void FillBars(SDL_Surface& surface, const SDL_Rect& picture)
{
    const Uint32 black = SDL_MapRGB(surface.format, 0, 0, 0);
    // The top and bottom bars span the full width and the side bars only the picture's height, so
    // they do not overlap. For a picture at x = 100, 800 wide in a 1000x600 surface, the side bars
    // are 100 wide and the others have height 0 and are skipped.
    const SDL_Rect bars[] = {{0, 0, surface.w, picture.y},
                             {0, picture.y + picture.h, surface.w, surface.h - picture.y - picture.h},
                             {0, picture.y, picture.x, picture.h},
                             {picture.x + picture.w, picture.y, surface.w - picture.x - picture.w, picture.h}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0)
            SDL_FillRect(&surface, &bar, black);
}
} // namespace

std::unique_ptr<SurfacePresenter> SurfacePresenter::Create(SDL_Window* window)
{
    // The window's own memory, shared with the X server, rather than a surface SDL backs with
    // a renderer of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The first request for the surface has to come after the hint for the hint to affect it.
    if (!window || !SDL_GetWindowSurface(window)) {
        Debug::LogWarningf("Window: no surface of its own to present into: {}", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SurfacePresenter>(new SurfacePresenter(window));
}

// The thread starts during construction, and members are initialised in the order of their
// declaration, so what Work uses must be declared before mThread.
SurfacePresenter::SurfacePresenter(SDL_Window* window) : mWindow(window), mThread([this] { Work(); }) {}

SurfacePresenter::~SurfacePresenter()
{
    // Lets the picture in hand finish before the stop is requested.
    Wait();
    {
        // Setting mStop under the lock keeps the worker from missing the wake between testing its
        // condition and going to sleep.
        std::lock_guard lock(mMutex);
        mStop = true;
    }
    mWake.notify_one();
    mThread.join();
}

void SurfacePresenter::Show(SDL_Surface* picture)
{
    // Made again here, on the main thread, after the window changed size.
    SDL_Surface* surface = SDL_GetWindowSurface(mWindow);
    // Nothing is handed over, so a following Wait returns at once, and a pending mWholeNext
    // carries over to the next Show.
    if (!picture || !surface)
        return;
    {
        std::lock_guard lock(mMutex);
        mPicture = picture;
        mSurface = surface;
        mWhole = mWholeNext;
    }
    mWholeNext = false;
    mWake.notify_one();
}

void SurfacePresenter::Wait()
{
    const auto start = Clock::now();
    std::unique_lock lock(mMutex);
    // Returns at once when no picture is in hand. The condition also covers a notification that
    // came before the wait began.
    mDone.wait(lock, [this] { return mPicture == nullptr; });
    mWaitSeconds = SecondsSince(start);
}

// The loop of the worker thread. It holds the lock except while putting a picture and while
// asleep.
void SurfacePresenter::Work()
{
#if defined(__linux__)
    // Woken by the main thread's hand-over, the thread must not take that thread's core from it:
    // a batch thread never preempts on waking.
    const sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
#endif
    std::unique_lock lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStop || mPicture != nullptr; });
        // Reached without a picture only when stopping, so a picture already handed over is still
        // shown before the thread ends.
        if (!mPicture)
            return;
        SDL_Surface* picture = mPicture;
        SDL_Surface* surface = mSurface;
        const bool whole = mWhole;
        // Unlocked so that the main thread is not held up on the mutex during the copy. mPicture
        // stays set, which keeps Wait waiting.
        lock.unlock();
        const auto start = Clock::now();
        Put(picture, surface, whole);
        const double seconds = SecondsSince(start);
        lock.lock();
        mShowSeconds = seconds;
        // Cleared only after Put is done with both surfaces, since this is what lets the main
        // thread touch them again.
        mPicture = nullptr;
        mDone.notify_all();
    }
}

// Runs on the worker thread without the lock.
void SurfacePresenter::Put(SDL_Surface* picture, SDL_Surface* surface, bool whole)
{
    SDL_Rect dest = Placement(*surface, *picture);
    if (dest.w <= 0 || dest.h <= 0)
        return;
    const int place[4] = {dest.x, dest.y, dest.w, dest.h};
    const bool sameLayout = SameLayoutAsPicture(*surface);
    // Updating only changed rows relies on the surface still holding the last picture in the same
    // place with its bars painted. A new surface, size or placement, or a request for the whole,
    // breaks that and leads to a full redraw.
    const bool changesOnly = !whole && sameLayout && surface == mShownSurface && surface->w == mShownWidth &&
                             surface->h == mShownHeight && std::equal(place, place + 4, mShownPlace);
    mShownSurface = sameLayout ? surface : nullptr;
    mShownWidth = surface->w;
    mShownHeight = surface->h;
    std::copy(place, place + 4, mShownPlace);
    if (!changesOnly)
        FillBars(*surface, dest);
    // The surface's alpha byte is unread, so the picture's words go straight into it.
    auto* at = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(dest.y) * surface->pitch +
               static_cast<size_t>(dest.x) * 4;
    const LinearScaler::Picture from{static_cast<uint8_t*>(picture->pixels), picture->w, picture->h, picture->pitch};
    const LinearScaler::Picture to{at, dest.w, dest.h, surface->pitch};
    const bool oneToOne = dest.w == picture->w && dest.h == picture->h;
    if (!changesOnly) {
        // With another pixel layout the words cannot be copied as they are, so SDL converts while
        // it scales.
        if (!sameLayout)
            SDL_BlitScaled(picture, nullptr, surface, &dest);
        else if (oneToOne)
            CopyChanges(picture, surface, dest);
        else
            mScaler.Scale(from, to);
        // The bars may have been repainted, so the whole window is sent and the list of changed
        // rows goes unused.
        SDL_UpdateWindowSurface(mWindow);
        return;
    }
    if (oneToOne)
        CopyChanges(picture, surface, dest);
    // ScaleChanges does its scaling here, as the list is fetched; in the one-to-one case
    // CopyChanges has already filled mCopied.
    const std::vector<LinearScaler::RowBand>& bands = oneToOne ? mCopied : mScaler.ScaleChanges(from, to);
    // Bands a few rows apart go as one: each is a request to the display server.
    std::vector<SDL_Rect> rects;
    for (const LinearScaler::RowBand& band : bands) {
        // A gap under 8 rows is bridged: bands [0, 10) and [15, 20) become one rectangle of 20
        // rows, with the 5 unchanged rows sent along.
        if (!rects.empty() && dest.y + band.begin - (rects.back().y + rects.back().h) < 8)
            rects.back().h = dest.y + band.end - rects.back().y;
        else
            rects.push_back({dest.x, dest.y + band.begin, dest.w, band.end - band.begin});
    }
    // An unchanged picture sends nothing.
    if (!rects.empty())
        SDL_UpdateWindowSurfaceRects(mWindow, rects.data(), static_cast<int>(rects.size()));
}

// Needs a surface with the picture's layout and a `dest` of the picture's size. It leaves the
// changed rows in mCopied, counted from the picture's top and not the surface's.
void SurfacePresenter::CopyChanges(SDL_Surface* picture, SDL_Surface* surface, const SDL_Rect& dest)
{
    mCopied.clear();
    const size_t bytes = static_cast<size_t>(picture->w) * 4;
    for (int row = 0; row < picture->h; ++row) {
        uint8_t* out = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(dest.y + row) * surface->pitch +
                       static_cast<size_t>(dest.x) * 4;
        const uint8_t* in = static_cast<const uint8_t*>(picture->pixels) + static_cast<size_t>(row) * picture->pitch;
        if (std::memcmp(out, in, bytes) == 0)
            continue;
        std::memcpy(out, in, bytes);
        if (!mCopied.empty() && mCopied.back().end == row)
            mCopied.back().end = row + 1;
        else
            mCopied.push_back({row, row + 1});
    }
}

} // namespace engine
