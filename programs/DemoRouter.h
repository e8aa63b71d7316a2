#pragma once

#include <string>
#include <sys/types.h>
#include <thread>

// The simulated router for --demo: corvane-sim from the program's own directory, on a
// pseudo-terminal whose path it prints as its first line. It is ended with the program, also
// when the program is killed or crashes: its standard input is a pipe only we hold open, and
// it ends when that input ends.
class DemoRouter {
public:
    DemoRouter() = default;
    ~DemoRouter();
    DemoRouter(const DemoRouter&) = delete;
    DemoRouter& operator=(const DemoRouter&) = delete;

    // Starts the simulator and waits (at most `timeoutMs`) for its port. Returns nonzero with
    // Port() set; 0 with `error` saying why.
    int Start(const std::string& simulator, int timeoutMs, std::string& error);
    const std::string& Port() const { return port; }
    // Ends the simulator if it runs and waits for it: SIGTERM, then SIGKILL when it is still
    // there after kStopWaitMs.
    void Stop();
    static constexpr int kStopWaitMs = 2000;

private:
    pid_t pid = 0;
    int output = -1; // the read end of the simulator's standard output
    int input = -1;  // the write end of its standard input, held until it is stopped
    std::thread drain; // reads what the simulator prints after the port, so it never blocks
    std::string port;
};
