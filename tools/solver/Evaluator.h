#pragma once

#include "ModeAdapter.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace solver {

// One play to make: a stroke on a level, with the seed of the game's random source.
struct Trial
{
    int level = 0;
    Stroke stroke;
    uint32_t seed = 1;
};

// Plays batches of trials. `onPlayed` is called after each play with the number done so far.
class Evaluator
{
public:
    virtual ~Evaluator() = default;
    virtual std::vector<PlayResult> PlayAll(const std::vector<Trial>& trials,
                                            const std::function<void(size_t played)>& onPlayed) = 0;
    virtual int Workers() const = 0;
};

// Plays every trial in this process, one after the other, through one adapter.
class InlineEvaluator final : public Evaluator
{
public:
    explicit InlineEvaluator(ModeAdapter& adapter) : mAdapter(adapter) {}

    std::vector<PlayResult> PlayAll(const std::vector<Trial>& trials,
                                    const std::function<void(size_t played)>& onPlayed) override;
    int Workers() const override { return 1; }

private:
    ModeAdapter& mAdapter;
    int mLoaded = 0;
};

// Plays one trial through `adapter`, loading its level first when `loaded` is another; a
// level that cannot be loaded is an undecided play.
PlayResult PlayTrial(ModeAdapter& adapter, int& loaded, const Trial& trial);

} // namespace solver
