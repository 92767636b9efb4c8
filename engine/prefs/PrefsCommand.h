#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace engine {

// `tumbla prefs ...`: reads and edits the preference store in `dataDir`. `args` are the words
// after "prefs":
//   list                     every entry as "key<TAB>type<TAB>value", sorted by key (tabs,
//                            newlines and backslashes in strings written as \t, \n, \\)
//   get KEY                  the value
//   set KEY VALUE            an int when VALUE is all an int32, else a float when it is all a
//                            finite float, else a string; `--type int|float|string` forces one.
//                            An empty KEY, and a whole number past int32 without --type, are
//                            usage errors
//   delete KEY
//   clear
// "--" ends the options, so a value may begin with "--".
// Exit codes: 0 done, 1 no such key (get, delete), 2 usage error, 3 the store cannot be opened
// or written.
int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                    std::ostream& err);

} // namespace engine
