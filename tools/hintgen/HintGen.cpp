/*
 * Builds hint templates out of recorded strokes and hooks them into their level templates. Run
 * collects the stroke files, and for each one goes from ParseContent through StrokePoints to
 * MakeHint, writes the hint, then lets LinkHint patch the level's text. A failure in one level's
 * data is noted in the report and the loop goes on with the next. HintPath ties the steps
 * together: the hint's file name and the reference in the level both come from it.
 */
#include "HintGen.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace hintgen {

namespace {

std::string ReadText(const fs::path& path)
{
    // A file that cannot be opened reads as empty text, which ParseContent then rejects as not
    // JSON.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The content's JSON files may open with // comment lines.
std::optional<json> ParseContent(const std::string& text)
{
    std::string body;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Drops such lines anywhere in the file, not just at the top. A JSON string cannot span
        // lines, so none is cut in two; a comment after other text on its line stays and fails the
        // parse.
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line.compare(first, 2, "//") == 0)
            continue;
        body += line + "\n";
    }
    // The false turns exceptions off; a syntax error comes back as a discarded value.
    json doc = json::parse(body, nullptr, false);
    if (doc.is_discarded())
        return std::nullopt;
    return doc;
}

// Has no extension, as templates refer to each other that way; Run adds ".json" for the file.
std::string HintPath(int level)
{
    return "Level/Hints/Hint " + std::to_string(level);
}

} // namespace

std::optional<std::vector<Point>> StrokePoints(const json& script, std::string& error)
{
    if (!script.is_array()) {
        error = "the script is not a list of actions";
        return std::nullopt;
    }
    // The first stroke with world points decides: if it is malformed the function fails and does
    // not try a later one. Actions of other kinds are passed over.
    for (const json& action : script) {
        if (!action.is_object() || action.value("action", "") != "stroke" || !action.contains("world"))
            continue;
        std::vector<Point> points;
        for (const json& p : action["world"]) {
            // Further coordinates after x and y are accepted and ignored.
            if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) {
                error = "a stroke point is not [x, y]";
                return std::nullopt;
            }
            points.push_back({p[0].get<float>(), p[1].get<float>()});
        }
        if (points.size() < 2) {
            error = "the stroke has fewer than two points";
            return std::nullopt;
        }
        return points;
    }
    error = "no stroke in world units";
    return std::nullopt;
}

int LevelOfStrokeFile(const std::string& fileName)
{
    // The whole name must match, so "level-12-miss.json" gives 0. At most four digits keep stoi in
    // range, and the ban on a leading zero keeps 0 free to mean "no level".
    static const std::regex pattern(R"(level-([1-9][0-9]{0,3})\.json)");
    std::smatch match;
    return std::regex_match(fileName, match, pattern) ? std::stoi(match[1].str()) : 0;
}

// Uses ordered_json so that keys are written in the order given here instead of alphabetically. In
// these brace lists, a list whose elements are all pairs led by a string becomes an object and any
// other an array, so a missing or extra brace silently changes the shape.
nlohmann::ordered_json MakeHint(const std::vector<Point>& markers, const std::string& hintType)
{
    using json = nlohmann::ordered_json;
    // Markers become children of ContentPos, named "Point 0", "Point 1" and so on in stroke order.
    json points = json::array();
    for (size_t i = 0; i < markers.size(); ++i)
        points.push_back({{"name", "Point " + std::to_string(i)},
                          {"position", {markers[i].x, markers[i].y, 0}},
                          {"components", {{{"type", "PointHint"}}}}});
    const json ink = {0.27, 0.25, 0.33, 0.55};
    // The "ref" values must equal the names of the children built further down; rename both
    // together.
    return {{"name", "Hint"},
            {"components",
             {{{"type", "HintView"},
               {"fields",
                {{"hintType", hintType},
                 {"drawType", "LINE"},
                 {"isLoop", false},
                 {"lineRenderer", {{"ref", "Trail"}, {"component", "LineRenderer"}}},
                 {"handLine", {{"ref", "Hand"}}},
                 {"contentPos", {{"ref", "ContentPos"}}},
                 {"handClick", {{"ref", "HandClick"}}},
                 {"speedLine", 3}}}}}},
            {"children",
             {{{"name", "Trail"},
               {"active", false},
               {"components",
                {{{"type", "LineRenderer"},
                  {"fields",
                   {{"positions", {{0, 0, 0}, {0, 0, 0}}},
                    {"startWidth", 0.12},
                    {"endWidth", 0.12},
                    {"startColor", ink},
                    {"endColor", ink},
                    {"sortingOrder", 5}}}}}}},
              {{"name", "Hand"},
               {"scale", {0.5, 0.5, 1}},
               {"components",
                {{{"type", "SpriteRenderer"},
                  {"fields", {{"sprite", "Img/Ring"}, {"color", {1, 0.54, 0.5, 1}}, {"sortingOrder", 6}}}}}}},
              {{"name", "HandClick"},
               {"active", false},
               {"scale", {0.6, 0.6, 1}},
               {"components",
                {{{"type", "SpriteRenderer"},
                  {"fields", {{"sprite", "Img/Circle"}, {"color", {1, 0.54, 0.5, 0.8}}, {"sortingOrder", 6}}}}}}},
              {{"name", "ContentPos"}, {"components", {{{"type", "ContentPoint"}}}}, {"children", points}}}}};
}

