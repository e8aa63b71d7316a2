#pragma once

#include <optional>
#include <string>

// What a configuration is asked to set; a value left out keeps what the router holds. Index 0 of
// each pair is channel or port 1.
struct ConfigurationChoices {
    struct Channel {
        std::optional<std::string> number;
        std::optional<std::string> spid;
        // Whether the channel is used. The manual flow writes nothing for it (its box only greys
        // the channel's fields); the automatic detection writes an empty number for a channel
        // not in use.
        std::optional<bool> inUse;
    };

    std::optional<int> switchType; // a SwitchType
    Channel channels[2];
    std::optional<bool> phonePortOn[2];
    std::optional<int> mode; // one of the modes OperatingModeChoices offers
    bool save = true;        // end with the store command (AT&W0)
};
