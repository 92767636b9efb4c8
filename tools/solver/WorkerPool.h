#pragma once

#include "Evaluator.h"

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace solver {

using AdapterFactory = std::function<std::unique_ptr<ModeAdapter>()>;

// Plays trials in worker processes, one adapter each: the runtime keeps process-wide state,
// so processes (not threads) are what lets every core play at once. Trials travel as JSON
// lines over pipes; each worker has one trial at a time and gets the next as it answers. A
// worker that dies leaves its trial undecided and is replaced.
class WorkerPool final : public Evaluator
{
public:
    // The workers are forked here, before this process plays anything itself.
    WorkerPool(AdapterFactory factory, int workers);
    ~WorkerPool() override;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    std::vector<PlayResult> PlayAll(const std::vector<Trial>& trials,
                                    const std::function<void(size_t played)>& onPlayed) override;
    int Workers() const override { return static_cast<int>(mWorkers.size()); }

private:
    struct Worker
    {
        pid_t pid = -1;
        int toChild = -1;
        int fromChild = -1;
        std::string received;
        long trial = -1; // the trial it plays, -1 when idle
    };

    bool Spawn(Worker& worker);
    void Stop(Worker& worker);
    bool Send(Worker& worker, const Trial& trial, long index);

    AdapterFactory mFactory;
    std::vector<Worker> mWorkers;
};

} // namespace solver
