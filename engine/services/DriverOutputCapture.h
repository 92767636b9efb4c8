#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace engine {

// Holds back what native libraries write straight to stderr while it lives. Sound drivers
// (ALSA, PulseAudio, JACK) print several lines of their own when a machine has no sound
// device, and display back ends when there is no display; the audio and window start-ups sum
// them up in their one log line instead. Used for short start-up calls only: anything written
// to stderr meanwhile is captured too.
class DriverOutputCapture
{
public:
    DriverOutputCapture();
    ~DriverOutputCapture();
    DriverOutputCapture(const DriverOutputCapture&) = delete;
    DriverOutputCapture& operator=(const DriverOutputCapture&) = delete;

    // Ends the capture (stderr is restored) and returns the non-empty lines written meanwhile.
    std::vector<std::string> Finish();

private:
    std::FILE* mFile = nullptr;
    int mSavedStderr = -1;
};

} // namespace engine
