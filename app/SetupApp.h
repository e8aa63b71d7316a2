#pragma once

#include "app/WizardStart.h"

// The application: runs the wizard frame modally; the program ends when the frame closes.
class SetupApp {
public:
    explicit SetupApp(WizardStart start) : start(std::move(start)) {}

    // Runs the whole program. Returns 0 (false): there is no message loop of its own to enter.
    int InitInstance();

private:
    WizardStart start;
};
