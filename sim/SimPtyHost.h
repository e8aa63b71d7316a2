#pragma once

#include "sim/SimLinePacer.h"
#include "sim/SimRouter.h"

#include <csignal>
#include <cstdint>
#include <string>

// corvane-sim's face of the router: a pseudo-terminal whose port side the wizard opens like a
// serial port. The host keeps the port side open itself (else the master reads fail whenever no
// client has it open) and watches the port's device node to know when clients open and close
// it: the last close stands for a drop of DTR, which a pseudo-terminal does not have. With the
// router's `pace` option the host moves bytes no faster than the port's speed: it reads from the
// computer only what the line could have carried (the pseudo-terminal's buffer then fills and
// the writer waits, as on a real line), and hands the router's output over at the same pace.
class SimPtyHost {
public:
    explicit SimPtyHost(SimRouter& router) : router(&router) {}
    ~SimPtyHost();
    SimPtyHost(const SimPtyHost&) = delete;
    SimPtyHost& operator=(const SimPtyHost&) = delete;

    // Creates the pseudo-terminal; false with the last error set.
    bool Open();
    const std::string& PortPath() const { return portPath; }
    // Makes `path` a symbolic link to the port where nothing is, or where a link into the
    // pseudo-terminal folder is (an earlier run's); removed at the end if it is still ours.
    // False with the last error set: EEXIST when something else is at `path` (it is left alone).
    bool MakeLink(const std::string& path);
    static constexpr const char* kPtyFolder = "/dev/pts/";

    // Runs in real time until `endMs` on TheClock() (-1: no end) or until *stop becomes nonzero.
    // False when the pseudo-terminal fails (last error set).
    bool Run(int64_t endMs, const volatile std::sig_atomic_t* stop);

private:
    // lineUs: the line's own clock, see LineNowUs in the source.
    bool PassInput(int64_t nowMs, int64_t lineUs);
    bool PassOutput(int64_t nowMs, int64_t lineUs);
    void WatchClients();
    void ApplyPortSettings(int64_t lineUs);

    SimRouter* router; // not owned: corvane-sim's
    int master = -1;
    int port = -1;     // our own descriptor of the port side
    int watch = -1;    // inotify on the port's device node
    int clients = 0;
    bool outputSuspended = false;
    SimLinePacer input;  // computer -> router
    SimLinePacer output; // router -> computer
    std::string portPath;
    std::string linkPath;
    std::string unsent;
};
