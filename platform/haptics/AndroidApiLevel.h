#pragma once

#include <string_view>

namespace platform {

// The Android API level named in an operating-system description such as
// "Android OS 13 / API-33 (TQ3A.230805.001/10316531)": the two characters after "API-" read as
// a decimal number. 0 when the description is not Android's or carries no readable level.
int AndroidApiLevel(std::string_view operatingSystem);

} // namespace platform
