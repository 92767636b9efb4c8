/*
 * Plays stroke trials one after another through a mode adapter, reloading only when a trial names
 * another level than the last, so a batch grouped by level loads least.
 */
#include "Evaluator.h"

#include "engine/services/Log.h"

namespace solver {

PlayResult PlayTrial(ModeAdapter& adapter, int& loaded, const Trial& trial)
{
    if (loaded != trial.level) {
        std::string error;
        if (!adapter.Load(trial.level, error)) {
            engine::Debug::LogError("solve: " + error);
            // Zero forgets the level, so the next trial on a real level loads afresh.
            loaded = 0;
            return {};
        }
        loaded = trial.level;
    }
    return adapter.Play(trial.stroke, trial.seed);
}

std::vector<PlayResult> InlineEvaluator::PlayAll(const std::vector<Trial>& trials,
                                                 const std::function<void(size_t played)>& onPlayed)
{
    std::vector<PlayResult> results;
    for (const Trial& trial : trials) {
        results.push_back(PlayTrial(mAdapter, mLoaded, trial));
        if (onPlayed)
            onPlayed(results.size());
    }
    return results;
}

} // namespace solver
