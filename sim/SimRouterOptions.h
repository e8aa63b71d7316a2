#pragma once

#include "sim/RegistrationFarEnd.h"
#include "sim/SimLineNoise.h"
#include "sim/XmodemReceiver.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// The raw switch-type values the router keeps in S50.
enum class SimSwitch : int {
    PointToPoint = 0,
    Ess5 = 1,
    Ni1 = 2,
    Dms100 = 3,
    AutoSpid = 4, // only as a setting: the router searches for the line's switch type itself
};

// A register reply the router gives instead of its value, for the first `times` queries
// (-1: every query).
struct SimReplyOverride {
    std::string text;
    int times = -1;
};

// Everything about the simulated router that a test or a run may want different. The defaults
// are those of a healthy router on a healthy NI1 line; corvane-sim's options map onto these.
struct SimRouterOptions {
    static constexpr int64_t kNever = -1;

    // Identity.
    std::string serialNumber = "C7A1234"; // I7
    std::string productText = "CV7-1UBRI"; // I0
    std::string firmwareText = "CV7 2.13 ISDN Router"; // I3

    // The ISDN line.
    int64_t lineUpAfterMs = 2000;         // from power-on (or reboot) until S42 leaves 0; kNever
    SimSwitch lineSwitch = SimSwitch::Ni1; // the switch type the line really has (never AutoSpid)
    std::string lineNumber1 = "5552345001";
    std::string lineNumber2 = "5552345002";
    int64_t stage2AfterMs = 4000;  // point-to-point: from the configuration to stage 2
    int64_t stage3AfterMs = 5000;  // from the configuration to stage 3 (switch type known)
    int64_t stage4AfterMs = 3000;  // from stage 3 to stage 4 (SPIDs known)

    // Calls.
    std::string dataNumber = "18005550100";         // a data service that answers
    std::string registrationNumber = "18005550199"; // the registration service
    std::vector<std::string> busyNumbers;
    int64_t connectAfterMs = 2000;  // from the dial line to CONNECT
    int64_t failAfterMs = 6000;     // from the dial line to NO CARRIER or BUSY
    uint32_t connectRate = 64000;
    bool connectDetails = false;    // CARRIER, PROTOCOL and CHANNEL lines before CONNECT

    // Timing of ordinary replies and of the reboot after a download.
    int64_t replyAfterMs = 10;
    int64_t rebootMs = 60000;

    // The serial line carries bytes both ways no faster than at the speed the computer set, ten
    // bits to a byte; off, every byte passes at once.
    bool pace = false;

    // The download receiver and the registration far end. With receiverCommand set, download
    // mode hands the line to that program instead (real time only, see ProcessReceiver).
    XmodemReceiverOptions xmodem;
    std::string receiverCommand;
    RegistrationFarEndOptions registration; // its passwords are masked in the log

    // Faults. Silence, garbage, refused reads and writes, held output and line noise strike from
    // the first command line that begins with faultsFrom on (that line included; held output and
    // the noise once it has been heard), so that a flow meets them midway; empty: from the start.
    std::string faultsFrom;
    bool silent = false;                  // no answer at all, not even an echo
    std::string garbageBeforeEcho;        // sent before the echo of a command line
    int garbageLines = -1;                // ... of the first n lines; -1 every line
    int64_t pauseBeforeResultMs = 0;      // between the echo and the rest of the reply
    std::set<int> refuseWrite;            // register indices whose writes answer ERROR
    std::set<int> refuseRead;             // register indices whose queries answer ERROR
    std::map<int, SimReplyOverride> replies; // register index -> reply text
    bool noConnect = false;               // the data and registration numbers do not connect
    bool refuseSave = false;              // "AT&W" answers ERROR
    bool refuseHangup = false;            // "ATH" answers ERROR and the call stays up
    bool ignoreEscape = false;            // "+++" is passed on, never answered
    bool outputHeld = false;              // the computer's output is held as by flow control
    uint32_t onlySpeed = 0;               // answer only at this line speed; 0 any speed
    bool ordinaryModem = false;           // OK to everything, its own identification text
    int64_t dropCallAfterMs = kNever;     // a call that came up ends this long after CONNECT
    int rebootAfterBlock = 0;             // a download: the router reboots after acknowledging block n
    SimNoiseOptions noise;                // on the serial line, both ways; taken when the router is made
};
