#pragma once

#include "app/PageFactory.h"
#include "platform/files/Settings.h"

#include <string>
#include <vector>

// What the program hands the wizard frame at start.
struct WizardStart {
    PageFactory pages;                        // makes the page the welcome page's Start opens
    Settings settings;                        // what the pages read from the program's settings
    std::vector<std::string> clipDirectories; // where the busy and idle clips are looked for
};
