/*
 * Produces broken or odd JSON text from a seed text or from nothing. Mutate copies the seed and
 * passes it through Edit a few times, and Edit either works at a random offset or hands over to
 * ReplaceNumber or ReplaceString. The replacements come from three fixed lists. Every choice draws
 * from the one generator in the object, so an output depends on the calls made before it, and
 * adding, removing or reordering draws changes all later inputs of a seed.
 */
#include "tools/fuzz/JsonMutator.h"

#include <cctype>

namespace tools {

namespace {

// Holds limits and their neighbours: 1e39 fits a double but not a float, 1e400 fits neither, and
// 2147483648 is one past the 32-bit signed maximum. Others, such as 01, 1. and 0x10, are not valid
// JSON numbers at all.
const std::vector<std::string>& Numbers()
{
    static const std::vector<std::string> numbers = {"0",
                                                     "-0",
                                                     "1",
                                                     "-1",
                                                     "1e39",
                                                     "-1e39",
                                                     "3.4028235e38",
                                                     "3.5e38",
                                                     "1e300",
                                                     "1e308",
                                                     "1.8e308",
                                                     "1e400",
                                                     "-1e400",
                                                     "1e-400",
                                                     "2147483648",
                                                     "-2147483649",
                                                     "9e18",
                                                     "1e19",
                                                     "0.000001",
                                                     "4294967296",
                                                     "0.5",
                                                     "65536",
                                                     "1e6",
                                                     "1000001",
                                                     "NaN",
                                                     "-inf",
                                                     "1.",
                                                     "01",
                                                     "1e",
                                                     "--1",
                                                     "0x10",
                                                     "123456789012345678901234567890"};
    return numbers;
}

// These go between existing quotes, so they carry none of their own. The doubled backslash puts
// the six characters of a JSON escape into the text, which a reader decodes to a zero character;
// it is not a raw zero byte.
const std::vector<std::string>& Keys()
{
    static const std::vector<std::string> keys = {
        "t",    "action",     "x",        "y",         "world",     "screen",  "points",  "duration", "target",
        "key",  "value",      "stroke",   "press",     "move",      "release", "click",   "quit",     "focus",
        "name", "children",   "position", "rotation",  "scale",     "type",    "fields",  "active",   "layer",
        "tag",  "components", "template", "overrides", "instances", "",        "\\u0000", "é",        "Escape"};
    return keys;
}

// Fragments range from single brackets to whole actions, and they are inserted at any offset, even
// inside a string or a number.
const std::vector<std::string>& Tokens()
{
    static const std::vector<std::string> tokens = {
        "[",
        "]",
        "{",
        "}",
        ",",
        ":",
        "\"",
        "null",
        "true",
        "false",
        "[]",
        "{}",
        "\"x\"",
        "5",
        "1e39",
        "-1e300",
        "[[",
        "]]",
        "/*",
        "//",
        "\\",
        "\n",
        "\"t\": 1e300",
        "\"action\": 5",
        "\"duration\": \"x\"",
        "\"target\": 5",
        "{\"t\": 0, \"action\": \"stroke\", \"points\": [[0, 0], [1e39, 0]]}",
        "{\"t\": 1e300, \"action\": \"quit\"}",
        "{\"action\": \"press\", \"x\": 1, \"y\": 2}"};
    return tokens;
}

} // namespace

std::string JsonMutator::Mutate(const std::string& seedText)
{
    std::string text = seedText;
    // Below(4) gives 0 to 3, so there are one to four edits; each works on the result of the one
    // before.
    const size_t edits = 1 + Below(4);
    for (size_t i = 0; i < edits; ++i)
        Edit(text);
    return text;
}

std::string JsonMutator::Junk()
{
    switch (Below(4)) {
    case 0:
        // Up to 400 open brackets and no closing one, to test the reader's nesting limit.
        return std::string(1 + Below(400), '[');
    case 1: {
        // Each round opens an object and a list, so 300 rounds nest 600 deep. `n` is drawn once,
        // in the loop's initializer.
        std::string deep;
        for (size_t i = 0, n = 1 + Below(300); i < n; ++i)
            deep += "{\"children\": [";
        return deep;
    }
    case 2: {
        std::string bytes;
        // Covers all byte values, including zero and invalid UTF-8; a length of 0 gives an empty
        // input.
        for (size_t i = 0, n = Below(64); i < n; ++i)
            bytes += static_cast<char>(Below(256));
        return bytes;
    }
    default:
        // The brackets do not make the result valid: the token "[" gives "[[]".
        return "[" + Pick(Tokens()) + "]";
    }
}

void JsonMutator::Edit(std::string& text)
{
    // May equal the text's size, which makes an insertion an append. It is drawn for every kind of
    // edit, also for the two that ignore it.
    const size_t at = Below(text.size() + 1);
    switch (Below(7)) {
    case 0:
        ReplaceNumber(text);
        break;
    case 1:
        ReplaceString(text);
        break;
    case 2:
        text.insert(at, Pick(Tokens()));
        break;
    case 3:
        // erase accepts an offset equal to the size and clips the count at the end, so no guard is
        // needed here.
        text.erase(at, 1 + Below(8));
        break;
    case 4:
        // At the very end there is no piece to repeat, and in the next case no character to
        // overwrite.
        if (at < text.size())
            text.insert(at, text.substr(at, 1 + Below(40)));
        break;
    case 5:
        if (at < text.size())
            text[at] = static_cast<char>(Below(128));
        break;
    default:
        text.insert(at, Pick(Numbers()));
        break;
    }
}

void JsonMutator::ReplaceNumber(std::string& text)
{
    std::vector<size_t> starts;
    // A start is a digit or minus with no letter or digit before it. In "12.5" both the 1 and the
    // 5 qualify, so an edit may change the whole number or only its fraction. Digits inside
    // strings count too.
    for (size_t i = 0; i < text.size(); ++i)
        if ((std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '-') &&
            (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1]))))
            starts.push_back(i);
    if (starts.empty())
        return;
    const size_t from = starts[Below(starts.size())];
    size_t to = from + 1;
    // Takes signs and exponents along, so "-1.5e+3" is replaced as one piece when picked from its
    // minus.
    while (to < text.size() && (std::isdigit(static_cast<unsigned char>(text[to])) || text[to] == '.' ||
                                text[to] == 'e' || text[to] == 'E' || text[to] == '-' || text[to] == '+'))
        ++to;
    text.replace(from, to - from, Pick(Numbers()));
}

void JsonMutator::ReplaceString(std::string& text)
{
    std::vector<size_t> quotes;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '"')
            quotes.push_back(i);
    if (quotes.size() < 2)
        return;
    // Quotes are paired in order, without regard to escapes: five quotes give pair 0 or 2, and the
    // last is left over. After an edit has unbalanced them, a pair may enclose the text between
    // two strings.
    const size_t pair = Below(quotes.size() / 2) * 2;
    // For {"t":1} `from` is 2 and `to` is 3. The number branch widens this by a character on each
    // side, three from offset 1, so that the quotes go as well; the other branch keeps them.
    const size_t from = quotes[pair] + 1;
    const size_t to = quotes[pair + 1];
    // Sometimes a string becomes a number or a list, to probe fields of the wrong type.
    if (Below(3) == 0)
        text.replace(from - 1, to - from + 2, Pick(Numbers()));
    else
        text.replace(from, to - from, Pick(Keys()));
}

} // namespace tools
