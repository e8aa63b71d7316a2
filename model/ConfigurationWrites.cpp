/*
 * Turns each choice of a configuration flow into at most one router write and, when that is
 * refused, into a sentence kept for Failure(). Switch type, numbers and SPIDs are compared with
 * the held value first, while port, mode and store commands go out without such a comparison. A
 * success does not clear an earlier sentence, so the text counts only right after a false result.
 */
#include "model/ConfigurationWrites.h"

#include "model/OperatingMode.h"
#include "model/RouterDevice.h"
#include "platform/os/LastError.h"
#include "platform/os/TextFormat.h"

#include <cerrno>

namespace {

const OperatingModeChoice* ChoiceOf(int mode)
{
    for (const OperatingModeChoice& choice : OperatingModeChoices)
        if (choice.mode == mode)
            return &choice;
    return nullptr;
}

} // namespace

bool ConfigurationWrites::WriteSwitchType(int held, int wanted)
{
    // The order of the two tests matters: an equal value returns true before the device is asked,
    // so nothing is sent.
    if (wanted == held || device.SetSwitchType(wanted))
        return true;
    failure = FormatText("Unable to change switch type to %s.", RouterDevice::SwitchTypeName(wanted));
    return false;
}

bool ConfigurationWrites::WriteChannelField(
    int channel, ChannelField field, const std::string& held, const std::string& text)
{
    if (text == held)
        return true;
    bool spid = field == ChannelField::Spid;
    if (spid ? device.SetSpid(channel, text) : device.SetPhoneNumber(channel, text))
        return true;
    failure = FormatText(spid ? "Unable to change SPID to %s." : "Unable to change phone number to %s.", text.c_str());
    return false;
}

bool ConfigurationWrites::WritePortEnabled(int port, bool on)
{
    if (device.SetPortEnabled(port, on))
        return true;
    failure = FormatText("Unable to change the enabled state for phone port %d.", port);
    return false;
}

int ConfigurationWrites::ModeOnOpening(int held)
{
    const OperatingModeChoice* current = ChoiceOf(held);
    // A mode missing from the table is kept like an offered one; only a listed mode that is not
    // offered moves on.
    if (!current || current->offered)
        return held;
    for (const OperatingModeChoice& choice : OperatingModeChoices)
        if (choice.offered)
            return choice.mode;
    // Reached only when the table offers no mode at all.
    return held;
}

bool ConfigurationWrites::WriteMode(int mode)
{
    const OperatingModeChoice* choice = ChoiceOf(mode);
    // The refusal text below is taken from the table entry, so a mode without one has to leave
    // here.
    if (!choice) {
        // Not a mode of the flows: nothing is sent.
        SetLastError(EINVAL);
        failure = FormatText("Unable to set operating mode %d", mode);
        return false;
    }
    if (device.SetOperatingMode(mode))
        return true;
    failure = choice->failure;
    return false;
}

bool ConfigurationWrites::SaveToNvram()
{
    if (device.SaveToNvram(0))
        return true;
    failure = "Failed to completely save current configuration.";
    return false;
}
