#pragma once

#include "platform/window/Dialog.h"
#include "resources/DialogTemplates.h"

// The About box (template 100): the program's name and version, and OK.
class AboutDialog : public Dialog {
public:
    static constexpr int kTemplateId = 100;
    explicit AboutDialog(Window* parentWindow) : Dialog(DialogTemplates::Find(kTemplateId), parentWindow) {}
};
