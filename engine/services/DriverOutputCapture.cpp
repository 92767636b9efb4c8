/*
 * Redirects the stderr descriptor to a temporary file and later hands back what arrived there as
 * lines. The constructor saves the real stderr; Finish restores it and reads the file. Finish may
 * run twice, as it does when the destructor follows an explicit call, because it resets each
 * handle it releases.
 */
#include "engine/services/DriverOutputCapture.h"

#include <unistd.h>

namespace engine {

DriverOutputCapture::DriverOutputCapture()
{
    // Text already buffered must reach the real stderr before the descriptor is switched.
    std::fflush(stderr);
    mFile = std::tmpfile();
    if (!mFile)
        return;
    mSavedStderr = ::dup(STDERR_FILENO);
    if (mSavedStderr < 0 || ::dup2(::fileno(mFile), STDERR_FILENO) < 0) {
        std::fclose(mFile);
        mFile = nullptr;
    }
}

DriverOutputCapture::~DriverOutputCapture()
{
    Finish();
}

std::vector<std::string> DriverOutputCapture::Finish()
{
    std::vector<std::string> lines;
    if (mSavedStderr >= 0) {
        std::fflush(stderr);
        ::dup2(mSavedStderr, STDERR_FILENO);
        ::close(mSavedStderr);
        mSavedStderr = -1;
    }
    if (!mFile)
        return lines;
    std::rewind(mFile);
    std::string line;
    for (int c = std::fgetc(mFile);; c = std::fgetc(mFile)) {
        // The end of the file also ends a line, so text without a final newline is kept.
        if (c == EOF || c == '\n') {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
            if (c == EOF)
                break;
        } else {
            line += static_cast<char>(c);
        }
    }
    std::fclose(mFile);
    mFile = nullptr;
    return lines;
}

} // namespace engine
