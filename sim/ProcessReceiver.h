#pragma once

#include "sim/SimFarEnd.h"

#include <string>
#include <sys/types.h>

// A firmware receiver outside the simulated router: a program (run by /bin/sh -c, so an
// independent XMODEM receiver such as `rx -c FILE`) that gets the line on its standard input and
// output until it ends. It runs in real time only, so it serves corvane-sim's pseudo-terminal,
// never the virtual clock. Its standard error stays the simulator's.
class ProcessReceiver : public SimFarEnd {
public:
    explicit ProcessReceiver(std::string command) : command(std::move(command)) {}
    ~ProcessReceiver() override; // ends the program if it still runs
    ProcessReceiver(const ProcessReceiver&) = delete;
    ProcessReceiver& operator=(const ProcessReceiver&) = delete;

    // Starts the program; one that cannot be started counts as ended at once.
    void Start(int64_t nowMs) override;
    void Feed(const std::string& bytes, int64_t nowMs) override;
    std::string TakeOutput(int64_t nowMs) override;
    int64_t NextEventMs() const override { return kNever; }
    bool IsFinished() const override { return ended; }
    // The program's output wakes the host's loop.
    int WaitFd() const override { return ended ? -1 : line; }

private:
    void Reap(bool wait);

    std::string command;
    pid_t pid = -1;
    int line = -1; // our end of the socket pair that is the program's standard input and output
    bool ended = false;
};
