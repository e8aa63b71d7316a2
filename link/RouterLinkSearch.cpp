// The router link's port search: the list of ports, the probe at falling speeds, and the
// serial settings dialog when no port answers as the router.
#include "link/RouterLink.h"

#include "platform/window/ErrorReporter.h"
#include "link/ProbeTable.h"
#include "link/SerialSettingsDialog.h"
#include "platform/os/LastError.h"
#include "platform/serial/PosixSerialDevice.h"
#include "platform/serial/SystemSerialPorts.h"

#include <algorithm>
#include <cerrno>

namespace {
constexpr char kNotFoundMessage[] = "Unable to find the Corvane.\n\nPlease specify which serial port to use.";
constexpr char kNotConnectedMessage[] =
    "The serial port %s does not appear to be connected to the Corvane.\n\n"
    "Please make sure the Corvane is powered on and connected to %s.";
}

// Hands out one port name per call through portName and returns 1. The directory stays open
// between calls, so the names are gathered by repeating the call until it gives 0. The end of the
// list and an error both give 0, but only an error shows a message.
int RouterLink::NextRegistryPort()
{
    if (!directory.IsOpen()) {
        if (int error = directory.Open()) {
            reporter->Format("RegOpenKeyEx error");
            reporter->ShowError(owner, error);
            return 0;
        }
        if (int error = directory.QueryInfo()) {
            reporter->Format("RegQueryInfoKey error");
            reporter->ShowError(owner, error);
            directory.Close();
            return 0;
        }
    }
    std::string name;
    int result = directory.Next(name);
    if (result == 0) {
        portName = name;
        return 1;
    }
    if (result != PortDirectory::kNoMoreItems) {
        reporter->Format("RegEnumValue error");
        reporter->ShowError(owner, result);
    }
    // Closing after the last name or an error makes the next call start over from Open.
    directory.Close();
    return 0;
}

int RouterLink::ScanPorts()
{
    for (const std::string& name : portList) {
        portName = name;
        // Zero makes NextScanRate restart its walk, so with scanning on each port begins at the
        // top speed, not where the previous port stopped.
        lineSpeed = 0;
        if (ProbePort())
            return 1;
    }
    return 0;
}

// Sends the probe rows in order, at falling speeds while scanRates is set, otherwise once at
// lineSpeed. A result of 1 leaves the port open at the speed that passed.
int RouterLink::ProbePort()
{
    for (;;) {
        if (scanRates) {
            lineSpeed = port->NextScanRate(lineSpeed);
            if (lineSpeed == 0)
                return 0;
        }
        if (!ConfigurePort()) {
            if (scanRates)
                continue;
            return 0;
        }
        bool passed = true;
        bool answeredOtherwise = false;
        for (const ProbeRow& row : ProbeTable::rows) {
            // A line not written whole leaves answeredOtherwise false, so a scan goes on to the
            // next lower speed.
            if (!SendCommand(row.line)) {
                passed = false;
                break;
            }
            // This form of std::equal compares lengths too: two codes received against one
            // expected fail, as does an empty reply where a code is expected. Rows not compared
            // need only be sent.
            if (row.compared
                && !std::equal(Codes().begin(), Codes().end(), row.expected, row.expected + row.expectedCount)) {
                passed = false;
                answeredOtherwise = true;
                break;
            }
        }
        if (passed)
            return 1;
        ClosePort();
        // Something answered, or stayed silent, at this speed: slower speeds are not tried.
        if (answeredOtherwise || !scanRates)
            return 0;
    }
}

void RouterLink::AddPermissionHint()
{
    if (GetLastError() != EACCES || deniedPort.empty())
        return;
    std::string group = SystemSerialPorts::OwningGroup(PosixSerialDevice::DevicePath(deniedPort));
    if (group.empty())
        group = "dialout";
    reporter->Format("\n\nTo use %s, your user must be a member of the group \"%s\" that owns the "
                     "device (dialout on Debian); log in again after joining it.",
        deniedPort.c_str(), group.c_str());
}

int RouterLink::FindRouter()
{
    if (ScanPorts())
        return 1;
    bool first = true;
    for (;;) {
        if (first)
            reporter->Format("%s", kNotFoundMessage);
        else
            reporter->Format(kNotConnectedMessage, portName.c_str(), portName.c_str());
        first = false;
        AddPermissionHint();
        reporter->ShowLastError(owner);
        // Cleared so that the next round's hint can only name a port refused after this message.
        deniedPort.clear();

        SerialSettingsDialog dialog(&portName, &hardwareFlowControl, &lineSpeed, &portList, owner);
        if (dialog.DoModal() != kIdOk)
            return 0;
        // From now on the chosen speed is used as it was chosen.
        scanRates = 0;
        // A failed probe goes round again, now with the message that names the port chosen in the
        // dialog.
        if (ProbePort())
            return 1;
    }
}
