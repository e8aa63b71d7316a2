#pragma once

#include <nlohmann/json.hpp>

#include <string>

class RouterDevice;

// What `show` prints of a router whose registers have been read: general facts, the ISDN line
// and its channels, the phone ports and the operating mode; as sections of text or as JSON.
struct RouterReport {
    struct Channel {
        bool inUse = false;
        std::string number;
        std::string spid;
    };

    std::string model;
    std::string firmware;
    std::string serialNumber;
    int switchType = 0;
    int lineStatus = 0;
    bool lineUp = false;
    Channel channels[2];
    bool portEnabled[2] = {false, false};
    int operatingMode = 0;

    // The report of `device`, from its register cache.
    static RouterReport Read(RouterDevice& device);
    std::string Text() const;
    // The show object without its "port".
    nlohmann::ordered_json Json() const;
};
