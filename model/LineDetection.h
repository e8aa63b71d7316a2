#pragma once

#include "model/SwitchType.h"

#include <cstdint>
#include <string>

class RouterDevice;

// The router's own detection of switch type and SPIDs, driven one step per call. The wizard
// writes the user's phone numbers, clears the SPIDs and sets a guessed switch type; the router
// then brings the line up and reports what it found, which the steps watch for. Holds the
// state of one run between the calls.
class LineDetection {
public:
    explicit LineDetection(RouterDevice& device) : device(device) {}
    LineDetection(const LineDetection&) = delete;
    LineDetection& operator=(const LineDetection&) = delete;

    // The device's AutoConfigureStep (see there). A run whose guesses all pass without the
    // line reaching the SPID stage does not end by itself: it waits, a second a step, until the
    // device's abort flag (or the step limit) ends it.
    bool Step(int& step, int& delayMs, int& failedChannel, unsigned stepLimit, bool channel1Enabled,
              const std::string& phoneNumber1, bool channel2Enabled, const std::string& phoneNumber2);

private:
    RouterDevice& device; // not owned: the device this detection belongs to
    int spid1Found = 0;
    int spid2Found = 0;
    int spidStageReached = 0;
    int64_t guessTime = 0; // whole seconds on the clock when the current guess was written
    int guessIndex = 0;
    uint32_t tickCount = 0;
    uint32_t tickLimit = 0;
    int guess = SwitchType::Unknown; // the switch type being tried
};
