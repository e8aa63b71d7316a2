#pragma once

#include <string>

class RouterDevice;

// The router writes of the configuration flows, each under the rule of the page that makes it,
// and the words for a refusal. The pages and the configure command both write through these, so
// the router hears the same from both and a refusal reads the same. After a false result,
// Failure() holds the words and the last error the system's reason (0 when there is none).
class ConfigurationWrites {
public:
    enum class ChannelField { Number, Spid };

    explicit ConfigurationWrites(RouterDevice& device) : device(device) {}

    // The switch type chosen: written when it differs from `held`, the one the flow holds.
    bool WriteSwitchType(int held, int wanted);
    // Channel 1 or 2's number or SPID as typed: written when it differs from `held`.
    bool WriteChannelField(int channel, ChannelField field, const std::string& held, const std::string& text);
    // Phone port 1 or 2 on or off, written at once (the page writes each click that changes it).
    bool WritePortEnabled(int port, bool on);
    // The mode the mode page moves a router in mode `held` to when it opens: the first mode
    // offered when `held` is one the page lists but does not offer, else `held` (no write).
    static int ModeOnOpening(int held);
    // Operating mode `mode`, written at once (the page writes each click).
    bool WriteMode(int mode);
    // The store command for profile 0, which ends both flows.
    bool SaveToNvram();

    const std::string& Failure() const { return failure; }

private:
    RouterDevice& device; // not owned: the caller's
    std::string failure;
};
