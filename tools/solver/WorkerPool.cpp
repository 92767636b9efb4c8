/*
 * Deals trials to forked worker processes and gathers their results in the order of the trials.
 * Each worker has two pipes, one for trials and one for answers, with one JSON line per message.
 * The pool sends a trial to each idle worker, polls the busy ones, and hands out the next as
 * answers come in. Closing a worker's trial pipe is what ends it. The worker's trial index ties an
 * answer to its place in the results, so it must be set before a result is recorded.
 */
#include "WorkerPool.h"

#include "engine/services/Log.h"

#include <nlohmann/json.hpp>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace solver {

namespace {

// The keys must match those `ParseTrial` reads. Dumped without indentation the object has no line
// break, which the line protocol relies on.
nlohmann::json TrialJson(const Trial& trial)
{
    nlohmann::json points = nlohmann::json::array();
    for (const Point& p : trial.stroke.points)
        points.push_back({p.x, p.y});
    return {{"level", trial.level}, {"seed", trial.seed}, {"duration", trial.stroke.duration}, {"points", points}};
}

// A missing key or a wrong type throws, and `WorkerMain` answers such a trial with a default
// result.
Trial ParseTrial(const nlohmann::json& j)
{
    Trial trial;
    trial.level = j.at("level").get<int>();
    trial.seed = j.at("seed").get<uint32_t>();
    trial.stroke.duration = j.at("duration").get<double>();
    for (const auto& p : j.at("points"))
        trial.stroke.points.push_back({p[0].get<double>(), p[1].get<double>()});
    return trial;
}

// A pipe may take fewer bytes than offered, so the rest is sent until all is written. With SIGPIPE
// ignored, a dead reader gives false here instead of ending the process.
bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The worker's life: a trial in, a result out, until the pool closes its pipe.
[[noreturn]] void WorkerMain(const AdapterFactory& factory, int in, int out)
{
    // Made after the fork, so each worker has an adapter of its own.
    std::unique_ptr<ModeAdapter> adapter = factory();
    int loaded = 0;
    FILE* input = ::fdopen(in, "r");
    char* line = nullptr;
    size_t capacity = 0;
    while (input && ::getline(&line, &capacity, input) > 0) {
        PlayResult result;
        // The pool waits for one answer per trial, so an unreadable trial is still answered.
        try {
            result = PlayTrial(*adapter, loaded, ParseTrial(nlohmann::json::parse(line)));
        } catch (const nlohmann::json::exception& e) {
            engine::Debug::LogError(std::string("solve: a worker got a trial it cannot read: ") + e.what());
        }
        const nlohmann::json answer = {{"outcome", static_cast<int>(result.outcome)}, {"progress", result.progress}};
        if (!WriteAll(out, answer.dump() + "\n"))
            break;
    }
    // `_exit` runs no destructors, so the adapter is released by hand. It also leaves alone the
    // stdio buffers copied from the parent.
    adapter.reset();
    ::_exit(0);
}

} // namespace

WorkerPool::WorkerPool(AdapterFactory factory, int workers) : mFactory(std::move(factory))
{
    // A worker that dies must not take the pool down with its pipe.
    ::signal(SIGPIPE, SIG_IGN);
    // All entries exist with descriptors of -1 before the first fork, because `Spawn` walks the
    // whole list. A worker that fails to start keeps pid -1 and is tried again in `Send`.
    mWorkers.resize(static_cast<size_t>(std::max(workers, 1)));
    for (Worker& worker : mWorkers)
        Spawn(worker);
}

WorkerPool::~WorkerPool()
{
    for (Worker& worker : mWorkers)
        Stop(worker);
}

bool WorkerPool::Spawn(Worker& worker)
{
    int down[2];
    int up[2];
    if (::pipe(down) != 0)
        return false;
    if (::pipe(up) != 0) {
        ::close(down[0]);
        ::close(down[1]);
        return false;
    }
    // Text still buffered at the fork would be copied into the child and could be printed twice.
    std::cout.flush();
    std::cerr.flush();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child inherits the pool's ends of its siblings' pipes. If it kept them, closing
        // `toChild` in the pool would not give a sibling its end of input, and `Stop` would wait
        // forever.
        for (const Worker& other : mWorkers) {
            if (other.toChild >= 0)
                ::close(other.toChild);
            if (other.fromChild >= 0)
                ::close(other.fromChild);
        }
        ::close(down[1]);
        ::close(up[0]);
        WorkerMain(mFactory, down[0], up[1]);
    }
    ::close(down[0]);
    ::close(up[1]);
    if (pid < 0) {
        ::close(down[1]);
        ::close(up[0]);
        engine::Debug::LogError("solve: a worker process could not be started");
        return false;
    }
    worker = {};
    worker.pid = pid;
    worker.toChild = down[1];
    worker.fromChild = up[0];
    return true;
}

