#pragma once

#include "sim/SimRegisterBank.h"
#include "sim/SimRouterOptions.h"

#include <cstdint>
#include <string>

// The ISDN line behind the router and the router's set-up on it. The line comes up some time after
// power-on; from the moment the switch type, numbers and SPIDs were last written the router works
// through the line stages that S42 reports: 1 line up, 2 up on a point-to-point switch, 3 switch
// type known, 4 SPIDs known. It writes the switch type it found (Auto-SPID) and the SPIDs into the
// registers when it gets there. As on a real line, Auto-SPID is a service of the national ISDN
// protocol that NI1 and DMS-100 switches offer: a 5ESS custom line is found only when its own
// type is set, and a point-to-point line has no SPIDs at all. Calls on the line are not here:
// SimRouter::Dial places them, and the far ends (SimFarEnd) answer them.
class SimLineSetup {
public:
    explicit SimLineSetup(const SimRouterOptions& options) : options(&options) {}

    // The router starts (or restarts) at nowMs; the line goes down and comes up again later.
    void PowerOn(int64_t nowMs);
    // The line comes up at `whenMs`, or never with SimRouterOptions::kNever.
    void SetLineUpAt(int64_t whenMs) { lineUpAtMs = whenMs; }
    // S50 to S54 were written: the router starts its set-up on the line again.
    void Reconfigure(int64_t nowMs) { configuredAtMs = nowMs; }

    // Brings the registers up to date for nowMs and returns the line status (S42).
    int Update(int64_t nowMs, SimRegisterBank& registers) const;

    // The SPID a switch of type `lineSwitch` assigns to a directory number of ten digits, in
    // that switch's own format; "" on a point-to-point line.
    static std::string SpidFor(SimSwitch lineSwitch, const std::string& number);
    // Whether the router finds a line of type `lineSwitch` with the raw S50 `setting`.
    static bool SettingFinds(int setting, SimSwitch lineSwitch);

private:
    bool KnowsNumber(const std::string& number) const;

    const SimRouterOptions* options; // not owned: the router's
    int64_t lineUpAtMs = 0;
    int64_t configuredAtMs = 0;
};
