/*
 * Turns a stroke into hint dots and puts them into a level template. HintDots brings world points
 * into the level's own units, WithHint edits the template as text, and WriteHint reads and
 * replaces the file around it. A template that already has a hint gets only that object's text
 * swapped, so comments and layout elsewhere survive. One without a hint is parsed, extended and
 * written out whole.
 */
#include "HivoraHint.h"

#include "engine/core/GameObject.h"
#include "game/hivora/flow/GameManager.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace solver {

namespace {

using ordered = nlohmann::ordered_json;

double Round3(double v)
{
    // A value such as -0.0004 rounds to negative zero, which would be printed with its sign.
    const double r = std::round(v * 1000.0) / 1000.0;
    return r == 0.0 ? 0.0 : r; // no "-0"
}

// Where every object of a JSON text starts and ends, skipping strings and comments.
struct Span
{
    size_t open = 0;
    // The index of the closing brace itself, so an object's text is close - open + 1 long.
    size_t close = 0;
};

std::vector<Span> ObjectSpans(const std::string& text)
{
    std::vector<Span> spans;
    // Open braces wait here for their partner, so an inner object is recorded before the one
    // around it.
    std::vector<size_t> stack;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string. Braces inside strings are passed over this way.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\')
                    ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // An unclosed comment, here or below, runs to the end of the text, so the scan stops
            // with the spans found so far.
            i = text.find('\n', i);
            if (i == std::string::npos)
                break;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            if (i == std::string::npos)
                break;
            // Moves to the closing slash; the loop's own step then leaves the comment.
            ++i;
        } else if (c == '{') {
            stack.push_back(i);
        } else if (c == '}' && !stack.empty()) {
            spans.push_back({stack.back(), i});
            stack.pop_back();
        }
    }
    return spans;
}

// Gives the blanks before position `at` on its line, or nothing when other text stands there, as
// in a line that starts with a key.
std::string Indent(const std::string& text, size_t at)
{
    const size_t lineStart = text.rfind('\n', at);
    const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
    std::string indent = text.substr(from, at - from);
    return indent.find_first_not_of(" \t") == std::string::npos ? indent : std::string();
}

// The "Hint" object in the style of the templates (one space a level, coordinates on one
// line), its own lines indented by `indent`.
std::string HintText(const ordered& hint, const std::vector<Point>& dots, const std::string& indent)
{
    std::string out = "{\n" + indent + " \"name\": \"Hint\",\n";
    // Other fields of the old object, such as its place or scale, are carried over; the name and
    // children are written here in fixed form.
    for (const auto& [key, value] : hint.items())
        if (key != "name" && key != "children")
            out += indent + " " + ordered(key).dump() + ": " + value.dump() + ",\n";
    out += indent + " \"children\": [";
    for (size_t i = 0; i < dots.size(); ++i) {
        out += i == 0 ? "\n" : ",\n";
        // Doubled braces print as single ones; {0} is the indent and {1} the dot's number, so the
        // names run H0, H1 and so on.
        out += fmt::format("{0}  {{\n{0}   \"template\": \"Hivora/HintDot\",\n{0}   \"name\": \"H{1}\",\n"
                           "{0}   \"position\": [{2}, {3}, 0]\n{0}  }}",
                           indent, i, Round3(dots[i].x), Round3(dots[i].y));
    }
    out += "\n" + indent + " ]\n" + indent + "}";
    return out;
}

// The dots in the Hint object's own frame, where it has a place or scale of its own.
std::vector<Point> InFrameOf(const ordered& hint, const std::vector<Point>& dots)
{
    // A field that is missing, too short or not made of numbers counts as the fallback.
    auto vec2 = [&](const char* key, Point fallback) {
        const auto v = hint.find(key);
        if (v == hint.end() || !v->is_array() || v->size() < 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
            return fallback;
        return Point{(*v)[0].get<double>(), (*v)[1].get<double>()};
    };
    // Undoes the object's own placing: with position (1, 0) and scale (2, 2), a dot at (3, 2) is
    // stored as (1, 1). A scale of 0 is taken as 1 to avoid dividing by it.
    const Point at = vec2("position", {0.0, 0.0});
    const Point scale = vec2("scale", {1.0, 1.0});
    std::vector<Point> out;
    for (const Point& p : dots)
        out.push_back(
            {(p.x - at.x) / (scale.x != 0.0 ? scale.x : 1.0), (p.y - at.y) / (scale.y != 0.0 ? scale.y : 1.0)});
    return out;
}

} // namespace

