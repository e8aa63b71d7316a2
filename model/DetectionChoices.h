#pragma once

#include <string>

// The user's choices a line detection writes: the phone number of each channel in use.
struct DetectionChoices {
    bool channel1Enabled = false;
    std::string phoneNumber1;
    bool channel2Enabled = false;
    std::string phoneNumber2;
};
