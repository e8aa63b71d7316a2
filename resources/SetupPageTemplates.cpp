#include "resources/DialogTemplates.h"

std::span<const DialogTemplate> SetupPageTemplates()
{
    return {};
}
