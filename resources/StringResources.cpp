/*
 * Supplies the text of the About menu item, with A as its access key.
 */
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

namespace {
constexpr StringResource kStrings[] = {
    {StringId::kAboutItem, "&About Norvale Corvane Setup Wizard..."},
};
}

std::span<const StringResource> StringResources()
{
    return kStrings;
}
