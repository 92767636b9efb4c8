#pragma once

#include <string>
#include <string_view>
#include <vector>

// The drawing managers' forbidden tags: a comma-separated text split at ',' with empty entries
// kept ("a,,b" is "a", "", "b").
class TagList
{
public:
    TagList() = default;
    explicit TagList(std::string_view commaSeparated);

    bool Contains(std::string_view tag) const;
    const std::vector<std::string>& tags() const { return mTags; }

private:
    std::vector<std::string> mTags;
};
