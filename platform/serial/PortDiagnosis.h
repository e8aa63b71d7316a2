#pragma once

#include "platform/serial/PortHolders.h"

#include <string>
#include <vector>

// Whether this user can open a serial port, and if not, why: for messages that name the port and
// say what to do, and for listings of the ports.
class PortDiagnosis {
public:
    enum class Verdict { kOpens, kMissing, kPermission, kInUse, kNotSerial, kFailed };

    // Opens the port at `name` (a path, or a name under /dev) as the search does, then closes it.
    static PortDiagnosis Of(const std::string& name);
    // The reason an open of `name` failed with the system error `error`.
    static PortDiagnosis OfFailure(const std::string& name, int error);

    Verdict GetVerdict() const { return verdict; }
    const std::vector<PortHolders::Holder>& Holders() const { return holders; }
    // One phrase for the user: "this user can open it", "does not exist", "permission denied: ...",
    // "in use by another program: picocom (process 4242)", "not a serial port (a regular file)".
    std::string Text() const;

private:
    PortDiagnosis(Verdict verdict, int error) : verdict(verdict), error(error) {}

    Verdict verdict;
    int error;                // of the failed open; 0 when it opens
    std::string group;        // kPermission: the group that owns the device, when it gives access
    std::string kind;         // kNotSerial: what the path is instead
    std::vector<PortHolders::Holder> holders; // kInUse
};
