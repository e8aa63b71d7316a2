#pragma once

#include "link/PortDirectory.h"

#include <nlohmann/json.hpp>

#include <string>

// corvane ports: the ports the search would probe and who holds each, as corvane-wizard
// --list-ports prints them, or as JSON.
class PortsCommand {
public:
    static std::string Text(const PortDirectory::Choice& ports);
    static nlohmann::ordered_json Json(const PortDirectory::Choice& ports);
};
