#include "resources/DialogTemplates.h"

std::span<const DialogTemplate> SerialSettingsTemplates()
{
    return {};
}
