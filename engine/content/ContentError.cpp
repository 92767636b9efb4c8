/*
 * Joins the parts of a load problem into one line and sends such lines to the error log.
 */
#include "engine/content/ContentError.h"

#include "engine/services/Log.h"

namespace engine {

std::string ContentError::ToString() const
{
    std::string out = file;
    for (const std::string* part : {&object, &where, &message}) {
        if (part->empty())
            continue;
        // An empty file name leaves no leading separator.
        if (!out.empty())
            out += ": ";
        out += *part;
    }
    return out;
}

void LogContentErrors(const ContentErrors& errors)
{
    for (const ContentError& e : errors)
        Debug::LogError(e.ToString());
}

} // namespace engine
