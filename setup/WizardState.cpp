/*
 * Copies the switch type and both channels from the router into the wizard state, in either of two
 * read orders.
 */
#include "setup/WizardState.h"

#include "model/IsdnChannel.h"
#include "model/RouterDevice.h"

WizardState* theWizardState = nullptr;

void WizardState::ReadIsdnChannels(RouterDevice& device)
{
    // Read first because both channel reads below take it as an argument.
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

void WizardState::LoadIsdnChannels(RouterDevice& device)
{
    phoneNumber1 = IsdnChannel::ReadPhoneNumber(device, 1);
    phoneNumber2 = IsdnChannel::ReadPhoneNumber(device, 2);
    spid1 = IsdnChannel::ReadSpid(device, 1);
    spid2 = IsdnChannel::ReadSpid(device, 2);
    switchType = device.GetSwitchType();
    // Judged last, since InUse needs the switch type together with the number and SPID read above.
    channelEnabled1 = IsdnChannel::InUse(switchType, phoneNumber1, spid1);
    channelEnabled2 = IsdnChannel::InUse(switchType, phoneNumber2, spid2);
}
