/*
 * Holds the layouts of the configuration and test call pages as constant data and hands them out
 * as one group. Each page is an array of controls, which a row of kTemplates joins to the page's
 * id, rectangle, style and font. Control ids repeat from page to page (kNext, kChannel1Number), so
 * an id names a control only within its page, and kStaticId is shared even inside one. As in Win32
 * dialogs, array order is tab order and kGroup starts a group that runs to the next kGroup: the
 * operating mode radio buttons form one group because only the first carries it.
 */
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

namespace {
using namespace ControlFlag;

// A page is a child without a caption of its own, so its heading is the kTitle control. The pages
// share one grid: 250 units of width with a margin of 7 leave 236 for title and text, and Cancel
// ends at the same right edge, 193 + 50 = 243 = 7 + 236. Previous, Next and Cancel stand at x 65,
// 122 and 193 and y 234 on each of these pages; move them on one page only and they jump as the
// user steps through the wizard.
constexpr uint32_t kPageStyle = DialogStyle::kChild | DialogStyle::kVisible;
// Positions and sizes are in dialog units, which follow the font, so another font or size rescales
// the pages and can change where text wraps. A line of text is 8 units high: the 34-unit box on
// the phone numbers page holds four lines, the 42-unit box five. Text does not push later controls
// down, so a longer paragraph needs a higher box and new positions below it. On that page the
// first paragraph ends at 22 + 34 = 56, the second runs from 60 to 102, and the first group box
// starts at 108.
constexpr const char* kPageFont = "MS Sans Serif";

// Phone numbers page: one ten-digit number and an Enable box per B channel.
constexpr ControlTemplate kPhoneNumbersPage[] = {
    {ControlId::kTitle, ControlKind::Static, "Configure ISDN Phone Numbers", 7, 7, 236, 11},
    {kStaticId, ControlKind::Static,
        "Please enter the phone numbers assigned by your telephone service provider. Each phone "
        "number must be exactly 10 digits and include area code and number for SPIDs to be "
        "automatically determined.",
        7, 22, 236, 34},
    {kStaticId, ControlKind::Static,
        "You can enable or disable each channel of the ISDN line by checking the appropriate Enable "
        "box. Enabling both channels allows for maximum throughput but you will probably incur "
        "additional costs when the second channel is used.",
        7, 60, 236, 42},
    {kStaticId, ControlKind::GroupBox, "ISDN B Channel 1", 7, 108, 236, 40},
    {ControlId::kChannel1NumberLabel, ControlKind::Static, "Phone Number", 15, 125, 50, 8},
    {ControlId::kChannel1Number, ControlKind::Edit, "", 70, 123, 100, 12, kNumeric | kBorder | kGroup | kTabStop, 0, 10},
    {ControlId::kChannel1Enable, ControlKind::CheckBox, "Enable", 185, 124, 50, 10, kAutoCheck | kTabStop},
    {kStaticId, ControlKind::GroupBox, "ISDN B Channel 2", 7, 158, 236, 40},
    {ControlId::kChannel2NumberLabel, ControlKind::Static, "Phone Number", 15, 175, 50, 8},
    {ControlId::kChannel2Number, ControlKind::Edit, "", 70, 173, 100, 12, kNumeric | kBorder | kGroup | kTabStop, 0, 10},
    {ControlId::kChannel2Enable, ControlKind::CheckBox, "Enable", 185, 174, 50, 10, kAutoCheck | kTabStop},
    {ControlId::kPrevious, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kGroup | kTabStop},
    {ControlId::kNext, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kDisabled | kTabStop},
    {ControlId::kCancel, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// ISDN review page: the switch type and, per B channel, number, Enable box and SPID.
constexpr ControlTemplate kIsdnReviewPage[] = {
    {ControlId::kTitle, ControlKind::Static, "ISDN Configuration Review", 7, 7, 236, 11},
    {kStaticId, ControlKind::Static,
        "Please review the configuration data and make any necessary changes. When done, click OK "
        "to return the options dialog.",
        7, 22, 236, 18},
    {kStaticId, ControlKind::GroupBox, "Telephone Company Switch", 7, 44, 236, 30},
    {kStaticId, ControlKind::Static, "Type", 15, 58, 40, 8},
    {ControlId::kSwitchType, ControlKind::ComboBox, "", 70, 56, 165, 60, kSorted | kGroup | kTabStop},
    {kStaticId, ControlKind::GroupBox, "ISDN B Channel 1", 7, 80, 236, 70},
    {ControlId::kChannel1NumberLabel, ControlKind::Static, "Phone Number", 15, 97, 50, 8},
    {ControlId::kChannel1Number, ControlKind::Edit, "", 70, 95, 100, 12, kNumeric | kBorder | kGroup | kTabStop},
    {ControlId::kChannel1Enable, ControlKind::CheckBox, "Enable", 185, 96, 50, 10, kAutoCheck | kTabStop},
    {ControlId::kChannel1SpidLabel, ControlKind::Static, "SPID", 15, 120, 50, 8},
    {ControlId::kChannel1Spid, ControlKind::Edit, "", 70, 118, 100, 12, kNumeric | kBorder | kTabStop},
    {kStaticId, ControlKind::GroupBox, "ISDN B Channel 2", 7, 156, 236, 70},
    {ControlId::kChannel2NumberLabel, ControlKind::Static, "Phone Number", 15, 173, 50, 8},
    {ControlId::kChannel2Number, ControlKind::Edit, "", 70, 171, 100, 12, kNumeric | kBorder | kGroup | kTabStop},
    {ControlId::kChannel2Enable, ControlKind::CheckBox, "Enable", 185, 172, 50, 10, kAutoCheck | kTabStop},
    {ControlId::kChannel2SpidLabel, ControlKind::Static, "SPID", 15, 196, 50, 8},
    {ControlId::kChannel2Spid, ControlKind::Edit, "", 70, 194, 100, 12, kNumeric | kBorder | kTabStop},
    {ControlId::kPrevious, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kGroup | kTabStop},
    {ControlId::kNext, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kDisabled | kTabStop},
    {ControlId::kCancel, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// Operating mode page: "Auto Select" is shown but nothing enables it.
constexpr ControlTemplate kOperatingModePage[] = {
    {ControlId::kTitle, ControlKind::Static, "Select Operating Mode", 7, 7, 236, 11},
    {ControlId::kAutoSelectMode, ControlKind::RadioButton, "Auto Select", 10, 26, 230, 10, kAutoCheck | kGroup | kTabStop | kDisabled},
    {kStaticId, ControlKind::Static,
        "Select this option to automatically determine the mode in which to operate based on what "
        "software is used to access the Corvane.",
        22, 38, 221, 18, kDisabled},
    {ControlId::kPointToPointMode, ControlKind::RadioButton, "Point To Point (V.120)", 10, 64, 230, 10, kAutoCheck},
    {kStaticId, ControlKind::Static,
        "Select this option to provide connectivity between your computer and another.", 22, 76, 221, 18},
    {ControlId::kPppMode, ControlKind::RadioButton, "Internet Access (PPP)", 10, 102, 230, 10, kAutoCheck},
    {kStaticId, ControlKind::Static,
        "Select this option to provide standard bandwidth access to the Internet via an Internet "
        "Service Provider (ISP).",
        22, 114, 221, 18},
    {ControlId::kMpMode, ControlKind::RadioButton, "Internet Access (MP)", 10, 140, 230, 10, kAutoCheck},
    {kStaticId, ControlKind::Static,
        "Select this option to provide maximum bandwidth access to the Internet via an Internet "
        "Service Provider (ISP).",
        22, 152, 221, 18},
    {ControlId::kMpPlusMode, ControlKind::RadioButton, "Internet Access (MP+)", 10, 178, 230, 10, kAutoCheck},
    {kStaticId, ControlKind::Static,
        "Select this option to provide dynamic bandwidth access to the Internet via an Internet "
        "Service Provider (ISP).",
        22, 190, 221, 18},
    {ControlId::kPrevious, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kGroup | kTabStop},
    {ControlId::kNext, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kTabStop},
    {ControlId::kCancel, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// Phone ports page.
constexpr ControlTemplate kPhonePortsPage[] = {
    {ControlId::kTitle, ControlKind::Static, "Configure Phone Ports", 7, 7, 236, 11},
    {kStaticId, ControlKind::Static, "Please select which phone ports (POTS) should be enabled.", 7, 30, 236, 18},
    {ControlId::kPort1Enable, ControlKind::CheckBox, "Enable Phone Port 1", 30, 70, 150, 10, kAutoCheck | kGroup | kTabStop},
    {ControlId::kPort2Enable, ControlKind::CheckBox, "Enable Phone Port 2", 30, 100, 150, 10, kAutoCheck | kTabStop},
    {ControlId::kPrevious, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kGroup | kTabStop},
    {ControlId::kNext, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kTabStop},
    {ControlId::kCancel, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// Save page.
constexpr ControlTemplate kSaveNvramPage[] = {
    {ControlId::kTitle, ControlKind::Static, "Saving Configuration.", 7, 7, 236, 11},
    {kStaticId, ControlKind::Static,
        "Click Next to save the current configuration to non-volatile memory with the Corvane.", 7, 40, 236, 18},
    {kStaticId, ControlKind::Static,
        "If you select Cancel, the current configuration will not be permanently saved.", 7, 70, 236, 18},
    {ControlId::kPrevious, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kGroup | kTabStop},
    {ControlId::kNext, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kTabStop},
    {ControlId::kCancel, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// Test parameters page: the number and the two optional dial prefixes.
constexpr ControlTemplate kTestParamsPage[] = {
    {ControlId::kTitle, ControlKind::Static, "Select Test Parameters", 7, 7, 236, 11},
    {kStaticId, ControlKind::Static,
        "You may change the phone number to be dialed during the test. Also, you may enable a "
        "prefix to reach an outside line and/or to disable call waiting.",
        7, 24, 236, 26},
    {kStaticId, ControlKind::Static, "Phone Number", 15, 62, 50, 8},
    {ControlId::kTestNumber, ControlKind::Edit, "", 70, 60, 120, 12, kNumeric | kBorder | kGroup | kTabStop},
    {ControlId::kUseOutsideLinePrefix, ControlKind::CheckBox, "Use the following prefix to reach an outside line.", 15, 90, 225, 10,
        kAutoCheck | kGroup | kTabStop},
    {ControlId::kOutsideLinePrefix, ControlKind::Edit, "", 30, 104, 60, 12, kBorder | kTabStop},
    {ControlId::kUseCallWaitingPrefix, ControlKind::CheckBox, "Use the following prefix to disable call waiting.", 15, 130, 225, 10,
        kAutoCheck | kGroup | kTabStop},
    {ControlId::kCallWaitingPrefix, ControlKind::Edit, "", 30, 144, 60, 12, kBorder | kTabStop},
    {kStaticId, ControlKind::Static, "Click Next to begin dialing the test call.", 7, 190, 236, 8},
    {ControlId::kPrevious, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kGroup | kTabStop},
    {ControlId::kNext, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kTabStop},
    {ControlId::kCancel, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// Test call page: as many calls as the user likes.
constexpr ControlTemplate kTestCallPage[] = {
    {ControlId::kTitle, ControlKind::Static, "Making ISDN Test Call.", 7, 7, 236, 11},
    {kStaticId, ControlKind::Static,
        "Click Make Call to begin dialing the test call. If desired, additional test calls may be made.",
        7, 40, 236, 18},
    {ControlId::kMakeCall, ControlKind::PushButton, "Make Call", 95, 100, 60, 14, kGroup | kTabStop},
    {ControlId::kPrevious, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kGroup | kTabStop},
    {ControlId::kNext, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kTabStop},
    {ControlId::kCancel, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// Columns are id, caption, position, size, style, font, font size and controls. Row order does not
// matter while ids are unique; with a duplicate, Find returns the earlier row. A new page needs
// its control array above this table and a row in it, or Find returns null for its id. The phone
// numbers and review pages start with Next disabled, so it has to be enabled before the user can
// go on; the other five start with it enabled. Only the phone numbers page gives its number boxes
// the final value 10, matching the ten digits its text demands; the review page's boxes have none.
constexpr DialogTemplate kTemplates[] = {
    {TemplateId::kPhoneNumbersPage, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kPhoneNumbersPage},
    {TemplateId::kIsdnReviewPage, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kIsdnReviewPage},
    {TemplateId::kOperatingModePage, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kOperatingModePage},
    {TemplateId::kPhonePortsPage, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kPhonePortsPage},
    {TemplateId::kTestParamsPage, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kTestParamsPage},
    {TemplateId::kTestCallPage, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kTestCallPage},
    {TemplateId::kSaveNvramPage, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kSaveNvramPage},
};
}

// The returned view stays valid for the whole run, because kTemplates and the control arrays it
// refers to have static storage; the caller frees nothing and cannot alter a row through it.
// DialogTemplates.cpp lists this function in kTemplateGroups, and without that entry Find would
// miss all seven pages. The table itself sits in the unnamed namespace, so the registration pages
// can use the names kTemplates, kPageStyle and kPageFont for their own constants without a clash
// at link time.
std::span<const DialogTemplate> ConfigPageTemplates()
{
    // The span takes its length from the array, so a row added to kTemplates is found with no
    // count to update: seven rows now give a span of seven.
    return kTemplates;
}
