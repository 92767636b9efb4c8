#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tools {

// Makes near-valid variants of JSON inputs (scripts, level templates) for the command-line
// fuzz test: each call applies a few edits to a seed text, chosen to probe what readers trip
// on: numbers at and past the float and double ranges, wrong types in known fields, broken and
// deep brackets, cut and repeated pieces. The same seed gives the same inputs on every machine.
class JsonMutator
{
public:
    explicit JsonMutator(uint32_t seed) : mRandom(seed) {}

    std::string Mutate(const std::string& seedText);
    // A whole input of its own, with no seed text behind it.
    std::string Junk();

private:
    size_t Below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(mRandom); }
    const std::string& Pick(const std::vector<std::string>& from) { return from[Below(from.size())]; }
    void Edit(std::string& text);
    void ReplaceNumber(std::string& text);
    void ReplaceString(std::string& text);

    std::mt19937 mRandom;
};

} // namespace tools