// Edits the text instead of parsing and dumping it, so comment lines and layout in the level file
// survive.
std::optional<std::string> LinkHint(const std::string& levelText, int level)
{
    const std::string child = "{\"template\": \"" + HintPath(level) + "\", \"name\": \"Hint\"}";
    // The closing quote is part of the search, so a link to "Hint 12" is not taken for one to
    // "Hint 1".
    if (levelText.find("\"" + HintPath(level) + "\"") != std::string::npos)
        return levelText;
    // The spacing must match exactly; a list written without the space after the colon is not
    // found.
    const std::string key = "\"children\": [";
    const size_t at = levelText.find(key);
    if (at == std::string::npos)
        return std::nullopt;
    std::string text = levelText;
    const size_t after = at + key.size();
    const size_t next = text.find_first_not_of(" \t\r\n", after);
    // The new child goes first. Before a "]" it stands alone, otherwise it needs a comma to part
    // it from the old first child.
    const bool empty = next != std::string::npos && text[next] == ']';
    text.insert(after, "\n    " + child + (empty ? "" : ","));
    return text;
}

Report Run(const fs::path& strokesDir, const fs::path& contentDir)
{
    Report report;
    std::vector<std::pair<int, fs::path>> strokes;
    for (const auto& entry : fs::directory_iterator(strokesDir))
        if (const int level = LevelOfStrokeFile(entry.path().filename().string()); level > 0)
            strokes.emplace_back(level, entry.path());
    // Directory order is unspecified; sorting by number makes the runs and their problem lists
    // repeatable, with level 2 before level 10.
    std::sort(strokes.begin(), strokes.end());
    // An ofstream does not create missing folders, so this must come before the first hint is
    // written.
    fs::create_directories(contentDir / "Level" / "Hints");
    for (const auto& [level, path] : strokes) {
        // `level` is copied by name because C++17 lambdas cannot capture a structured binding
        // directly.
        auto fail = [&, level = level](const std::string& why) {
            report.problems.push_back("level " + std::to_string(level) + ": " + why);
        };
        const std::optional<json> script = ParseContent(ReadText(path));
        std::string error;
        const auto points = script ? StrokePoints(*script, error) : std::nullopt;
        if (!points) {
            fail(path.filename().string() + ": " + (script ? error : "not JSON"));
            continue;
        }
        const fs::path levelFile = contentDir / (("Level/Level " + std::to_string(level)) + ".json");
        // Checked before anything is written, so a stroke without a level leaves no stray hint
        // file.
        if (!fs::exists(levelFile)) {
            fail("no level template " + levelFile.string());
            continue;
        }
        const fs::path hintFile = contentDir / (HintPath(level) + ".json");
        // The old type has to be read before the ofstream below truncates the file. A hint that is
        // absent, unparsable or has no such field gets "HINT".
        std::string hintType = "HINT";
        if (fs::exists(hintFile))
            if (const auto old = ParseContent(ReadText(hintFile)))
                hintType = old->value("/components/0/fields/hintType"_json_pointer, std::string("HINT"));
        // The temporary stream closes at the end of the statement. ParseContent skips the leading
        // comment line when a later run reads the hint back.
        std::ofstream(hintFile) << "// Made by hintgen from tests/scenarios/strokes/level-" << level
                                << ".json, the level's winning stroke; regenerate rather than edit.\n"
                                << MakeHint(*points, hintType).dump(1) << "\n";
        const auto linked = LinkHint(ReadText(levelFile), level);
        // The hint file is already on disk here, but the level is not counted as written.
        if (!linked) {
            fail(levelFile.string() + " has no children list to hold the hint");
            continue;
        }
        std::ofstream(levelFile) << *linked;
        ++report.written;
    }
    return report;
}

} // namespace hintgen