std::vector<Point> HintDots(const Stroke& stroke)
{
    // Strokes are in world units, while the template's children lie inside the scaled level, so
    // the scale is divided out.
    const double scale = Hivora::GameManager::LEVEL_SCALE;
    std::vector<Point> dots;
    for (const Point& p : stroke.points) {
        const Point local{Round3(p.x / scale), Round3(p.y / scale)};
        // Rounding can make neighbours equal. Only repeats in a row are dropped, so a stroke that
        // crosses itself keeps its points.
        if (dots.empty() || dots.back().x != local.x || dots.back().y != local.y)
            dots.push_back(local);
    }
    return dots;
}

std::string WithHint(const std::string& text, const std::vector<Point>& dots, std::string& error)
{
    // The ordered type keeps keys in the order of the file, which matters when the template is
    // written back.
    ordered root;
    try {
        // The last two arguments make bad input throw and let comments through.
        root = ordered::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        error = std::string("not JSON: ") + e.what();
        return {};
    }
    if (!root.is_object() || !root.contains("children") || !root["children"].is_array()) {
        error = "the template has no children list";
        return {};
    }
    auto& children = root["children"];
    const auto found = std::find_if(children.begin(), children.end(),
                                    [](const ordered& c) { return c.is_object() && c.value("name", "") == "Hint"; });
    if (found != children.end()) {
        // The object in the text that reads as that child: the text around it is kept.
        for (const Span& span : ObjectSpans(text)) {
            // A quick text search spares parsing objects that cannot be the hint.
            const std::string inner = text.substr(span.open, span.close - span.open + 1);
            if (inner.find("\"Hint\"") == std::string::npos)
                continue;
            try {
                // Objects around the hint also contain the word, so the parsed value decides: only
                // one equal to the child found above is replaced.
                if (ordered::parse(inner, nullptr, true, true) == *found)
                    return text.substr(0, span.open) +
                           HintText(*found, InFrameOf(*found, dots), Indent(text, span.open)) +
                           text.substr(span.close + 1);
            } catch (const nlohmann::json::exception&) {
            }
        }
        error = "the \"Hint\" child cannot be found in the text";
        return {};
    }
    // No hint yet: the template is written anew with one, its leading comment lines kept.
    ordered hint = {{"name", "Hint"}, {"children", ordered::array()}};
    // A new hint has no position or scale of its own, so the dots go in without InFrameOf.
    for (size_t i = 0; i < dots.size(); ++i)
        hint["children"].push_back({{"template", "Hivora/HintDot"},
                                    {"name", "H" + std::to_string(i)},
                                    {"position", {Round3(dots[i].x), Round3(dots[i].y), 0}}});
    children.push_back(hint);
    if (root.contains("components") && root["components"].is_array())
        for (auto& component : root["components"])
            if (component.is_object() && component.value("type", "") == "LevelController") {
                if (!component.contains("fields") || !component["fields"].is_object())
                    component["fields"] = ordered::object();
                // The level's controller refers to the hint by name, so it must match the child
                // added above.
                component["fields"]["hint"] = {{"ref", "Hint"}};
            }
    // The dump holds no comments, so the `//` lines at the top are copied from the text, up to the
    // first line that starts otherwise.
    std::string head;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line) && line.rfind("//", 0) == 0;)
        head += line + "\n";
    return head + root.dump(1) + "\n";
}

bool WriteHint(const std::filesystem::path& templatePath, const std::vector<Point>& dots, std::string& error)
{
    std::ifstream in(templatePath);
    if (!in) {
        error = "cannot read " + templatePath.string();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string updated = WithHint(text.str(), dots, error);
    // A successful result always holds at least the hint object, so empty text can only mean
    // failure.
    if (updated.empty()) {
        error = templatePath.string() + ": " + error;
        return false;
    }
    // Nothing changed, so the file and its time stamp stay as they are.
    if (updated == text.str())
        return true;
    // The new text goes to a file beside the template and is then renamed over it, so a failed
    // write leaves the template as it was.
    const std::filesystem::path temp = templatePath.string() + ".part";
    {
        // The block ends the stream's life, which closes the file before the rename.
        std::ofstream out(temp);
        out << updated;
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, templatePath, ec);
    if (ec)
        error = "cannot replace " + templatePath.string() + ": " + ec.message();
    return !ec;
}

} // namespace solver
