#include "link/PortSearch.h"

#include "platform/window/ErrorReporter.h"
#include "link/ProbeTable.h"
#include "link/RouterLink.h"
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

PortSearch::PortSearch(RouterLink& link, Window* owner, PortDirectory::Choice choice)
    : link(link), owner(owner), reporter(std::make_unique<ErrorReporter>()), directory(std::move(choice))
{
    while (NextRegistryPort())
        portList.push_back(link.PortName());
}

PortSearch::~PortSearch()
{
    directory.Close();
}

int PortSearch::NextRegistryPort()
{
    // A failure is shown and ends the system's list; the ports the user named still follow.
    if (!directory.IsOpen()) {
        if (int error = directory.Open()) {
            reporter->Format("RegOpenKeyEx error");
            reporter->ShowError(owner, error);
        } else if (int error = directory.QueryInfo()) {
            reporter->Format("RegQueryInfoKey error");
            reporter->ShowError(owner, error);
        }
    }
    std::string name;
    int result = directory.Next(name);
    if (result != 0 && result != PortDirectory::kNoMoreItems) {
        reporter->Format("RegEnumValue error");
        reporter->ShowError(owner, result);
        result = directory.Next(name);
    }
    if (result == 0) {
        link.SetPortName(name);
        return 1;
    }
    directory.Close();
    return 0;
}

int PortSearch::ScanPorts()
{
    for (const std::string& name : portList) {
        link.SetPortName(name);
        link.SetLineSpeed(0);
        if (ProbePort())
            return 1;
    }
    return 0;
}

int PortSearch::ProbePort()
{
    for (;;) {
        if (scanRates) {
            link.SetLineSpeed(link.Port().NextScanRate(link.LineSpeed()));
            if (link.LineSpeed() == 0)
                return 0;
        }
        if (!link.ConfigurePort()) {
            if (scanRates)
                continue;
            return 0;
        }
        bool passed = true;
        bool answeredOtherwise = false;
        for (const ProbeRow& row : ProbeTable::rows) {
            if (!link.SendCommand(row.line)) {
                passed = false;
                break;
            }
            if (row.compared
                && !std::equal(link.Codes().begin(), link.Codes().end(), row.expected, row.expected + row.expectedCount)) {
                passed = false;
                answeredOtherwise = true;
                break;
            }
        }
        if (passed)
            return 1;
        link.ClosePort();
        // Something answered, or stayed silent, at this speed: slower speeds are not tried.
        if (answeredOtherwise || !scanRates)
            return 0;
    }
}

void PortSearch::AddPermissionHint()
{
    const std::string& deniedPort = link.DeniedPort();
    if (GetLastError() != EACCES || deniedPort.empty())
        return;
    std::string group = SystemSerialPorts::OwningGroup(PosixSerialDevice::DevicePath(deniedPort));
    if (group.empty())
        group = "dialout";
    reporter->Format("\n\nTo use %s, your user must be a member of the group \"%s\" that owns the "
                     "device (dialout on Debian); log in again after joining it.",
        deniedPort.c_str(), group.c_str());
}

int PortSearch::FindRouter()
{
    if (ScanPorts())
        return 1;
    bool first = true;
    for (;;) {
        if (first)
            reporter->Format("%s", kNotFoundMessage);
        else
            reporter->Format(kNotConnectedMessage, link.PortName().c_str(), link.PortName().c_str());
        first = false;
        AddPermissionHint();
        reporter->ShowLastError(owner);
        link.ClearDeniedPort();

        // The dialog writes the user's choice back only on Connect.
        std::string portName = link.PortName();
        int hardwareFlowControl = link.HardwareFlowControl();
        int lineSpeed = link.LineSpeed();
        SerialSettingsDialog dialog(&portName, &hardwareFlowControl, &lineSpeed, &portList, owner);
        if (dialog.DoModal() != kIdOk)
            return 0;
        link.SetPortName(portName);
        link.SetHardwareFlowControl(hardwareFlowControl);
        link.SetLineSpeed(lineSpeed);
        // From now on the chosen speed is used as it was chosen.
        scanRates = 0;
        if (ProbePort())
            return 1;
    }
}
