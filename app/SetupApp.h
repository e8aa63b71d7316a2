#pragma once

// The application: runs the wizard frame modally; the program ends when the frame closes.
class SetupApp {
public:
    // Runs the whole program. Returns 0 (false): there is no message loop of its own to enter.
    int InitInstance();
};
