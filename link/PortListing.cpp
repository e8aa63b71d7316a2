/*
 * Walks the port directory the way the search does and turns what it finds into text, without
 * running the router probe. Read gathers problems, ports and left-out ttys in one pass; Text then
 * formats those stored results, so calling it again does not walk the ports again. A port list
 * that cannot be read becomes a line in the text and does not stop the listing.
 */
#include "link/PortListing.h"

#include "link/PortDirectory.h"
#include "platform/os/LastError.h"
#include "platform/serial/PortDiagnosis.h"
#include "platform/serial/PosixSerialDevice.h"
#include "platform/serial/SerialPortFacts.h"
#include "platform/serial/SystemSerialPorts.h"

#include <algorithm>
#include <cctype>

namespace {

// Whether the tty is one of the kernel's virtual consoles (tty0 to tty63).
bool IsVirtualConsole(const std::string& name)
{
    // The length test keeps out plain "tty", which all_of would accept because nothing follows the
    // prefix; ttyS0 fails on its S.
    return name.size() > 3 && name.starts_with("tty") &&
           std::all_of(name.begin() + 3, name.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string Describe(const PortListing::Port& port)
{
    const SerialPortFacts& facts = port.facts;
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
    const std::string text = port.diagnosis.Text();
    // The diagnosis is added for every port, so parts is never empty and the name is always
    // followed by a colon.
    parts.push_back(port.diagnosis.GetVerdict() == PortDiagnosis::Verdict::kNotSerial ? "warning: " + text : text);
    if (port.named)
        parts.push_back("named with --port or CORVANE_PORTS");

    std::string line = port.name;
    for (size_t i = 0; i < parts.size(); ++i)
        line += (i == 0 ? ": " : ", ") + parts[i];
    return line + "\n";
}

}

PortListing PortListing::Read(const PortDirectory::Choice& choice)
{
    PortListing listing;
    PortDirectory directory(choice);
    int result = directory.Open();
    if (result == 0)
        result = directory.QueryInfo();
    // After a failure here the walk below still goes on, since the named ports can be listed
    // without the system's list.
    if (result != 0)
        listing.problems.push_back("the system's port list cannot be read: " + SystemErrorText(result));
    std::string name;
    while ((result = directory.Next(name)) != PortDirectory::kNoMoreItems) {
        if (result != 0) {
            listing.problems.push_back("the system's port list cannot be read further: " + SystemErrorText(result));
            // Going on cannot loop on the same error: a failure ends the system's list, and Next
            // then gives only named ports or the end.
            continue;
        }
        const std::string path = PosixSerialDevice::DevicePath(name);
        const std::vector<std::string>& named = choice.namedPorts;
        // The system's devices are opened under the same root as their facts are read.
        listing.ports.push_back({name, path, SerialPortFacts::Read(choice.systemRoot, path),
            PortDiagnosis::Of(path.starts_with("/dev/") ? choice.systemRoot + path : path),
            std::find(named.begin(), named.end(), name) != named.end()});
    }
    // Taken after the walk, because Next is what passes ports over, and before the directory is
    // closed.
    for (const SystemSerialPorts::LeftOutPort& left : directory.LeftOut())
        listing.leftOut.push_back({left.name, left.reason});
    directory.Close();
    return listing;
}

std::string PortListing::Text() const
{
    std::string text;
    for (const std::string& problem : problems)
        text += problem + "\n";
    for (const Port& port : ports)
        text += Describe(port);
    if (ports.empty())
        text += "no port would be probed\n";
    // The ttys without a driver (the virtual consoles, pseudo-terminal masters) are many and no
    // ports at all: one line for the virtual consoles and one for the rest.
    std::string withoutDriver;
    std::vector<std::string> consoles;
    for (const LeftOut& left : leftOut) {
        if (left.reason != SystemSerialPorts::kNoDriver)
            text += "left out: /dev/" + left.name + " (" + left.reason + ")\n";
        else if (IsVirtualConsole(left.name))
            consoles.push_back(left.name);
        else
            withoutDriver += " " + left.name;
    }
    // The range is the first and last name in list order: 64 consoles from tty0 to tty63 give
    // "left out: 64 virtual consoles (tty0 to tty63)".
    if (!consoles.empty())
        text += "left out: " + std::to_string(consoles.size()) + " virtual console" + (consoles.size() == 1 ? "" : "s") +
                " (" + consoles.front() + (consoles.size() == 1 ? "" : " to " + consoles.back()) + ")\n";
    if (!withoutDriver.empty())
        text += "left out, no driver (not serial ports):" + withoutDriver + "\n";
    return text;
}
