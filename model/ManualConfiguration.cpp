#include "model/ManualConfiguration.h"

#include "model/IsdnChannel.h"
#include "model/OperatingMode.h"
#include "model/RouterDevice.h"

void ManualConfiguration::Begin(const ConfigurationChoices& wanted)
{
    choices = wanted;
    step = kSwitchType;
}

JobOutcome ManualConfiguration::Tick()
{
    if (step == kFinished)
        return JobOutcome::Done();
    if (!RunStep())
        return JobOutcome::Failed(JobOutcome::Reason::RouterFailed);
    step = Step(step + 1);
    return step == kFinished ? JobOutcome::Done() : JobOutcome::Running();
}

bool ManualConfiguration::RunStep()
{
    using Field = ConfigurationWrites::ChannelField;
    switch (step) {
    case kSwitchType:
        return !choices.switchType || writes.WriteSwitchType(device.GetSwitchType(), *choices.switchType);
    case kChannel1Number:
        return WriteChannelStep(1, Field::Number);
    case kChannel1Spid:
        return WriteChannelStep(1, Field::Spid);
    case kChannel2Number:
        return WriteChannelStep(2, Field::Number);
    case kChannel2Spid:
        return WriteChannelStep(2, Field::Spid);
    case kPhonePort1:
        return WritePortStep(1);
    case kPhonePort2:
        return WritePortStep(2);
    case kOperatingMode:
        return WriteModeStep();
    case kSave:
        return !choices.save || writes.SaveToNvram();
    case kFinished:
        break;
    }
    return true;
}

bool ManualConfiguration::WriteChannelStep(int channel, ConfigurationWrites::ChannelField field)
{
    const ConfigurationChoices::Channel& chosen = choices.channels[channel - 1];
    bool spid = field == ConfigurationWrites::ChannelField::Spid;
    const std::optional<std::string>& text = spid ? chosen.spid : chosen.number;
    if (!text)
        return true;
    std::string held = spid ? IsdnChannel::ReadSpid(device, channel) : IsdnChannel::ReadPhoneNumber(device, channel);
    return writes.WriteChannelField(channel, field, held, *text);
}

bool ManualConfiguration::WritePortStep(int port)
{
    const std::optional<bool>& on = choices.phonePortOn[port - 1];
    return !on || *on == device.IsPortEnabled(port) || writes.WritePortEnabled(port, *on);
}

bool ManualConfiguration::WriteModeStep()
{
    int held = OperatingMode::Unknown;
    if (!device.GetOperatingMode(held))
        held = OperatingMode::Unknown;
    int mode = choices.mode ? *choices.mode : ConfigurationWrites::ModeOnOpening(held);
    return mode == held || writes.WriteMode(mode);
}
