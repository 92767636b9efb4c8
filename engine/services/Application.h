#pragma once

#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Process-wide facts and switches of the running application.
struct Application
{
    static inline int targetFrameRate = -1;
    static inline RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    // Tests and scripts flip this to play offline.
    static inline NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    // The product's identifier; set by the app at start-up.
    static inline std::string identifier;
    static inline std::string version = "0.1.0";
    // The game's data folder (the store lives here); set by the app at start-up.
    static inline std::string persistentDataPath;

    static bool isMobilePlatform()
    {
        return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
    }
    static void Quit();
};

struct SystemInfo
{
    // "Linux 6.1.0 Debian ..." on the desktop; "Android OS 13 / API-33 (...)" on a phone.
    static std::string operatingSystem();
    static inline std::string operatingSystemOverride;
};

} // namespace engine
