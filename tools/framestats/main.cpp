// framestats FILE [--skip N]: p50, p95, p99, max and mean of every column of a --frame-stats
// CSV. Exit codes: 0 printed, 1 the file cannot be read or has no header, 2 bad arguments.
#include "FrameStatsSummary.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    std::string path;
    size_t skip = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--skip" && i + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || n < 0) {
                std::cerr << "framestats: --skip takes a frame count\n";
                return 2;
            }
            skip = static_cast<size_t>(n);
        } else if (path.empty() && arg.rfind("--", 0) != 0) {
            path = arg;
        } else {
            std::cerr << "usage: framestats FILE [--skip N]  (N leading frames left out; default 1)\n";
            return 2;
        }
    }
    if (path.empty()) {
        std::cerr << "usage: framestats FILE [--skip N]  (N leading frames left out; default 1)\n";
        return 2;
    }
    std::ifstream in(path);
    if (!in) {
        std::cerr << "framestats: cannot read '" << path << "'\n";
        return 1;
    }
    size_t bad = 0;
    const auto summary = framestats::Summarise(in, skip, bad);
    if (!summary) {
        std::cerr << "framestats: '" << path << "' has no header line\n";
        return 1;
    }
    if (bad > 0)
        std::cerr << "framestats: " << bad << " malformed rows skipped\n";
    framestats::Print(*summary, std::cout);
    return 0;
}
