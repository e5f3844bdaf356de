#pragma once

#include <cstdint>

/// The program's name, which is also its section of the profile.
inline constexpr char kProductName[] = "Vantrell";

struct FileVersion {
    uint16_t major;
    uint16_t minor;
    uint16_t patch;
    uint16_t build;
};

FileVersion GetProgramVersion();
