#pragma once

#include "HeadlessPlay.h"
#include "HivoraLayout.h"
#include "ModeAdapter.h"

#include <string>

namespace solver {

// The Hivora mode: plays the Hivora scene headless, in this process, at the shipped frame
// time, on level N (template "Levels/Level-N", unlocked as the furthest level), with the
// stroke as a world-unit script action. A play wins when the countdown runs out with every pet
// untouched; a loss climbs with the time the pets held out. Every play is a new run over an
// emptied data folder. The runtime's state is process-wide: one adapter per process.
class HivoraAdapter final : public ModeAdapter
{
public:
    explicit HivoraAdapter(std::string contentDir = {}, double seconds = 14.0);
    ~HivoraAdapter() override;
    HivoraAdapter(const HivoraAdapter&) = delete;
    HivoraAdapter& operator=(const HivoraAdapter&) = delete;

    std::string ModeName() const override { return "hivora"; }
    bool Load(int level, std::string& error) override;
    PlayResult Play(const Stroke& stroke, uint32_t seed) override;
    PlayArea Area() const override { return mLayout.area; }
    StrokeRules Rules() const override;
    std::vector<Candidate> Families(const FamilyGrid& grid) const override;
    std::vector<Candidate> Misses() const override;
    std::optional<WinRating> Rate(const Stroke& stroke) override;
    std::string StrokeStem(int level) const override { return "hivora-level-" + std::to_string(level); }

    const HivoraLayout& Layout() const { return mLayout; }
    const std::string& ContentDir() const { return mContentDir; }

    // When the stroke starts, in seconds after the level loads (as the stored strokes do).
    static constexpr double kStrokeStart = 0.5;
    // The countdown a level's pets must outlast once the wall is finished.
    static constexpr double kCountdown = 10.0;

private:
    struct Played
    {
        PlayResult result;
        int stars = 0;
        double inkLeft = 0.0;
    };
    Played PlayOnce(const Stroke& stroke, uint32_t seed);

    std::string mContentDir;
    double mSeconds;
    int mLevel = 0;
    HivoraLayout mLayout;
    PlayFolder mFolder;
};

} // namespace solver
