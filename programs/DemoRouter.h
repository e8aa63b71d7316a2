#pragma once

#include <string>
#include <sys/types.h>
#include <thread>

// The simulated router for --demo: corvane-sim from the program's own directory, on a
// pseudo-terminal whose path it prints as its first line. It is ended with the program.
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
    // Ends the simulator if it runs and waits for it.
    void Stop();

private:
    pid_t pid = 0;
    int output = -1; // the read end of the simulator's standard output
    std::thread drain; // reads what the simulator prints after the port, so it never blocks
    std::string port;
};
