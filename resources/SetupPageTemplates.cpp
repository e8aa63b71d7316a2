/*
 * Lays out three wizard pages, for the router search, the choice of action and the read-only view
 * of the configuration, as constant tables that SetupPageTemplates hands out. Each page is an
 * array of controls in dialog units, and one table at the end joins it to its id, place, style and
 * font. The order of the rows matters, since it is the order in which the Tab key visits the
 * controls. A kGroup flag opens a group and the next one ends it, so kGroup on the options page's
 * Previous button closes the group of its four radio buttons.
 */
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

namespace {
using namespace ControlFlag;

// The pages are child windows with no caption or border, so they need a parent window to be
// created in. kVisible shows a page as soon as it is created, without a separate call. The
// constant is local to this file, so changing it touches only the pages defined here.
constexpr uint32_t kPageStyle = DialogStyle::kChild | DialogStyle::kVisible;
// The font also sets the scale of a page: a horizontal dialog unit is a quarter of the average
// character width, a vertical one an eighth of the character height. With a base unit of 6 by 13
// pixels, 250 by 255 units come to 375 by 414 pixels, so another face or size moves and resizes
// every control.
constexpr const char* kPageFont = "MS Sans Serif";

// Router search page: the step labels are created disabled and lit one after another.
constexpr ControlTemplate kSearchPage[] = {
    {ControlId::kTitle, ControlKind::Static, "Corvane Search", 7, 7, 236, 21},
    {ControlId::kSearchStep1Number, ControlKind::Static, "1.", 16, 55, 12, 8, kDisabled},
    {ControlId::kSearchStep1Text, ControlKind::Static, "Opening a communication channel.", 30, 55, 200, 8, kDisabled},
    {ControlId::kSearchStep2Number, ControlKind::Static, "2.", 16, 90, 12, 8, kDisabled},
    {ControlId::kSearchStep2Text, ControlKind::Static, "Searching for Corvane.", 30, 90, 200, 8, kDisabled},
    {ControlId::kSearchStep3Number, ControlKind::Static, "3.", 16, 125, 12, 8, kDisabled},
    {ControlId::kSearchStep3Text, ControlKind::Static, "Verifying ISDN line operational status.", 30, 125, 200, 8, kDisabled},
    {ControlId::kSearchStep4Number, ControlKind::Static, "4.", 16, 160, 12, 8, kDisabled},
    {ControlId::kSearchStep4Text, ControlKind::Static, "Retrieving current configuration.", 30, 160, 200, 8, kDisabled},
    {ControlId::kSearchProgress, ControlKind::Static, "", 16, 172, 210, 12},
    {ControlId::kSearchDone, ControlKind::Static, "Done", 30, 195, 200, 8, kDisabled},
    {ControlId::kPrevious, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kTabStop},
    {ControlId::kNext, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kDisabled | kTabStop},
    {ControlId::kExit, ControlKind::PushButton, "Exit", 193, 234, 50, 14, kTabStop},
};

// Options page: four choices, each with its explanation.
constexpr ControlTemplate kOptionsPage[] = {
    {ControlId::kTitle, ControlKind::Static, "Please select one of the following options.", 7, 7, 236, 21},
    {ControlId::kAutomaticChoice, ControlKind::RadioButton, "Automatically Configure the Corvane", 10, 32, 230, 10,
        kAutoCheck | kGroup | kTabStop},
    {kStaticId, ControlKind::Static,
        "Select this option to allow the Corvane to automatically detect the telephone company "
        "switch type. In addition, this option will automatically determine the necessary SPID "
        "numbers.",
        22, 44, 221, 34},
    {ControlId::kManualChoice, ControlKind::RadioButton, "Manually Configure the Corvane", 10, 80, 230, 10, kAutoCheck},
    {kStaticId, ControlKind::Static,
        "Select this option to manually select the telephone company switch type and the "
        "associated SPID numbers. This option should be used with certain ISDN switches that "
        "cannot be configured automatically.",
        22, 92, 221, 34},
    {ControlId::kViewChoice, ControlKind::RadioButton, "View the Corvane Configuration", 10, 128, 230, 10, kAutoCheck},
    {kStaticId, ControlKind::Static,
        "Select this option to view all of the Corvane configuration parameters. Only parameters "
        "set by this program will be displayed.",
        22, 140, 221, 34},
    {ControlId::kToolsChoice, ControlKind::RadioButton, "Access the Corvane Tools Menu", 10, 176, 230, 10, kAutoCheck},
    {kStaticId, ControlKind::Static,
        "Select this option to display the Corvane tools menu. From this menu you will be able to "
        "test the ISDN line, register your Corvane, download new firmware, and save and restore "
        "the current configuration.",
        22, 188, 221, 40},
    {ControlId::kPrevious, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kTabStop | kGroup},
    {ControlId::kNext, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kTabStop},
    {ControlId::kExit, ControlKind::PushButton, "Exit", 193, 234, 50, 14, kTabStop},
};

// View configuration page: every value read-only.
constexpr ControlTemplate kViewConfigPage[] = {
    {ControlId::kTitle, ControlKind::Static, "Corvane Configuration", 7, 7, 236, 11},
    {kStaticId, ControlKind::Static,
        "The values shown below are read-only. To change a value, select Manual Configure in the "
        "main options screen.",
        7, 20, 236, 18},
    {kStaticId, ControlKind::GroupBox, "Telephone Company Switch", 7, 40, 236, 26},
    {kStaticId, ControlKind::Static, "Type", 15, 52, 40, 8},
    {ControlId::kViewSwitchType, ControlKind::Edit, "", 70, 50, 165, 12, kReadOnly | kBorder | kTabStop},
    {ControlId::kViewChannel1Group, ControlKind::GroupBox, "ISDN B Channel 1 - ", 7, 70, 236, 40},
    {ControlId::kViewChannel1NumberLabel, ControlKind::Static, "Phone Number", 15, 82, 50, 8},
    {ControlId::kViewChannel1Number, ControlKind::Edit, "", 70, 80, 165, 12, kReadOnly | kBorder | kTabStop},
    {kStaticId, ControlKind::Static, "SPID", 15, 96, 50, 8},
    {ControlId::kViewChannel1Spid, ControlKind::Edit, "", 70, 94, 165, 12, kReadOnly | kBorder | kTabStop},
    {ControlId::kViewChannel2Group, ControlKind::GroupBox, "ISDN B Channel 2 - ", 7, 114, 236, 40},
    {ControlId::kViewChannel2NumberLabel, ControlKind::Static, "Phone Number", 15, 126, 50, 8},
    {ControlId::kViewChannel2Number, ControlKind::Edit, "", 70, 124, 165, 12, kReadOnly | kBorder | kTabStop},
    {kStaticId, ControlKind::Static, "SPID", 15, 140, 50, 8},
    {ControlId::kViewChannel2Spid, ControlKind::Edit, "", 70, 138, 165, 12, kReadOnly | kBorder | kTabStop},
    {kStaticId, ControlKind::GroupBox, "Phone Ports (POTS)", 7, 158, 236, 40},
    {ControlId::kViewPort1Label, ControlKind::Static, "Port 1", 15, 170, 50, 8},
    {ControlId::kViewPort1, ControlKind::Edit, "", 70, 168, 165, 12, kReadOnly | kBorder | kTabStop},
    {ControlId::kViewPort2Label, ControlKind::Static, "Port 2", 15, 184, 50, 8},
    {ControlId::kViewPort2, ControlKind::Edit, "", 70, 182, 165, 12, kReadOnly | kBorder | kTabStop},
    {kStaticId, ControlKind::GroupBox, "Operating Mode", 7, 202, 236, 26},
    {ControlId::kViewOperatingMode, ControlKind::Edit, "", 15, 212, 220, 12, kReadOnly | kBorder | kTabStop},
    {ControlId::kPrevious, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kTabStop},
    {ControlId::kOk, ControlKind::PushButton, "Finish", 122, 234, 50, 14, kDefault | kTabStop},
    {ControlId::kCancel, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// The pages share one place and size, so one can take the place of another without a jump; x = 116
// leaves that many units free at the left. Inside, Exit ends at 193 + 50 = 243 and the button row
// at 234 + 14 = 248, which keeps a margin of 7 units in 250 by 255. Other content must end above
// 234: the lowest box of the view page ends at 202 + 26 = 228.
constexpr DialogTemplate kTemplates[] = {
    {TemplateId::kSearchPage, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kSearchPage},
    {TemplateId::kOptionsPage, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kOptionsPage},
    {TemplateId::kViewConfigPage, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kViewConfigPage},
};
}

// Gives a view of the table, not a copy. The table has static storage, so a caller may keep the
// span for the whole run.
std::span<const DialogTemplate> SetupPageTemplates()
{
    return kTemplates;
}
