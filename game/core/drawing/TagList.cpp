/*
 * Splits a comma-separated text once and answers exact, case-sensitive lookups by linear search.
 * Spaces around a tag stay part of it.
 */
#include "game/core/drawing/TagList.h"

#include <algorithm>

TagList::TagList(std::string_view text)
{
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        mTags.emplace_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        // Empty text still yields one empty entry, so Contains("") is then true.
        if (comma == std::string_view::npos)
            return;
        start = comma + 1;
    }
}

bool TagList::Contains(std::string_view tag) const
{
    return std::find(mTags.begin(), mTags.end(), tag) != mTags.end();
}