// The pipes are closed before the wait: the worker leaves its loop only at end of input or on a
// failed write. The reset also clears `trial`, so a caller that still needs it must save it first.
void WorkerPool::Stop(Worker& worker)
{
    if (worker.toChild >= 0)
        ::close(worker.toChild);
    if (worker.fromChild >= 0)
        ::close(worker.fromChild);
    if (worker.pid > 0)
        ::waitpid(worker.pid, nullptr, 0);
    worker = {};
}

bool WorkerPool::Send(Worker& worker, const Trial& trial, long index)
{
    // A stopped worker is replaced only here, when there is a trial for it.
    if (worker.pid <= 0 && !Spawn(worker))
        return false;
    if (!WriteAll(worker.toChild, TrialJson(trial).dump() + "\n"))
        return false;
    worker.trial = index;
    return true;
}

std::vector<PlayResult> WorkerPool::PlayAll(const std::vector<Trial>& trials,
                                            const std::function<void(size_t played)>& onPlayed)
{
    std::vector<PlayResult> results(trials.size());
    size_t next = 0;
    size_t played = 0;
    // Results are stored by trial index, so the order in which workers answer does not matter.
    auto finish = [&](Worker& worker, const PlayResult& result) {
        results[static_cast<size_t>(worker.trial)] = result;
        worker.trial = -1;
        ++played;
        if (onPlayed)
            onPlayed(played);
    };
    while (played < trials.size()) {
        for (Worker& worker : mWorkers) {
            // A failed send settles that trial as undecided and stops the worker; the next turn
            // then tries a fresh process with the following trial. This way the loop ends even
            // when no process can be started.
            while (worker.trial < 0 && next < trials.size()) {
                const long index = static_cast<long>(next++);
                if (Send(worker, trials[static_cast<size_t>(index)], index))
                    break;
                // A trial no worker takes is undecided, as one whose worker died.
                worker.trial = index;
                finish(worker, {});
                Stop(worker);
            }
        }
        std::vector<pollfd> fds;
        std::vector<Worker*> owners;
        for (Worker& worker : mWorkers)
            if (worker.trial >= 0) {
                fds.push_back({worker.fromChild, POLLIN, 0});
                owners.push_back(&worker);
            }
        // With no descriptors, a poll without a time limit would not come back.
        if (fds.empty())
            break;
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        for (size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents == 0)
                continue;
            Worker& worker = *owners[i];
            char buffer[4096];
            const ssize_t n = ::read(worker.fromChild, buffer, sizeof buffer);
            if (n <= 0) {
                engine::Debug::LogError("solve: a worker process ended during a play; it is replaced");
                // `Stop` resets the index that `finish` needs, so it is kept and put back.
                const long trial = worker.trial;
                Stop(worker);
                worker.trial = trial;
                finish(worker, {});
                continue;
            }
            worker.received.append(buffer, static_cast<size_t>(n));
            // An answer can arrive in pieces; they collect in `received` until the line break
            // comes.
            const size_t end = worker.received.find('\n');
            if (end == std::string::npos)
                continue;
            PlayResult result;
            try {
                const nlohmann::json answer = nlohmann::json::parse(worker.received.substr(0, end));
                const int outcome = answer.at("outcome").get<int>();
                if (outcome >= 0 && outcome <= static_cast<int>(Outcome::Lose))
                    result.outcome = static_cast<Outcome>(outcome);
                result.progress = answer.at("progress").get<double>();
            } catch (const nlohmann::json::exception&) {
                engine::Debug::LogError("solve: a worker's answer cannot be read; the play is undecided");
            }
            worker.received.erase(0, end + 1);
            finish(worker, result);
        }
    }
    return results;
}

} // namespace solver
