/*
 * Decides whether quick replies are on: an override held for the process wins, otherwise the
 * setting must be exactly "1".
 */
#include "link/QuickReplies.h"

#include "platform/files/Settings.h"

#include <optional>

namespace {

std::optional<bool> theOverride;

} // namespace

bool QuickReplies::Enabled()
{
    if (theOverride)
        return *theOverride;
    return Settings::Get("Link", "QuickReplies") == "1";
}

void QuickReplies::Override(bool on)
{
    theOverride = on;
}

void QuickReplies::ClearOverride()
{
    theOverride.reset();
}
