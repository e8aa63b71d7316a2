#include "programs/PortListing.h"

#include "link/PortDirectory.h"
#include "platform/os/LastError.h"
#include "platform/serial/PosixSerialDevice.h"
#include "platform/serial/SerialPortFacts.h"

#include <algorithm>

namespace {

std::string Describe(const std::string& port, const PortDirectory::Choice& ports)
{
    const SerialPortFacts facts = SerialPortFacts::Read(ports.systemRoot, PosixSerialDevice::DevicePath(port));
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
    else if (facts.device.empty() && facts.driver.empty())
        parts.push_back("does not exist");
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
    // The ttys without a driver (virtual consoles, pseudo-terminal masters) are many and no ports
    // at all: one line for them.
    std::string withoutDriver;
    for (const SystemSerialPorts::LeftOutPort& left : directory.LeftOut()) {
        if (left.reason == SystemSerialPorts::kNoDriver)
            withoutDriver += " " + left.name;
        else
            text += "left out: /dev/" + left.name + " (" + left.reason + ")\n";
    }
    if (!withoutDriver.empty())
        text += "left out, no driver (not serial ports):" + withoutDriver + "\n";
    directory.Close();
    return text;
}
