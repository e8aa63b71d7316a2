/*
 * Finds the router by sending the probe table's lines to candidate ports and comparing the reply
 * codes. The constructor walks the directory once into portList; FindRouter scans that list and,
 * when nothing matches, shows why each port failed and may let the user choose a port and speed to
 * probe instead. The port name and speed under test live in the link, so a successful probe leaves
 * it set to the router's port, still open.
 */
#include "link/PortSearch.h"

#include "link/ProbeTable.h"
#include "link/RouterLink.h"
#include "link/RouterMessages.h"
#include "link/SerialSettingsDialog.h"
#include "platform/os/LastError.h"
#include "platform/os/TextFormat.h"
#include "platform/serial/PortDiagnosis.h"
#include "resources/ProductTexts.h"

#include <algorithm>
#include <cerrno>

namespace {
constexpr const char* kNotFoundMessage = ProductTexts::kRouterNotFound;
constexpr const char* kNotConnectedMessage = ProductTexts::kPortNotConnected;
}

PortSearch::PortSearch(RouterLink& link, RouterMessages& messages, Asking asking, PortDirectory::Choice choice)
    : link(link), messages(messages), asking(asking), directory(std::move(choice))
{
    // With a fixed speed ProbePort makes one attempt per port and does not step through the
    // speeds.
    if (asking.speed > 0)
        scanRates = 0;
    // Each step also sets the link's port name, which stays at the last port found until ScanPorts
    // sets it again.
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
        if (int error = directory.Open())
            messages.Tell("RegOpenKeyEx error", error);
        else if (int error = directory.QueryInfo())
            messages.Tell("RegQueryInfoKey error", error);
    }
    std::string name;
    int result = directory.Next(name);
    if (result != 0 && result != PortDirectory::kNoMoreItems) {
        messages.Tell("RegEnumValue error", result);
        // The failure has ended the system's list, so this second call gives a named port or the
        // end, not another error.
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
    findings.clear();
    for (const std::string& name : portList) {
        link.SetPortName(name);
        // Each port needs a fresh start: ProbePort steps on from the link's current speed and
        // would otherwise continue where the last port stopped.
        link.SetLineSpeed(asking.speed);
        if (ProbePort())
            return 1;
    }
    return 0;
}

int PortSearch::ProbePort()
{
    int openError = 0;
    bool opened = false; // at some speed, where the probe's lines then could not be written
    for (;;) {
        if (scanRates) {
            link.SetLineSpeed(link.Port().NextScanRate(link.LineSpeed()));
            // Speed 0 means that no speeds are left. Having opened at any speed outweighs refusals
            // at others, so openError matters only if the port never opened.
            if (link.LineSpeed() == 0) {
                NoteFailure(opened ? Failure::kOutputHeld : Failure::kRefused, openError);
                return 0;
            }
        }
        if (!link.ConfigurePort()) {
            openError = GetLastError();
            if (scanRates)
                continue;
            NoteFailure(Failure::kRefused, openError);
            return 0;
        }
        opened = true;
        bool passed = true;
        bool answeredOtherwise = false;
        for (const ProbeRow& row : ProbeTable::rows) {
            // A line that could not be sent says nothing about the device, so while scanning the
            // next speed is still tried.
            if (!link.SendCommand(row.line)) {
                passed = false;
                break;
            }
            // Length and values must both match, so too few or too many codes fail as well; an
            // empty reply is noted below as silence.
            if (row.compared
                && !std::equal(link.Codes().begin(), link.Codes().end(), row.expected, row.expected + row.expectedCount)) {
                passed = false;
                answeredOtherwise = true;
                break;
            }
        }
        if (passed)
            return 1;
        const Failure failure = !answeredOtherwise    ? Failure::kOutputHeld
                                : link.Codes().empty() ? Failure::kSilent
                                                       : Failure::kOtherDevice;
        link.ClosePort();
        // Something answered, or stayed silent, at this speed: slower speeds are not tried.
        if (answeredOtherwise || !scanRates) {
            NoteFailure(failure, 0);
            return 0;
        }
    }
}

void PortSearch::NoteFailure(Failure failure, int openError)
{
    std::string text;
    switch (failure) {
    case Failure::kRefused: text = PortDiagnosis::OfFailure(link.PortName(), openError).Text(); break;
    case Failure::kOutputHeld: text = "it opens, but what is sent does not leave (check the cable and the flow control)"; break;
    case Failure::kSilent: text = "silent: it opens, but nothing answers"; break;
    case Failure::kOtherDevice: text = ProductTexts::kAnswersAsAnotherDevice; break;
    }
    findings.push_back({link.PortName(), text});
}

// Moves the findings into givenUp, so each message lists only the ports tried since the one
// before, while givenUp collects those of the whole search.
std::string PortSearch::FindingLines()
{
    std::string lines;
    for (size_t i = 0; i < findings.size(); ++i)
        lines += FormatText("%s%s: %s.", i == 0 ? "\n\n" : "\n", findings[i].port.c_str(), findings[i].text.c_str());
    givenUp.insert(givenUp.end(), findings.begin(), findings.end());
    findings.clear();
    return lines;
}

// True when no port opens and at least one fails for a reason other than being missing. An empty
// list or only missing ports give false, so the user can still be asked for a port.
bool PortSearch::OnlyRefusedPorts()
{
    bool refused = false;
    SerialPort probe;
    for (const std::string& name : portList) {
        if (probe.Open(name, 0, 0))
            return false;
        refused = refused || PortDiagnosis::OfFailure(name, GetLastError()).GetVerdict() != PortDiagnosis::Verdict::kMissing;
    }
    return refused;
}

int PortSearch::FindRouter()
{
    givenUp.clear();
    if (ScanPorts())
        return 1;
    bool first = true;
    for (;;) {
        std::string text = first ? std::string(kNotFoundMessage)
                                 : FormatText(kNotConnectedMessage, link.PortName().c_str(), link.PortName().c_str());
        first = false;
        text += FindingLines();
        messages.Tell(text, GetLastError());
        if (!asking.asksUser || OnlyRefusedPorts())
            return 0;

        // The dialog writes the user's choice back only on Connect.
        std::string portName = link.PortName();
        int hardwareFlowControl = link.HardwareFlowControl();
        int lineSpeed = link.LineSpeed();
        SerialSettingsDialog dialog(&portName, &hardwareFlowControl, &lineSpeed, &portList, asking.dialogOwner);
        if (dialog.DoModal() != kIdOk)
            return 0;
        link.SetPortName(portName);
        link.SetHardwareFlowControl(hardwareFlowControl);
        link.SetLineSpeed(lineSpeed);
        // From now on the chosen speed is used as it was chosen.
        scanRates = 0;
        // Only the chosen port is tried; its failure becomes the single finding in the next
        // round's message.
        if (ProbePort())
            return 1;
    }
}
