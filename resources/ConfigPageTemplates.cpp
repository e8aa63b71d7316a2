#include "resources/DialogTemplates.h"

namespace {
using namespace ControlFlag;

constexpr uint32_t kPageStyle = DialogStyle::kChild | DialogStyle::kVisible;
constexpr const char* kPageFont = "MS Sans Serif";

// Phone numbers page: one ten-digit number and an Enable box per B channel.
constexpr ControlTemplate kPhoneNumbersPage[] = {
    {1037, ControlKind::Static, "Configure ISDN Phone Numbers", 7, 7, 236, 11},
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
    {1077, ControlKind::Static, "Phone Number", 15, 125, 50, 8},
    {1068, ControlKind::Edit, "", 70, 123, 100, 12, kNumeric | kBorder | kGroup | kTabStop, 0, 10},
    {1066, ControlKind::CheckBox, "Enable", 185, 124, 50, 10, kAutoCheck | kTabStop},
    {kStaticId, ControlKind::GroupBox, "ISDN B Channel 2", 7, 158, 236, 40},
    {1078, ControlKind::Static, "Phone Number", 15, 175, 50, 8},
    {1069, ControlKind::Edit, "", 70, 173, 100, 12, kNumeric | kBorder | kGroup | kTabStop, 0, 10},
    {1067, ControlKind::CheckBox, "Enable", 185, 174, 50, 10, kAutoCheck | kTabStop},
    {1041, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kGroup | kTabStop},
    {1040, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kDisabled | kTabStop},
    {2, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// ISDN review page: the switch type and, per B channel, number, Enable box and SPID.
constexpr ControlTemplate kIsdnReviewPage[] = {
    {1037, ControlKind::Static, "ISDN Configuration Review", 7, 7, 236, 11},
    {kStaticId, ControlKind::Static,
        "Please review the configuration data and make any necessary changes. When done, click OK "
        "to return the options dialog.",
        7, 22, 236, 18},
    {kStaticId, ControlKind::GroupBox, "Telephone Company Switch", 7, 44, 236, 30},
    {kStaticId, ControlKind::Static, "Type", 15, 58, 40, 8},
    {1070, ControlKind::ComboBox, "", 70, 56, 165, 60, kSorted | kGroup | kTabStop},
    {kStaticId, ControlKind::GroupBox, "ISDN B Channel 1", 7, 80, 236, 70},
    {1077, ControlKind::Static, "Phone Number", 15, 97, 50, 8},
    {1068, ControlKind::Edit, "", 70, 95, 100, 12, kNumeric | kBorder | kGroup | kTabStop},
    {1066, ControlKind::CheckBox, "Enable", 185, 96, 50, 10, kAutoCheck | kTabStop},
    {1075, ControlKind::Static, "SPID", 15, 120, 50, 8},
    {1071, ControlKind::Edit, "", 70, 118, 100, 12, kNumeric | kBorder | kTabStop},
    {kStaticId, ControlKind::GroupBox, "ISDN B Channel 2", 7, 156, 236, 70},
    {1078, ControlKind::Static, "Phone Number", 15, 173, 50, 8},
    {1069, ControlKind::Edit, "", 70, 171, 100, 12, kNumeric | kBorder | kGroup | kTabStop},
    {1067, ControlKind::CheckBox, "Enable", 185, 172, 50, 10, kAutoCheck | kTabStop},
    {1076, ControlKind::Static, "SPID", 15, 196, 50, 8},
    {1072, ControlKind::Edit, "", 70, 194, 100, 12, kNumeric | kBorder | kTabStop},
    {1041, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kGroup | kTabStop},
    {1040, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kDisabled | kTabStop},
    {2, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// Operating mode page: "Auto Select" is shown but nothing enables it.
constexpr ControlTemplate kOperatingModePage[] = {
    {1037, ControlKind::Static, "Select Operating Mode", 7, 7, 236, 11},
    {1093, ControlKind::RadioButton, "Auto Select", 10, 26, 230, 10, kAutoCheck | kGroup | kTabStop | kDisabled},
    {kStaticId, ControlKind::Static,
        "Select this option to automatically determine the mode in which to operate based on what "
        "software is used to access the Corvane.",
        22, 38, 221, 18, kDisabled},
    {1090, ControlKind::RadioButton, "Point To Point (V.120)", 10, 64, 230, 10, kAutoCheck},
    {kStaticId, ControlKind::Static,
        "Select this option to provide connectivity between your computer and another.", 22, 76, 221, 18},
    {1091, ControlKind::RadioButton, "Internet Access (PPP)", 10, 102, 230, 10, kAutoCheck},
    {kStaticId, ControlKind::Static,
        "Select this option to provide standard bandwidth access to the Internet via an Internet "
        "Service Provider (ISP).",
        22, 114, 221, 18},
    {1096, ControlKind::RadioButton, "Internet Access (MP)", 10, 140, 230, 10, kAutoCheck},
    {kStaticId, ControlKind::Static,
        "Select this option to provide maximum bandwidth access to the Internet via an Internet "
        "Service Provider (ISP).",
        22, 152, 221, 18},
    {1098, ControlKind::RadioButton, "Internet Access (MP+)", 10, 178, 230, 10, kAutoCheck},
    {kStaticId, ControlKind::Static,
        "Select this option to provide dynamic bandwidth access to the Internet via an Internet "
        "Service Provider (ISP).",
        22, 190, 221, 18},
    {1041, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kGroup | kTabStop},
    {1040, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kTabStop},
    {2, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// Phone ports page.
constexpr ControlTemplate kPhonePortsPage[] = {
    {1037, ControlKind::Static, "Configure Phone Ports", 7, 7, 236, 11},
    {kStaticId, ControlKind::Static, "Please select which phone ports (POTS) should be enabled.", 7, 30, 236, 18},
    {1092, ControlKind::CheckBox, "Enable Phone Port 1", 30, 70, 150, 10, kAutoCheck | kGroup | kTabStop},
    {1094, ControlKind::CheckBox, "Enable Phone Port 2", 30, 100, 150, 10, kAutoCheck | kTabStop},
    {1041, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kGroup | kTabStop},
    {1040, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kTabStop},
    {2, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// Save page.
constexpr ControlTemplate kSaveNvramPage[] = {
    {1037, ControlKind::Static, "Saving Configuration.", 7, 7, 236, 11},
    {kStaticId, ControlKind::Static,
        "Click Next to save the current configuration to non-volatile memory with the Corvane.", 7, 40, 236, 18},
    {kStaticId, ControlKind::Static,
        "If you select Cancel, the current configuration will not be permanently saved.", 7, 70, 236, 18},
    {1041, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kGroup | kTabStop},
    {1040, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kTabStop},
    {2, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// Test parameters page: the number and the two optional dial prefixes.
constexpr ControlTemplate kTestParamsPage[] = {
    {1037, ControlKind::Static, "Select Test Parameters", 7, 7, 236, 11},
    {kStaticId, ControlKind::Static,
        "You may change the phone number to be dialed during the test. Also, you may enable a "
        "prefix to reach an outside line and/or to disable call waiting.",
        7, 24, 236, 26},
    {kStaticId, ControlKind::Static, "Phone Number", 15, 62, 50, 8},
    {1103, ControlKind::Edit, "", 70, 60, 120, 12, kNumeric | kBorder | kGroup | kTabStop},
    {1099, ControlKind::CheckBox, "Use the following prefix to reach an outside line.", 15, 90, 225, 10,
        kAutoCheck | kGroup | kTabStop},
    {1100, ControlKind::Edit, "", 30, 104, 60, 12, kBorder | kTabStop},
    {1101, ControlKind::CheckBox, "Use the following prefix to disable call waiting.", 15, 130, 225, 10,
        kAutoCheck | kGroup | kTabStop},
    {1102, ControlKind::Edit, "", 30, 144, 60, 12, kBorder | kTabStop},
    {kStaticId, ControlKind::Static, "Click Next to begin dialing the test call.", 7, 190, 236, 8},
    {1041, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kGroup | kTabStop},
    {1040, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kTabStop},
    {2, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// Test call page: as many calls as the user likes.
constexpr ControlTemplate kTestCallPage[] = {
    {1037, ControlKind::Static, "Making ISDN Test Call.", 7, 7, 236, 11},
    {kStaticId, ControlKind::Static,
        "Click Make Call to begin dialing the test call. If desired, additional test calls may be made.",
        7, 40, 236, 18},
    {1110, ControlKind::PushButton, "Make Call", 95, 100, 60, 14, kGroup | kTabStop},
    {1041, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kGroup | kTabStop},
    {1040, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kTabStop},
    {2, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

constexpr DialogTemplate kTemplates[] = {
    {143, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kPhoneNumbersPage},
    {145, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kIsdnReviewPage},
    {192, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kOperatingModePage},
    {193, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kPhonePortsPage},
    {194, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kTestParamsPage},
    {199, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kTestCallPage},
    {200, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kSaveNvramPage},
};
}

std::span<const DialogTemplate> ConfigPageTemplates()
{
    return kTemplates;
}
