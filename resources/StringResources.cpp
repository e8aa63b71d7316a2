#include "resources/DialogTemplates.h"

namespace {
constexpr StringResource kStrings[] = {
    {101, "&About Norvale Corvane Setup Wizard..."},
};
}

std::span<const StringResource> StringResources()
{
    return kStrings;
}
