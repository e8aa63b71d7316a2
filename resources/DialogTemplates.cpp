/*
 * Searches the program's template groups and string table by id, one entry after another.
 */
#include "resources/DialogTemplates.h"

namespace {
using TemplateGroup = std::span<const DialogTemplate> (*)();
// Functions rather than spans, so each group is fetched at lookup; for a duplicate id the earlier
// group wins.
constexpr TemplateGroup kTemplateGroups[] = {
    FrameTemplates,
    PopupTemplates,
    SerialSettingsTemplates,
    SetupPageTemplates,
    RegistrationPageTemplates,
    ConfigPageTemplates,
    ToolsPageTemplates,
};
}

const DialogTemplate* DialogTemplates::Find(int id)
{
    for (TemplateGroup group : kTemplateGroups)
        for (const DialogTemplate& dialog : group())
            if (dialog.id == id)
                return &dialog;
    return nullptr;
}

std::string DialogTemplates::LoadString(int id)
{
    for (const StringResource& entry : StringResources())
        if (entry.id == id)
            return entry.text;
    return {};
}
