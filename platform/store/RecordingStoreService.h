#pragma once

#include "platform/store/StoreService.h"

#include <vector>

namespace platform {

// Links that are only written down; for tests.
class RecordingStoreService final : public StoreService
{
public:
    void OpenUrl(std::string_view url) override { urls.emplace_back(url); }
    void OpenSystemSettings(std::string_view action) override { settings.emplace_back(action); }

    std::vector<std::string> urls;
    std::vector<std::string> settings;
};

} // namespace platform
