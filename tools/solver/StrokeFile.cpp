/*
 * Turns strokes into JSON scripts and back, and stores them on disk. A script is an array of
 * actions; writing makes exactly one, while reading skips actions of other kinds until it meets a
 * stroke. Saving goes through a temporary file that is renamed into place.
 */
#include "StrokeFile.h"

#include <cmath>
#include <fstream>

namespace solver {

nlohmann::json StrokeScript(const Stroke& stroke, double start, const nlohmann::json& extra)
{
    nlohmann::json world = nlohmann::json::array();
    for (const Point& p : stroke.points)
        world.push_back({p.x, p.y});
    nlohmann::json action = {{"t", start}, {"action", "stroke"}, {"world", world}, {"duration", stroke.duration}};
    // Fields of `extra` replace those of the same name above; a null `extra` adds nothing.
    if (extra.is_object())
        action.update(extra);
    return nlohmann::json::array({action});
}

std::optional<Stroke> ParseStrokeScript(const nlohmann::json& script, std::string& error)
{
    if (!script.is_array()) {
        error = "a stroke script is a list of actions";
        return std::nullopt;
    }
    // Only the first stroke counts: if it is malformed the parse fails, even when a good one
    // follows.
    for (const auto& action : script) {
        if (!action.is_object() || action.value("action", "") != "stroke")
            continue;
        const auto world = action.find("world");
        if (world == action.end() || !world->is_array() || world->size() < 2) {
            error = "the stroke has no \"world\" list of two points or more";
            return std::nullopt;
        }
        Stroke stroke;
        // A missing duration becomes 0.5, but one of the wrong type throws a JSON exception, which
        // callers have to catch.
        stroke.duration = action.value("duration", 0.5);
        for (const auto& p : *world) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                error = "a stroke point is not [x, y]";
                return std::nullopt;
            }
            stroke.points.push_back({p[0].get<double>(), p[1].get<double>()});
        }
        if (!std::isfinite(stroke.duration) || stroke.duration <= 0.0) {
            error = "the stroke's \"duration\" is not a positive number";
            return std::nullopt;
        }
        return stroke;
    }
    error = "the script has no \"stroke\" action";
    return std::nullopt;
}

SaveResult SaveStrokeScript(const std::filesystem::path& path, const Stroke& stroke, double start, bool overwrite,
                            const nlohmann::json& extra)
{
    std::error_code ec;
    if (!overwrite && std::filesystem::exists(path, ec))
        return SaveResult::Kept;
    // An error here is not looked at; a folder that is missing shows up when the temporary file
    // cannot be opened.
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temp = path.string() + ".part";
    {
        // The inner block closes the stream before the rename, so `path` holds either its old
        // content or the whole new script.
        std::ofstream out(temp);
        // One action a line, as the stored strokes are written.
        const nlohmann::json script = StrokeScript(stroke, start, extra);
        out << "[\n  " << script[0].dump() << "\n]\n";
        if (!out)
            return SaveResult::Failed;
    }
    std::filesystem::rename(temp, path, ec);
    return ec ? SaveResult::Failed : SaveResult::Written;
}

} // namespace solver
