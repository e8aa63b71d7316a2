/*
 * Gathers what a configuration flow starts from: values confirmed first, then read, then adjusted
 * for the kind of run.
 */
#include "model/FlowStart.h"

#include "model/RouterDevice.h"

bool FlowStart::Read(RouterDevice& device, bool automatic, FlowStart& start)
{
    bool confirmed = device.ConfirmConfigurationValues();
    start.switchType = device.GetSwitchType();
    for (int channel = 1; channel <= 2; ++channel)
        start.channels[channel - 1] = IsdnChannel::Read(device, channel, start.switchType);
    // Comes after the channel reads, which judge use by the router's own type, and before Prepare,
    // which must see the replaced one.
    if (automatic)
        start.switchType = AutomaticSwitchType(device);
    start.Prepare();
    return confirmed;
}

int FlowStart::AutomaticSwitchType(RouterDevice& device)
{
    return device.IsLineUp() ? device.GetSwitchType() : int(SwitchType::Unknown);
}

void FlowStart::Prepare()
{
    if (!StartsAfresh(switchType))
        return;
    for (IsdnChannel& channel : channels)
        channel = {{}, {}, true};
}
