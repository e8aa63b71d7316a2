#include "link/PortSearch.h"

#include "platform/window/ErrorReporter.h"
#include "link/ProbeTable.h"
#include "link/RouterLink.h"
#include "link/SerialSettingsDialog.h"
#include "platform/os/LastError.h"
#include "platform/serial/PortDiagnosis.h"
#include "resources/ProductTexts.h"

#include <algorithm>
#include <cerrno>

namespace {
constexpr const char* kNotFoundMessage = ProductTexts::kRouterNotFound;
constexpr const char* kNotConnectedMessage = ProductTexts::kPortNotConnected;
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
    findings.clear();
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
    int openError = 0;
    bool opened = false; // at some speed, where the probe's lines then could not be written
    for (;;) {
        if (scanRates) {
            link.SetLineSpeed(link.Port().NextScanRate(link.LineSpeed()));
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

void PortSearch::AddFindings()
{
    for (size_t i = 0; i < findings.size(); ++i)
        reporter->Format("%s%s: %s.", i == 0 ? "\n\n" : "\n", findings[i].port.c_str(), findings[i].text.c_str());
    findings.clear();
}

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
    if (ScanPorts())
        return 1;
    bool first = true;
    for (;;) {
        if (first)
            reporter->Format("%s", kNotFoundMessage);
        else
            reporter->Format(kNotConnectedMessage, link.PortName().c_str(), link.PortName().c_str());
        first = false;
        AddFindings();
        reporter->ShowLastError(owner);
        if (OnlyRefusedPorts())
            return 0;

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
