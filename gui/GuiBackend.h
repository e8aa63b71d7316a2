#pragma once

#include "platform/os/ProgramFacts.h"
#include "platform/window/DesktopBackend.h"
#include "platform/window/DialogTemplate.h"

#include <functional>
#include <memory>
#include <span>
#include <string>

class ScriptedUserHandOff;

// The Qt desktop as the rest of the program sees it (no Qt here): whether it can start, and a
// factory for the backend that shows the window model in real windows.
struct GuiOptions {
    // The program's caption, desktop entry and page title static.
    ProgramFacts program;
    // A PNG of the frame is written here each time a page is shown, and of a popup, message box
    // or dialog over its owner each time one opens; "" for none.
    std::string screenshotsDir;
    // Told of a screenshot that could not be written (the message names the file).
    std::function<void(const std::string& message)> screenshotFailed;
    // A user script drives the window through this hand-off (not owned; null for none). The
    // script gets its turn whenever the program waits for input, as with the headless desktop.
    ScriptedUserHandOff* handOff = nullptr;
    // The Alt keys of buttons and choices, by their texts (the program's table; it outlives
    // the desktop).
    std::span<const Mnemonic> mnemonics;
};

// True when a display answers that Qt can show windows on (or QT_QPA_PLATFORM names a platform
// that needs none): a display that is named but refuses the connection does not count.
bool GuiDisplayAvailable();

// The Qt desktop, ready to be installed with TheDesktop().SetBackend(...). It must be created and
// used on the program's main thread, and outlive every window. Null when Qt cannot start.
std::unique_ptr<DesktopBackend> CreateGuiBackend(int& argc, char** argv, const GuiOptions& options);
