#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A program run as a user runs it, for tests of the executable itself.
class ChildProcess
{
public:
    // Starts `program` with `args`, stdout and stderr into `outputFile`; `env` entries
    // "NAME=value" set a variable for it, "NAME=" unset one.
    ChildProcess(const std::string& program, const std::vector<std::string>& args, std::string outputFile,
                 const std::vector<std::string>& env = {})
        : mOutputFile(std::move(outputFile))
    {
        mPid = ::fork();
        if (mPid != 0)
            return;
        for (const std::string& e : env) {
            const size_t eq = e.find('=');
            if (eq + 1 == e.size())
                ::unsetenv(e.substr(0, eq).c_str());
            else
                ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        if (!std::freopen(mOutputFile.c_str(), "w", stdout))
            ::_exit(126);
        ::dup2(::fileno(stdout), STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }

    void Signal(int signal) const { ::kill(mPid, signal); }

    // The exit code, 128 + the signal's number for a process a signal ended, or -1 when it
    // was still running after `seconds` (it is killed then).
    int Wait(double seconds = 30)
    {
        int status = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (::waitpid(mPid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                ::kill(mPid, SIGKILL);
                ::waitpid(mPid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::string Output() const { return ReadFile(mOutputFile); }

    static std::string ReadFile(const std::string& file)
    {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    std::string mOutputFile;
    pid_t mPid = -1;
};

} // namespace testing_support
