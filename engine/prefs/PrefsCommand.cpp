/*
 * Runs one preference command against the store file. Parse turns the words into an Invocation and
 * checks the operand count; a value for set is also parsed before the store is opened, so a usage
 * error leaves the file untouched. RunPrefsCommand then opens the store, dispatches on the command
 * name and returns the exit code. Results go to out and messages to err.
 */
#include "engine/prefs/PrefsCommand.h"

#include "engine/prefs/DataDir.h"
#include "engine/prefs/SqlitePrefsStore.h"

#include <cmath>
#include <optional>

namespace engine {

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_MISSING = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_STORE = 3;

constexpr const char* USAGE = "usage: tumbla prefs list\n"
                              "       tumbla prefs get KEY\n"
                              "       tumbla prefs set KEY VALUE [--type int|float|string]\n"
                              "       tumbla prefs delete KEY\n"
                              "       tumbla prefs clear\n";

// Once Parse succeeds, words holds exactly the number its command needs, so get and delete may
// read words[0], and set words[1] as well, without a check.
struct Invocation
{
    std::string command;
    std::vector<std::string> words; // the operands after the command
    std::optional<PrefType> type;
};

int Usage(std::ostream& err, const std::string& problem)
{
    err << "prefs: " << problem << "\n" << USAGE;
    return EXIT_USAGE;
}

// Fills `invocation`; an error message when the words do not make one.
std::optional<std::string> Parse(const std::vector<std::string>& args, Invocation& invocation)
{
    if (args.empty())
        return "missing command";
    invocation.command = args[0];
    // Turned off by the first "--", after which even "--type" is an operand.
    bool options = true;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--type" || arg.rfind("--type=", 0) == 0)) {
            std::string name;
            if (arg == "--type") {
                // Steps onto the type word, so the loop does not also take it as an operand.
                if (++i == args.size())
                    return "--type needs int, float or string";
                name = args[i];
            } else {
                // 7 is the length of "--type=", so "--type=int" leaves "int".
                name = arg.substr(7);
            }
            invocation.type = ParsePrefType(name);
            if (!invocation.type)
                return "unknown type '" + name + "' (int, float or string)";
        } else {
            // Other words are operands even with a leading dash, so "-5" works as a value without
            // "--".
            invocation.words.push_back(arg);
        }
    }
    // A new command needs a row here and its own branch in RunPrefsCommand, where a name not
    // handled earlier ends up at the delete.
    const struct
    {
        const char* command;
        std::size_t words;
    } arities[] = {{"list", 0}, {"get", 1}, {"set", 2}, {"delete", 1}, {"clear", 0}};
    for (const auto& a : arities)
        if (invocation.command == a.command) {
            if (invocation.words.size() != a.words)
                return invocation.command + " takes " + std::to_string(a.words) + " argument(s)";
            if (invocation.type && invocation.command != "set")
                return "--type only goes with set";
            return std::nullopt;
        }
    return "unknown command '" + invocation.command + "'";
}

// "-12", "+7", "0042": a sign and digits only.
bool LooksWhole(const std::string& text)
{
    // Skips one sign; the size test then refuses an empty text and a lone "-".
    const size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    return text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
}

PrefValue Infer(const std::string& text)
{
    // Int goes first, since "5" would parse as a float too. So "5" is an int, "5.5" a float and
    // "5x" a string.
    if (auto i = ParsePrefValue(text, PrefType::Int))
        return *i;
    // "nan" and "inf" stay strings unless --type float says otherwise: more likely a name than a number.
    if (auto f = ParsePrefValue(text, PrefType::Float); f && std::isfinite(std::get<float>(*f)))
        return *f;
    return text;
}

std::string Escaped(const std::string& text)
{
    // The backslash is escaped as well, so a real tab and a typed backslash followed by "t" stay
    // distinct in the listing.
    std::string escaped;
    for (char c : text) {
        if (c == '\t')
            escaped += "\\t";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\\')
            escaped += "\\\\";
        else
            escaped += c;
    }
    return escaped;
}

int Missing(std::ostream& err, const std::string& key)
{
    err << "prefs: no key '" << key << "'\n";
    return EXIT_MISSING;
}

int Written(bool durable, std::ostream& err, const std::string& path)
{
    if (durable)
        return EXIT_OK;
    err << "prefs: cannot write '" << path << "'\n";
    return EXIT_STORE;
}

} // namespace

int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                    std::ostream& err)
{
    Invocation invocation;
    if (auto problem = Parse(args, invocation))
        return Usage(err, *problem);
    std::optional<PrefValue> value;
    if (invocation.command == "set") {
        const std::string& text = invocation.words[1];
        if (invocation.words[0].empty())
            return Usage(err, "the key is empty");
        // A whole number past int32 would otherwise land silently as a rounded float.
        if (!invocation.type && LooksWhole(text) && !ParsePrefValue(text, PrefType::Int))
            return Usage(err, "'" + text +
                                  "' does not fit an int (-2147483648 to 2147483647); "
                                  "--type float or --type string stores it so");
        // A given type skips inference, so --type string keeps "5" as text. Infer always yields a
        // value, so the error below arises only with a type given, and reading *invocation.type
        // there is valid.
        value = invocation.type ? ParsePrefValue(text, *invocation.type) : Infer(text);
        if (!value)
            return Usage(err, "'" + text + "' is not a " + PrefTypeName(*invocation.type));
    }

    const std::string path = PrefsFilePath(dataDir);
    auto store = SqlitePrefsStore::OpenFile(path);
    if (!store) {
        err << "prefs: cannot open '" << path << "'\n";
        return EXIT_STORE;
    }
    const std::string& command = invocation.command;
    if (command == "list") {
        for (const auto& entry : store->Entries())
            out << Escaped(entry.key) << '\t' << PrefTypeName(TypeOf(entry.value)) << '\t'
                << Escaped(FormatPrefValue(entry.value)) << '\n';
        return EXIT_OK;
    }
    if (command == "clear")
        return Written(store->Clear(), err, path);
    // list and clear have returned by now, so there is an operand to read.
    const std::string& key = invocation.words[0];
    if (command == "set")
        return Written(store->Set(key, *value), err, path);
    // Looked up for delete as well as get, so deleting a missing key exits with 1 and writes
    // nothing.
    auto current = store->Get(key);
    if (!current)
        return Missing(err, key);
    if (command == "get") {
        // Not escaped, unlike list: tabs and newlines come out as they are.
        out << FormatPrefValue(*current) << '\n';
        return EXIT_OK;
    }
    return Written(store->Delete(key), err, path);
}

} // namespace engine
