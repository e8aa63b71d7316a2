#pragma once

#include "model/IsdnChannel.h"
#include "model/SwitchType.h"

class RouterDevice;

// Where a configuration flow starts from, as the options page prepares it before the first
// write: the router's configuration values confirmed and its ISDN channels read afresh; an
// automatic run on a line that is down knows no switch type; and with no switch type known both
// channels start in use and empty.
struct FlowStart {
    int switchType = SwitchType::Unknown;
    IsdnChannel channels[2]; // channel 1, channel 2

    // Confirms the values read (RouterDevice::ConfirmConfigurationValues); false when that
    // failed, and the start then holds the values as they were read.
    static bool Read(RouterDevice& device, bool automatic, FlowStart& start);

    // The switch type an automatic run starts from: the router's only while the line is up.
    static int AutomaticSwitchType(RouterDevice& device);
    // Whether a flow with this switch type starts from fresh channels.
    static bool StartsAfresh(int switchType)
    {
        return switchType == SwitchType::Unknown || switchType == SwitchType::AutoSpid;
    }
    // Both channels in use and empty when StartsAfresh.
    void Prepare();
};
