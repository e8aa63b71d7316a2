/*
 * Turns a choice of ports into the text or the JSON of the ports command. The text comes ready
 * from PortListing; the JSON is built here from the listing's ports and the ones it left out. Both
 * functions are static and keep nothing between calls.
 */
#include "cli/PortsCommand.h"

#include "link/PortListing.h"
#include "platform/os/TextFormat.h"

namespace {

const char* VerdictName(PortDiagnosis::Verdict verdict)
{
    switch (verdict) {
    case PortDiagnosis::Verdict::kOpens:
        return "ok";
    case PortDiagnosis::Verdict::kMissing:
        return "missing";
    case PortDiagnosis::Verdict::kPermission:
        return "permission";
    case PortDiagnosis::Verdict::kInUse:
        return "in-use";
    case PortDiagnosis::Verdict::kNotSerial:
        return "not-serial";
    case PortDiagnosis::Verdict::kFailed:
        break;
    }
    // Reached by kFailed, which breaks out of the switch, and by a value outside the enumerators,
    // so a caller gets a word on every path.
    return "failed";
}

}

std::string PortsCommand::Text(const PortDirectory::Choice& ports)
{
    return PortListing::Text(ports);
}

nlohmann::ordered_json PortsCommand::Json(const PortDirectory::Choice& ports)
{
    const PortListing listing = PortListing::Read(ports);
    nlohmann::ordered_json portList = nlohmann::ordered_json::array();
    for (const PortListing::Port& port : listing.Ports()) {
        const auto& holders = port.diagnosis.Holders();
        // Stays JSON null when nobody holds the port. With several holders only the first is
        // named, in the form "name (123)".
        nlohmann::ordered_json holder = nullptr;
        if (!holders.empty())
            holder = FormatText("%s (%d)", holders.front().name.c_str(), int(holders.front().pid));
        portList.push_back({{"path", port.name}, {"verdict", VerdictName(port.diagnosis.GetVerdict())},
            {"reason", port.diagnosis.Text()}, {"holder", holder}, {"driver", port.facts.driver},
            {"by_id", port.facts.byId}});
    }
    nlohmann::ordered_json leftOut = nlohmann::ordered_json::array();
    for (const PortListing::LeftOut& left : listing.Left())
        leftOut.push_back({{"path", "/dev/" + left.name}, {"reason", left.reason}});
    return {{"ports", portList}, {"left_out", leftOut}};
}
