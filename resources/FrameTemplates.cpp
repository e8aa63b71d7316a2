#include "resources/DialogTemplates.h"

std::span<const DialogTemplate> FrameTemplates()
{
    return {};
}
