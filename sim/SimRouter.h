#pragma once

#include "sim/SimFarEnd.h"
#include "sim/SimLineSetup.h"
#include "sim/SimLineNoise.h"
#include "sim/SimLog.h"
#include "sim/SimRegisterBank.h"
#include "sim/SimRouterOptions.h"
#include "sim/XmodemReceiver.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

// The simulated router: fed the bytes the computer sends at given times, it answers with bytes
// due at given times, as the router does on its serial line. Both faces (the in-process serial
// device and corvane-sim's pseudo-terminal) drive this one model; every call takes the current
// time, so the model itself never waits.
class SimRouter {
public:
    static constexpr int64_t kNever = SimFarEnd::kNever;

    enum class Mode {
        Command,   // command lines (also with a call up after "+++" or a dial with ';')
        Dialing,   // waiting for the call to come up or fail
        Online,    // bytes pass to the far end of the call
        Download,  // bytes go to the firmware receiver
        Rebooting, // silent after a download
    };

    explicit SimRouter(SimRouterOptions options = {}, int64_t nowMs = 0);
    ~SimRouter();
    SimRouter(const SimRouter&) = delete;
    SimRouter& operator=(const SimRouter&) = delete;

    // The computer's side of the serial line; the line's noise lies between it and the router.
    void Receive(const std::string& bytes, int64_t nowMs);
    // Removes and returns what has reached the computer by nowMs.
    std::string TakeOutput(int64_t nowMs);
    // The earliest moment after nowMs at which output may be due; kNever when the router waits.
    int64_t NextOutputMs(int64_t nowMs);
    // What has reached the computer by nowMs is thrown away (a purge of the computer's input).
    void DiscardOutput(int64_t nowMs);
    // DTR from the computer; a drop ends a call under &D2.
    void SetDtr(bool on, int64_t nowMs);
    // The line speed the computer uses; with onlySpeed set, other speeds reach nothing.
    void SetLineSpeed(uint32_t bitsPerSecond) { lineSpeed = bitsPerSecond; }
    // The flow control fault: the router holds the computer's output.
    bool HoldsOutput() const { return options.outputHeld && FaultsActive(); }

    // For tests and corvane-sim: options may be changed between exchanges (faults on and off,
    // timings); the line settings take effect from the next change of the line.
    SimRouterOptions& Options() { return options; }
    SimLog& Log() { return log; }
    Mode CurrentMode(int64_t nowMs);
    bool CallUp() const { return callUp; }
    // The register as the router holds it at nowMs (S42 and the line's findings brought up to date).
    std::string Register(int index, int64_t nowMs);
    // Sets a register directly, as a router configured and saved earlier would have it.
    void SetRegister(int index, const std::string& value, int64_t nowMs);
    // The line comes up at `whenMs` (kNever: it goes down and stays down).
    void SetLineUpAt(int64_t whenMs) { lineSetup.SetLineUpAt(whenMs == kNever ? SimRouterOptions::kNever : whenMs); }
    // The receiver of the last download, kept after it finished; null before the first and
    // when an outside program received it.
    const XmodemReceiver* LastDownload() const { return dynamic_cast<const XmodemReceiver*>(download.get()); }
    // The descriptor on which an outside receiver's output arrives while it runs, else -1.
    int WaitFd() const { return mode == Mode::Download && download ? download->WaitFd() : -1; }

private:
    struct Pending {
        int64_t dueMs;
        std::string bytes;
    };

    bool FaultsActive() const { return options.faultsFrom.empty() || faultLines > 0; }
    // Brings the router up to nowMs: input the line held back is heard when it arrives.
    void Advance(int64_t nowMs);
    // The router's own moments up to nowMs: the dial, the escape, the far end, the download, the reboot.
    void RunEvents(int64_t nowMs);
    // Bytes that reached the router itself, past the line's noise.
    void Hear(const std::string& bytes, int64_t nowMs);
    void Send(const std::string& bytes, int64_t atMs);
    void TakeCommandByte(char byte, int64_t nowMs);
    void TakeOnlineByte(char byte, int64_t nowMs);
    // The escape guard time of S12: the silence around "+++" and the wait before its OK.
    int64_t EscapeGuardMs() const;
    void ExecuteLine(const std::string& line, int64_t nowMs);
    bool ExecuteCommands(const std::string& commands, std::string& reply, int64_t nowMs);
    bool Query(int index, std::string& reply, int64_t nowMs);
    bool Write(int index, const std::string& value, int64_t nowMs);
    bool Dial(const std::string& dialString, int64_t nowMs);
    void CompleteDial();
    void Hangup(int64_t nowMs);
    void DropCall(int64_t atMs);
    void Reboot(int64_t nowMs);
    void EnterDownload(int64_t nowMs);
    void FlushDataLine();
    void FeedFarEnd(const std::string& bytes, int64_t nowMs);
    std::string Result(const char* text) const;
    std::string ProgressText(const std::string& text) const;
    std::unique_ptr<SimFarEnd> MakeFarEnd(bool registration) const;

    SimRouterOptions options;
    SimRegisterBank registers;
    SimLineSetup lineSetup; // the line's bring-up, switch type and SPIDs (calls: Dial)
    SimLog log;
    SimLineNoise noise;
    Mode mode = Mode::Command;
    std::deque<Pending> output; // what the router has said, before it enters the line

    // Command-line settings, kept with the profile.
    struct Settings {
        int echo = 1;
        int quiet = 0;
        int verbose = 1;
        int extended = 4;
        int dtrMode = 2;
    };
    Settings settings;
    Settings storedSettings;
    uint32_t lineSpeed = 0;
    bool dtrOn = true;

    std::string commandLine; // the line being received, from its "AT"
    int faultLines = 0; // command lines heard since the faults struck, the current one included

    // A dial under way.
    struct DialAttempt {
        int64_t dueMs = 0;
        std::string result; // the texts due at dueMs
        bool connects = false;
        bool stayInCommandMode = false;
        bool registration = false;
    };
    DialAttempt dial;
    bool callUp = false;
    int64_t callDropMs = kNever; // the line drops the call then (a fault)
    std::unique_ptr<SimFarEnd> farEnd;

    // The escape from a call: silence, three escape characters, silence.
    int64_t lastReceivedMs;
    int plusesSeen = 0;
    int64_t lastPlusMs = 0;
    std::string heldPluses;
    std::string dataLine; // bytes of the call, logged line by line
    int64_t dataLineMs = 0;

    std::unique_ptr<SimFarEnd> download;
    int64_t rebootEndMs = 0;
};
