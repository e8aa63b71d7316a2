/*
 * Reads one channel's number and SPID and derives from them, with the switch type, whether it is
 * in use.
 */
#include "model/IsdnChannel.h"

#include "model/RouterDevice.h"
#include "model/SwitchType.h"

IsdnChannel IsdnChannel::Read(RouterDevice& device, int channel, int switchType)
{
    IsdnChannel read;
    read.phoneNumber = ReadPhoneNumber(device, channel);
    read.spid = ReadSpid(device, channel);
    read.inUse = InUse(switchType, read.phoneNumber, read.spid);
    return read;
}

std::string IsdnChannel::ReadPhoneNumber(RouterDevice& device, int channel)
{
    std::string number;
    // Cleared so that a failed read gives an empty number whatever the call left in the string.
    if (!device.GetPhoneNumber(channel, number))
        number.clear();
    return number;
}

std::string IsdnChannel::ReadSpid(RouterDevice& device, int channel)
{
    std::string spid;
    if (!device.GetSpid(channel, spid))
        spid.clear();
    return spid;
}

bool IsdnChannel::InUse(int switchType, const std::string& phoneNumber, const std::string& spid)
{
    // With a number but no SPID, a channel is in use here and not in use under other switch types.
    if (switchType == SwitchType::AttPointToPoint)
        return !phoneNumber.empty();
    return !spid.empty();
}
