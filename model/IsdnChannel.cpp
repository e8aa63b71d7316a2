/*
 * Reads a channel's phone number and SPID from the device and derives from them, with the switch
 * type, whether the channel is in use.
 */
#include "model/IsdnChannel.h"

#include "model/RouterDevice.h"
#include "model/SwitchType.h"

IsdnChannel IsdnChannel::Read(RouterDevice& device, int channel, int switchType)
{
    IsdnChannel read;
    // Whatever a failed read left behind is dropped, so it counts as no number.
    if (!device.GetPhoneNumber(channel, read.phoneNumber))
        read.phoneNumber.clear();
    if (!device.GetSpid(channel, read.spid))
        read.spid.clear();
    read.inUse = InUse(switchType, read.phoneNumber, read.spid);
    return read;
}

bool IsdnChannel::InUse(int switchType, const std::string& phoneNumber, const std::string& spid)
{
    if (switchType == SwitchType::AttPointToPoint)
        return !phoneNumber.empty();
    return !spid.empty();
}
