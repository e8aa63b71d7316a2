#include "resources/DialogTemplates.h"

namespace {
using namespace ControlFlag;
using namespace DialogStyle;

// 100: the About box.
constexpr ControlTemplate kAboutControls[] = {
    {kStaticId, ControlKind::Icon, "", 11, 17, 20, 20, 0, 129},
    {kStaticId, ControlKind::Static, "Norvale Corvane Setup Wizard 1.0Bp1", 40, 10, 150, 8},
    {kStaticId, ControlKind::Static, "Copyright (C) Norvale. All rights reserved.", 40, 25, 150, 8},
    {1, ControlKind::PushButton, "OK", 199, 6, 32, 14, kDefault | kGroup | kTabStop},
};

// 102: the welcome page. Start stays greyed until the page's first timer tick.
constexpr ControlTemplate kWelcomeControls[] = {
    {1037, ControlKind::Static, "Welcome to the Corvane Setup Wizard!", 7, 7, 236, 21},
    {kStaticId, ControlKind::Static,
     "This program will lead you through the steps required to set up your Corvane.", 7, 40, 236, 20},
    {kStaticId, ControlKind::Static,
     "Make sure your Corvane is powered up, connected to your computer, and the ISDN phone line is "
     "connected before starting.",
     7, 70, 236, 28},
    {kStaticId, ControlKind::Static, "To begin configuring your Corvane, click Start.", 7, 108, 236, 20},
    {1063, ControlKind::PushButton, "Start", 122, 234, 50, 14, kDefault | kDisabled | kTabStop},
    {1062, ControlKind::PushButton, "Exit", 193, 234, 50, 14, kTabStop},
};

// 140: the frame. Pages place themselves right of the picture (x = 116).
constexpr ControlTemplate kFrameControls[] = {
    {1105, ControlKind::Picture, "", 31, 31, 65, 88, 0, 134},
    {1097, ControlKind::Animation, "", 10, 151, 102, 55},
    {1095, ControlKind::Animation, "", 10, 151, 102, 55},
};

constexpr DialogTemplate kFrameTemplates[] = {
    {100, "About Kzw", 0, 0, 238, 55, kPopup | kCaption | kSysMenu | kModalFrame | kCentered,
     "MS Sans Serif", 8, kAboutControls},
    {102, "", 116, 0, 250, 255, kChild | kVisible, "MS Sans Serif", 8, kWelcomeControls},
    {140, "Corvane Setup Wizard", 0, 0, 367, 256,
     kVisible | kCaption | kSysMenu | kMinimizeBox | kModalFrame | kClientEdge | kStaticEdge,
     "MS Sans Serif", 8, kFrameControls},
};
}

std::span<const DialogTemplate> FrameTemplates()
{
    return kFrameTemplates;
}
