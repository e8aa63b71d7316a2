/*
 * Describes the frame window, the welcome page and the About box as constant tables, returned
 * together through FrameTemplates. In the frame, the picture ends at x 31 + 65 = 96 and the
 * animations at 10 + 102 = 112, both short of the pages' left edge. The busy and idle animations
 * take the same rectangle, so showing both at once would lay one over the other.
 */
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

namespace {
using namespace ControlFlag;
using namespace DialogStyle;

// 100: the About box.
constexpr ControlTemplate kAboutControls[] = {
    {kStaticId, ControlKind::Icon, "", 11, 17, 20, 20, 0, 129},
    {kStaticId, ControlKind::Static, "Norvale Corvane Setup Wizard 1.0Bp1", 40, 10, 150, 8},
    // Our own notice: this program is ours, not the router maker's.
    {ControlId::kAboutNotice, ControlKind::Static,
     "corvane-wizard " CORVANE_VERSION ": free software under GPL-3.0-or-later, with no warranty.",
     40, 25, 150, 24},
    {ControlId::kOk, ControlKind::PushButton, "OK", 199, 6, 32, 14, kDefault | kGroup | kTabStop},
};

// 102: the welcome page. Start stays greyed until the page's first timer tick.
constexpr ControlTemplate kWelcomeControls[] = {
    {ControlId::kTitle, ControlKind::Static, "Welcome to the Corvane Setup Wizard!", 7, 7, 236, 21},
    {kStaticId, ControlKind::Static,
     "This program will lead you through the steps required to set up your Corvane.", 7, 40, 236, 20},
    {kStaticId, ControlKind::Static,
     "Make sure your Corvane is powered up, connected to your computer, and the ISDN phone line is "
     "connected before starting.",
     7, 70, 236, 28},
    {kStaticId, ControlKind::Static, "To begin configuring your Corvane, click Start.", 7, 108, 236, 20},
    {ControlId::kStart, ControlKind::PushButton, "Start", 122, 234, 50, 14, kDefault | kDisabled | kTabStop},
    {ControlId::kExit, ControlKind::PushButton, "Exit", 193, 234, 50, 14, kTabStop},
};

// 140: the frame. Pages place themselves right of the picture (x = 116).
constexpr ControlTemplate kFrameControls[] = {
    {ControlId::kFramePicture, ControlKind::Picture, "", 31, 31, 65, 88, 0, 134},
    {ControlId::kBusyAnimation, ControlKind::Animation, "", 10, 151, 102, 55},
    {ControlId::kIdleAnimation, ControlKind::Animation, "", 10, 151, 102, 55},
};

// The frame has to hold the pages placed in it: 116 + 250 = 366 of its 367 units of width, and 255
// of its 256 units of height. A larger page therefore needs a larger frame. Only the About box is
// a kPopup, and it is the one row without kVisible.
constexpr DialogTemplate kFrameTemplates[] = {
    {TemplateId::kAbout, "About Kzw", 0, 0, 238, 55, kPopup | kCaption | kSysMenu | kModalFrame | kCentered,
     "MS Sans Serif", 8, kAboutControls},
    {TemplateId::kWelcomePage, "", 116, 0, 250, 255, kChild | kVisible, "MS Sans Serif", 8, kWelcomeControls},
    {TemplateId::kFrame, "Corvane Setup Wizard", 0, 0, 367, 256,
     kVisible | kCaption | kSysMenu | kMinimizeBox | kModalFrame | kClientEdge | kStaticEdge,
     "MS Sans Serif", 8, kFrameControls},
};
}

// The table has static storage, so the view outlives the call.
std::span<const DialogTemplate> FrameTemplates()
{
    return kFrameTemplates;
}
