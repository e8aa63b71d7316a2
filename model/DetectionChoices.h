#pragma once

#include <cstddef>
#include <string>

// The user's choices a line detection writes: the phone number of each channel in use.
struct DetectionChoices {
    // A directory number as the phone numbers page takes it: at least this many characters.
    static constexpr size_t kNumberLength = 10;
    static constexpr const char* kSameNumbersText = "Both phone numbers cannot be set to the same number.";

    bool channel1Enabled = false;
    std::string phoneNumber1;
    bool channel2Enabled = false;
    std::string phoneNumber2;

    // The rules a detection starts under: every channel in use has a whole number, and the two
    // numbers differ (both empty are the same).
    bool NumbersComplete() const
    {
        return (!channel1Enabled || phoneNumber1.size() >= kNumberLength)
            && (!channel2Enabled || phoneNumber2.size() >= kNumberLength);
    }
    bool SameNumbers() const { return phoneNumber1 == phoneNumber2; }
};
