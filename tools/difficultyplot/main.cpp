// difficultyplot: draws the solver's difficulty report as a picture for the level notes
// (run: difficultyplot docs/levels/difficulty.json docs/levels/difficulty.png).
#include "DifficultyPlot.h"

#include "engine/content/JsonReader.h"
#include "engine/render/CpuPainter.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: difficultyplot REPORT.json OUT.png\n";
        return 2;
    }
    std::stringstream text;
    text << std::ifstream(argv[1]).rdbuf();
    nlohmann::json report;
    std::string error;
    if (!engine::JsonReader::Parse(text.str(), report, error)) {
        std::cerr << "difficultyplot: " << argv[1] << ": " << error << "\n";
        return 3;
    }
    const std::vector<difficultyplot::LevelPoint> levels = difficultyplot::ReadLevels(report, error);
    if (!error.empty()) {
        std::cerr << "difficultyplot: " << argv[1] << ": " << error << "\n";
        return 3;
    }
    // Wide slots while there are few levels; from 30 levels on the plot keeps to about 2000 pixels.
    const int slot = levels.size() < 30 ? 60 : 22;
    engine::CpuPainter painter(std::max(320, 90 + slot * static_cast<int>(levels.size())), 360);
    difficultyplot::DrawPlot(painter, levels);
    if (!painter.SavePng(argv[2]))
        return 3;
    std::cout << "difficultyplot: " << levels.size() << " levels drawn into " << argv[2] << "\n";
    return 0;
}
