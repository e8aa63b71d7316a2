#include "model/RegistrationSettings.h"

#include "platform/files/Settings.h"

#include <algorithm>

namespace {

constexpr const char* kSection = "Registration";

bool AllOf(const std::string& text, bool (*allowed)(unsigned char))
{
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [allowed](char c) { return allowed(static_cast<unsigned char>(c)); });
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool IsHostNameCharacter(unsigned char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-';
}

bool IsPrintable(unsigned char c)
{
    return c >= 0x20 && c < 0x7F;
}

} // namespace

RegistrationSettings RegistrationSettings::Load(const Settings& files)
{
    RegistrationSettings settings;
    settings.dialNumber = files.Get(kSection, "DialNumber");
    settings.account = files.Get(kSection, "Account");
    settings.password = files.Get(kSection, "Password");
    settings.host = files.Get(kSection, "Host");
    settings.hostPrompt = files.Get(kSection, "HostPrompt");
    return settings;
}

bool RegistrationSettings::IsUsable() const
{
    // A host name that starts with a hyphen would reach telnet as an option.
    return AllOf(dialNumber, IsDigit) && AllOf(host, IsHostNameCharacter) && host.front() != '-'
        && AllOf(account, IsPrintable) && AllOf(password, IsPrintable) && AllOf(hostPrompt, IsPrintable);
}
