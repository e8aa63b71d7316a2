#include "model/RouterSummary.h"

#include "model/RegisterTable.h"
#include "model/RouterDevice.h"

namespace {

// An information item the cache has no accessor for: its entry when valid, else a read.
bool ReadItem(RouterDevice& device, int index, std::string& text)
{
    const RegisterEntry& entry = device.Entry(index);
    if (entry.valid) {
        text = entry.text;
        return true;
    }
    return device.ReadRegister(index, text);
}

bool ReadChannel(RouterDevice& device, int channel, int switchType, IsdnChannel& read)
{
    if (!device.GetPhoneNumber(channel, read.phoneNumber) || !device.GetSpid(channel, read.spid))
        return false;
    read.inUse = IsdnChannel::InUse(switchType, read.phoneNumber, read.spid);
    return true;
}

} // namespace

bool RouterSummary::Read(RouterDevice& device)
{
    if (!ReadItem(device, kModelRow, model) || !ReadItem(device, kFirmwareRow, firmware)
        || !device.GetSerialNumber(serialNumber))
        return false;
    lineStatus = device.GetLineStatus();
    if (!device.Entry(kLineStatusRow).valid)
        return false;
    lineUp = device.IsLineUp();
    // Unknown and Auto-SPID are what a router without a found switch type answers, not errors.
    switchType = device.GetSwitchType();
    switchTypeName = RouterDevice::SwitchTypeName(switchType);
    for (int channel : {1, 2})
        if (!ReadChannel(device, channel, switchType, channels[channel - 1]))
            return false;
    for (int port : {1, 2}) {
        phonePortOn[port - 1] = device.IsPortEnabled(port);
        // A port that reads as off may not have been read at all.
        if (!device.Entry(port == 1 ? kPhonePort1Row : kPhonePort2Row).valid)
            return false;
    }
    if (!device.GetOperatingMode(mode))
        return false;
    modeName = RouterDevice::OperatingModeName(mode);
    return true;
}
