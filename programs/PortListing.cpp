#include "programs/PortListing.h"

#include "link/PortDirectory.h"
#include "platform/os/LastError.h"
#include "platform/serial/PortDiagnosis.h"
#include "platform/serial/PosixSerialDevice.h"
#include "platform/serial/SerialPortFacts.h"

#include <algorithm>
#include <cctype>

namespace {

// Whether the tty is one of the kernel's virtual consoles (tty0 to tty63).
bool IsVirtualConsole(const std::string& name)
{
    return name.size() > 3 && name.starts_with("tty") &&
           std::all_of(name.begin() + 3, name.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Whether this user can open the port, and if not why. The system's devices are opened under
// the same root as their facts are read.
std::string Diagnosis(const std::string& path, const std::string& root)
{
    const PortDiagnosis diagnosis = PortDiagnosis::Of(path.starts_with("/dev/") ? root + path : path);
    const std::string text = diagnosis.Text();
    return diagnosis.GetVerdict() == PortDiagnosis::Verdict::kNotSerial ? "warning: " + text : text;
}

std::string Describe(const std::string& port, const PortDirectory::Choice& ports)
{
    const std::string path = PosixSerialDevice::DevicePath(port);
    const SerialPortFacts facts = SerialPortFacts::Read(ports.systemRoot, path);
    std::vector<std::string> parts;
    if (!facts.driver.empty())
        parts.push_back("driver " + facts.driver);
    if (!facts.usbVendor.empty()) {
        std::string usb = "USB " + facts.usbVendor + ":" + facts.usbProduct;
        if (!facts.usbName.empty())
            usb += " " + facts.usbName;
        parts.push_back(usb);
    }
    if (!facts.usbSerial.empty())
        parts.push_back("serial " + facts.usbSerial);
    for (const std::string& name : facts.byId)
        parts.push_back(name);
    if (facts.IsPseudoTerminal())
        parts.push_back("pseudo-terminal " + facts.device);
    parts.push_back(Diagnosis(path, ports.systemRoot));
    const std::vector<std::string>& named = ports.namedPorts;
    if (std::find(named.begin(), named.end(), port) != named.end())
        parts.push_back("named with --port or CORVANE_PORTS");

    std::string line = port;
    for (size_t i = 0; i < parts.size(); ++i)
        line += (i == 0 ? ": " : ", ") + parts[i];
    return line + "\n";
}

}

std::string PortListing::Text(const PortDirectory::Choice& ports)
{
    std::string text;
    PortDirectory directory(ports);
    int result = directory.Open();
    if (result == 0)
        result = directory.QueryInfo();
    if (result != 0)
        text += "the system's port list cannot be read: " + SystemErrorText(result) + "\n";
    std::string port;
    int probed = 0;
    while ((result = directory.Next(port)) != PortDirectory::kNoMoreItems) {
        if (result != 0) {
            text += "the system's port list cannot be read further: " + SystemErrorText(result) + "\n";
            continue;
        }
        text += Describe(port, ports);
        ++probed;
    }
    if (probed == 0)
        text += "no port would be probed\n";
    // The ttys without a driver (the virtual consoles, pseudo-terminal masters) are many and no
    // ports at all: one line for the virtual consoles and one for the rest.
    std::string withoutDriver;
    std::vector<std::string> consoles;
    for (const SystemSerialPorts::LeftOutPort& left : directory.LeftOut()) {
        if (left.reason != SystemSerialPorts::kNoDriver)
            text += "left out: /dev/" + left.name + " (" + left.reason + ")\n";
        else if (IsVirtualConsole(left.name))
            consoles.push_back(left.name);
        else
            withoutDriver += " " + left.name;
    }
    if (!consoles.empty())
        text += "left out: " + std::to_string(consoles.size()) + " virtual console" + (consoles.size() == 1 ? "" : "s") +
                " (" + consoles.front() + (consoles.size() == 1 ? "" : " to " + consoles.back()) + ")\n";
    if (!withoutDriver.empty())
        text += "left out, no driver (not serial ports):" + withoutDriver + "\n";
    directory.Close();
    return text;
}
