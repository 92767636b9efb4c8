// hintgen [STROKES_DIR [CONTENT_DIR]]: makes every level's hint from its winning stroke (see
// HintGen.h). Defaults: tests/scenarios/strokes and content, from the repository root.
#include "HintGen.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const std::filesystem::path strokes = argc > 1 ? argv[1] : "tests/scenarios/strokes";
    const std::filesystem::path content = argc > 2 ? argv[2] : "content";
    if (!std::filesystem::is_directory(strokes) || !std::filesystem::is_directory(content)) {
        std::fprintf(stderr, "hintgen: %s or %s is not a folder\n", strokes.c_str(), content.c_str());
        return 2;
    }
    const hintgen::Report report = hintgen::Run(strokes, content);
    for (const std::string& problem : report.problems)
        std::fprintf(stderr, "hintgen: %s\n", problem.c_str());
    std::printf("hintgen: %d hints written\n", report.written);
    return report.problems.empty() ? 0 : 1;
}
