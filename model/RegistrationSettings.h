#pragma once

#include <string>

class Settings;

// The registration service the call reaches: the settings of section [Registration]. The
// password is a secret: it goes to the router's line and nowhere else.
struct RegistrationSettings {
    std::string dialNumber; // DialNumber: digits, dialled after the prefixes
    std::string account;    // Account: the login name at both logins
    std::string password;   // Password: the system password and both login passwords
    std::string host;       // Host: given to the terminal host's telnet command
    std::string hostPrompt; // HostPrompt: the registration host's shell prompt

    // The values `settings` hold now.
    static RegistrationSettings Load(const Settings& settings);

    // Whether every value is there and harmless on the line: the dial number digits only, the
    // host a plain host name, the account, password and prompt printable characters only. A
    // value outside these would become part of a command at the far end.
    bool IsUsable() const;
};
