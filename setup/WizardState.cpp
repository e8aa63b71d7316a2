/*
 * Refreshes the ISDN part of the wizard state from the router.
 */
#include "setup/WizardState.h"

#include "model/IsdnChannel.h"
#include "model/RouterDevice.h"

void WizardState::ReadIsdnChannels(RouterDevice& device)
{
    // Read first, because reading either channel takes the switch type as an argument.
    switchType = device.GetSwitchType();
    IsdnChannel first = IsdnChannel::Read(device, 1, switchType);
    IsdnChannel second = IsdnChannel::Read(device, 2, switchType);
    phoneNumber1 = first.phoneNumber;
    spid1 = first.spid;
    channelEnabled1 = first.inUse;
    phoneNumber2 = second.phoneNumber;
    spid2 = second.spid;
    channelEnabled2 = second.inUse;
}
