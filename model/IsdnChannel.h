#pragma once

#include <string>

class RouterDevice;

// What the router holds for one ISDN B channel.
struct IsdnChannel {
    std::string phoneNumber; // empty when the router has none
    std::string spid;        // empty when the router has none
    bool inUse = false;

    // Channel 1 or 2 as the router holds it, judged with the line's `switchType`.
    static IsdnChannel Read(RouterDevice& device, int channel, int switchType);
    // One value of channel 1 or 2; empty when the router cannot supply it.
    static std::string ReadPhoneNumber(RouterDevice& device, int channel);
    static std::string ReadSpid(RouterDevice& device, int channel);

    // A channel is in use when the router has an SPID for it; an AT&T point-to-point line needs
    // no SPIDs, so there a channel is in use when it has a phone number.
    static bool InUse(int switchType, const std::string& phoneNumber, const std::string& spid);
};
