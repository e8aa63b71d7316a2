#include "resources/DialogTemplates.h"

std::span<const DialogTemplate> PopupTemplates()
{
    return {};
}
