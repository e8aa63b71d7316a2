/*
 * Reads one on/off setting strictly and checks its text separately: a value that Check rejects,
 * such as "yes", simply counts as off in Enabled.
 */
#include "link/QuickReplies.h"

#include "link/LinkOptions.h"

namespace {
constexpr const char* kSection = "Link";
constexpr const char* kKey = "QuickReplies";
}

bool QuickReplies::Enabled(const LinkOptions& options)
{
    // A choice of false also overrides a setting of 1.
    if (options.quickReplies)
        return *options.quickReplies;
    return options.settings.Get(kSection, kKey) == "1";
}

bool QuickReplies::Check(const Settings& settings, std::string& problem)
{
    std::string value = settings.Get(kSection, kKey);
    // Empty passes too: Enabled takes it as off.
    if (value.empty() || value == "0" || value == "1")
        return true;
    problem = settings.Where(kSection, kKey) + ": QuickReplies is \"" + value + "\"; it takes 0 or 1";
    return false;
}
