// Writes the game's sounds as WAV files: `tumbla_synth content/Sounds` regenerates them all,
// `tumbla_synth out Draw Win` only the named ones. Output is the same on every run.
#include "SoundRecipes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

// Turns each selected recipe into samples, copies them into a clip and saves that, one sound at a
// time in recipe order. A failed clip or save stops the run with 1, leaving earlier files in
// place; a missing folder or unmatched name gives 2.
int main(int argc, char** argv)
{
    CLI::App app{"Synthesises the game's sound effects and music loops into WAV files."};
    std::filesystem::path output;
    std::vector<std::string> only;
    bool list = false;
    app.add_option("output", output, "Folder for the WAV files (created if missing)");
    app.add_option("names", only, "Sounds to write (default: all)");
    app.add_flag("--list", list, "Print the sound names and exit");
    CLI11_PARSE(app, argc, argv);

    // Handled ahead of the folder check, so --list works without an output argument.
    if (list) {
        for (const auto& recipe : synth::GameSounds())
            std::cout << recipe.name << '\n';
        return 0;
    }
    if (output.empty()) {
        std::cerr << "an output folder is required (see --help)\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(output, ec);
    int written = 0;
    for (const auto& recipe : synth::GameSounds()) {
        // An empty list selects every recipe; otherwise the match is exact and case-sensitive, and
        // output keeps recipe order, not argument order.
        if (!only.empty() && std::find(only.begin(), only.end(), recipe.name) == only.end())
            continue;
        const synth::SampleBuffer buffer = recipe.make();
        // With one channel, the sample count is also the clip's length in frames.
        auto clip = engine::AudioClip::Create(recipe.name, static_cast<int>(buffer.samples().size()), 1, buffer.rate());
        if (!clip)
            return 1;
        clip->SetData(buffer.samples(), 0);
        std::string error;
        if (!engine::WavFile::Save(output / (recipe.name + ".wav"), *clip, error)) {
            std::cerr << error << '\n';
            return 1;
        }
        std::cout << recipe.name << ".wav  " << clip->length() << " s" << (buffer.looping() ? "  loop" : "") << '\n';
        ++written;
    }
    // Names are checked by count after the loop: if Draw matches and Nope doesn't, written is 1
    // against 2, and Draw.wav has already been saved.
    if (!only.empty() && written != static_cast<int>(only.size())) {
        std::cerr << "unknown sound name among the ones asked for (see --list)\n";
        return 2;
    }
    return 0;
}
