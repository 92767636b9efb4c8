#pragma once

#include <string>

namespace CLI {
class App;
}

namespace app {

// The command-line options of the advertising and analytics layer.
struct SdkOptions
{
    std::string simPath;         // --sdk-sim FILE: how the simulated services behave
    std::string remoteConfigUrl; // --remote-config-url URL (else $TUMBLA_REMOTE_CONFIG_URL; else none)
};

void AddSdkOptions(CLI::App& cli, SdkOptions& options);

// Chooses the layer's services for this run (simulated ones, the HTTP remote configuration and
// the event log in `dataDir`), resets its state and creates its objects when the first scene has
// loaded; the consent step follows the first remote-config answer and mediation follows consent.
// False, with a log line, when the simulation file is unusable.
bool StartSdk(const SdkOptions& options, const std::string& dataDir);

// The remote-configuration address this run uses.
std::string RemoteConfigUrl(const SdkOptions& options);

} // namespace app
