/*
 * Formats a RouterSummary that the caller has already filled, as aligned text or as a JSON object.
 * The text puts a name and its raw number together in one value, while the JSON keeps them in
 * separate fields. Channels and phone ports are indexed from 0 and shown from 1.
 */
#include "cli/RouterReport.h"

#include "model/RouterSummary.h"

namespace {

std::string Named(const char* name, int value)
{
    return std::string(name) + " (" + std::to_string(value) + ")";
}

constexpr const char* kRule = "  --------------------------------\n";

// One line of a section: the section's name in the first line only, the label right-aligned.
std::string Row(const char* section, const std::string& label, const std::string& value)
{
    // Pads a short name and would cut a longer one: "Operating mode" fills the 14 characters
    // exactly.
    std::string head = section;
    head.resize(14, ' ');
    // "serial number" has 13 characters and gets 4 spaces in front. A label of 17 or more is kept
    // whole and pushes its colon to the right.
    std::string right = label.size() < 17 ? std::string(17 - label.size(), ' ') + label : label;
    return "  " + head + "|" + right + ": " + value + "\n";
}

}

std::string RouterReport::Text(const RouterSummary& summary)
{
    std::string text = kRule;
    text += Row("General", "model", summary.model);
    text += Row("", "firmware", summary.firmware);
    text += Row("", "serial number", summary.serialNumber);
    text += kRule;
    text += Row("ISDN", "switch type", Named(summary.switchTypeName.c_str(), summary.switchType));
    text += Row("", "line status", Named(summary.lineUp ? "up" : "down", summary.lineStatus));
    for (int i = 0; i < 2; ++i) {
        const IsdnChannel& channel = summary.channels[i];
        text += Row("", "channel " + std::to_string(i + 1),
            channel.inUse ? "in use, number " + channel.phoneNumber + ", SPID " + channel.spid : std::string("not in use"));
    }
    text += kRule;
    for (int i = 0; i < 2; ++i)
        text += Row(i == 0 ? "Phone ports" : "", "port " + std::to_string(i + 1), summary.phonePortOn[i] ? "enabled" : "disabled");
    text += kRule;
    text += Row("Operating mode", "mode", Named(summary.modeName.c_str(), summary.mode));
    return text;
}

nlohmann::ordered_json RouterReport::Json(const RouterSummary& summary)
{
    nlohmann::ordered_json channelList = nlohmann::ordered_json::array();
    nlohmann::ordered_json portList = nlohmann::ordered_json::array();
    for (int i = 0; i < 2; ++i) {
        // Number and SPID are given even for a channel not in use, where the text says only "not
        // in use".
        channelList.push_back({{"channel", i + 1}, {"in_use", summary.channels[i].inUse},
            {"number", summary.channels[i].phoneNumber}, {"spid", summary.channels[i].spid}});
        portList.push_back({{"port", i + 1}, {"enabled", summary.phonePortOn[i]}});
    }
    // The JSON library makes an object of a braced list only if each element is a pair that starts
    // with a string, so each entry here has to stay a name and a value.
    return {
        {"general", {{"model", summary.model}, {"firmware", summary.firmware}, {"serial_number", summary.serialNumber}}},
        {"isdn",
            {{"switch_type", {{"value", summary.switchType}, {"name", summary.switchTypeName}}},
                {"line_status", {{"value", summary.lineStatus}, {"up", summary.lineUp}}}, {"channels", channelList}}},
        {"phone_ports", portList},
        {"operating_mode", {{"value", summary.mode}, {"name", summary.modeName}}},
    };
}
