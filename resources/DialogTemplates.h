#pragma once

#include "platform/window/DialogTemplate.h"

#include <span>
#include <string>

// Looks up the program's dialog templates and string resources.
class DialogTemplates {
public:
    // The template with that id, or null.
    static const DialogTemplate* Find(int id);
    // The string resource with that id, or "" when there is none.
    static std::string LoadString(int id);
};

// The groups of templates, each defined in its own file of this folder.
std::span<const DialogTemplate> FrameTemplates();        // frame, welcome page, About box
std::span<const DialogTemplate> PopupTemplates();        // waiting and completion popups
std::span<const DialogTemplate> SerialSettingsTemplates(); // the serial settings dialog
std::span<const DialogTemplate> SetupPageTemplates();    // search, options, view and other setup pages
std::span<const DialogTemplate> RegistrationPageTemplates(); // the registration entry and send pages
std::span<const DialogTemplate> ConfigPageTemplates();   // the configuration flows and the test call
std::span<const DialogTemplate> ToolsPageTemplates();    // tools and firmware download pages
// The access keys of the buttons and choices, by their texts; none repeats within one window.
std::span<const Mnemonic> Mnemonics();

struct StringResource {
    int id;
    const char* text;
};
std::span<const StringResource> StringResources();
