#include "cli/RouterReport.h"

#include "model/IsdnChannel.h"
#include "model/RegisterTable.h"
#include "model/RouterDevice.h"

#include <string_view>

namespace {

// The text of the information item `name` (I0, I3) as the opening read it.
std::string ItemText(RouterDevice& device, std::string_view name)
{
    for (unsigned index = 0; index < kRegisterCount; ++index)
        if (name == RegisterTable[index].name)
            return device.Entry(int(index)).valid ? device.Entry(int(index)).text : std::string();
    return {};
}

std::string Named(const char* name, int value)
{
    return std::string(name) + " (" + std::to_string(value) + ")";
}

constexpr const char* kRule = "  --------------------------------\n";

// One line of a section: the section's name in the first line only, the label right-aligned.
std::string Row(const char* section, const std::string& label, const std::string& value)
{
    std::string head = section;
    head.resize(14, ' ');
    std::string right = label.size() < 17 ? std::string(17 - label.size(), ' ') + label : label;
    return "  " + head + "|" + right + ": " + value + "\n";
}

}

RouterReport RouterReport::Read(RouterDevice& device)
{
    RouterReport report;
    report.model = ItemText(device, "I0");
    report.firmware = ItemText(device, "I3");
    if (!device.GetSerialNumber(report.serialNumber))
        report.serialNumber.clear();
    report.switchType = device.GetSwitchType();
    report.lineStatus = device.GetLineStatus();
    report.lineUp = device.IsLineUp();
    for (int channel = 1; channel <= 2; ++channel) {
        IsdnChannel read = IsdnChannel::Read(device, channel, report.switchType);
        report.channels[channel - 1] = {read.inUse, read.phoneNumber, read.spid};
        report.portEnabled[channel - 1] = device.IsPortEnabled(channel);
    }
    if (!device.GetOperatingMode(report.operatingMode))
        report.operatingMode = 0;
    return report;
}

std::string RouterReport::Text() const
{
    std::string text = kRule;
    text += Row("General", "model", model);
    text += Row("", "firmware", firmware);
    text += Row("", "serial number", serialNumber);
    text += kRule;
    text += Row("ISDN", "switch type", Named(RouterDevice::SwitchTypeName(switchType), switchType));
    text += Row("", "line status", Named(lineUp ? "up" : "down", lineStatus));
    for (int i = 0; i < 2; ++i) {
        const Channel& channel = channels[i];
        text += Row("", "channel " + std::to_string(i + 1),
            channel.inUse ? "in use, number " + channel.number + ", SPID " + channel.spid : std::string("not in use"));
    }
    text += kRule;
    for (int i = 0; i < 2; ++i)
        text += Row(i == 0 ? "Phone ports" : "", "port " + std::to_string(i + 1), portEnabled[i] ? "enabled" : "disabled");
    text += kRule;
    text += Row("Operating mode", "mode", Named(RouterDevice::OperatingModeName(operatingMode), operatingMode));
    return text;
}

nlohmann::ordered_json RouterReport::Json() const
{
    nlohmann::ordered_json channelList = nlohmann::ordered_json::array();
    nlohmann::ordered_json portList = nlohmann::ordered_json::array();
    for (int i = 0; i < 2; ++i) {
        channelList.push_back({{"channel", i + 1}, {"in_use", channels[i].inUse}, {"number", channels[i].number},
            {"spid", channels[i].spid}});
        portList.push_back({{"port", i + 1}, {"enabled", portEnabled[i]}});
    }
    return {
        {"general", {{"model", model}, {"firmware", firmware}, {"serial_number", serialNumber}}},
        {"isdn",
            {{"switch_type", {{"value", switchType}, {"name", RouterDevice::SwitchTypeName(switchType)}}},
                {"line_status", {{"value", lineStatus}, {"up", lineUp}}}, {"channels", channelList}}},
        {"phone_ports", portList},
        {"operating_mode", {{"value", operatingMode}, {"name", RouterDevice::OperatingModeName(operatingMode)}}},
    };
}
