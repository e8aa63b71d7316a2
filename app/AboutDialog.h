#pragma once

#include "platform/window/Dialog.h"
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

// The About box: the program's name and version, our notice, and OK.
class AboutDialog : public Dialog {
public:
    static constexpr int kTemplateId = TemplateId::kAbout;
    explicit AboutDialog(Window* parentWindow) : Dialog(DialogTemplates::Find(kTemplateId), parentWindow) {}
};
