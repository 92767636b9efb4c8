#pragma once

#include "platform/store/StoreService.h"

namespace platform {

// The desktop's links: logged and traced ("store_open" {url}, "system_settings" {action}),
// never launched, so a run never leaves the game.
class SimulatedStoreService final : public StoreService
{
public:
    void OpenUrl(std::string_view url) override;
    void OpenSystemSettings(std::string_view action) override;
};

} // namespace platform
