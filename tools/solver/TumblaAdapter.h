#pragma once

#include "HeadlessPlay.h"
#include "ModeAdapter.h"

#include <string>

namespace solver {

// The Tumbla mode: plays the GamePlay scene headless, in this process, at the shipped frame
// time, with the stroke as a world-unit script action. Every play is a new run of the game
// over an emptied data folder, so nothing one candidate did reaches the next. The runtime's
// state is process-wide: one adapter per process.
class TumblaAdapter final : public ModeAdapter
{
public:
    // `contentDir` empty: the project's content folder. `seconds`: the longest a play may
    // run before it counts as undecided.
    explicit TumblaAdapter(std::string contentDir = {}, double seconds = 12.0);
    ~TumblaAdapter() override;
    TumblaAdapter(const TumblaAdapter&) = delete;
    TumblaAdapter& operator=(const TumblaAdapter&) = delete;

    std::string ModeName() const override { return "tumbla"; }
    bool Load(int level, std::string& error) override;
    PlayResult Play(const Stroke& stroke, uint32_t seed) override;
    PlayArea Area() const override;
    StrokeRules Rules() const override;

    // The game time the last play ran, in seconds.
    double LastPlaySeconds() const { return mLastPlaySeconds; }

    // When the stroke starts, in seconds after the level loads (as the stored strokes do).
    static constexpr double kStrokeStart = 0.5;

private:
    std::string mContentDir;
    double mSeconds;
    int mLevel = 0;
    double mLastPlaySeconds = 0.0;
    PlayFolder mFolder;
};

} // namespace solver
