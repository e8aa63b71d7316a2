#pragma once

#include <string>

// A font as the window model keeps it: face name, height in logical units and weight.
// Windows and controls hold a copy; changing one control's font touches no other.
struct Font {
    std::string face;
    int height = 0;
    int weight = 400;

    bool operator==(const Font&) const = default;
};

constexpr int kFontWeightNormal = 400;
constexpr int kFontWeightBold = 700;
