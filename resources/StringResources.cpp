/*
 * Keeps the wizard's fixed user-visible texts in one constant table, each paired with its id, and
 * hands the whole table out as a read-only view.
 */
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

namespace {
// Adjacent literals join with nothing between them, so each continued piece must carry its own
// space or line break. The launch text holds one %s, to be filled with a string before display.
constexpr StringResource kStrings[] = {
    {StringId::kAboutItem, "&About Norvale Corvane Setup Wizard..."},
    {StringId::kAddModemLaunchText,
        "Select Add Modem to launch %s to add the Corvane as a modem. The Corvane Setup Wizard will "
        "automatically exit."},
    {StringId::kAddModemMissingText,
        "No modem or network set-up program was found on this system. Select Add Modem to see what to use "
        "instead; the Corvane Setup Wizard will then exit."},
    {StringId::kNoModemSetupMessage,
        "No modem or network set-up program was found on this system.\n\n"
        "To add the Corvane as a modem, use your desktop's network settings, or a dial-up program such as "
        "wvdial or pppd on the Corvane's serial port.\n\n"
        "To have Add Modem start a program, name it as ModemSetup in the [System] section of the wizard's "
        "settings (~/.config/corvane/settings.ini)."},
};
}

// The span points into static storage: it stays valid for the whole run and nobody frees it.
std::span<const StringResource> StringResources()
{
    return kStrings;
}
