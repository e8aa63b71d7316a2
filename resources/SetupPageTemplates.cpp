#include "resources/DialogTemplates.h"

namespace {
using namespace ControlFlag;

constexpr uint32_t kPageStyle = DialogStyle::kChild | DialogStyle::kVisible;
constexpr const char* kPageFont = "MS Sans Serif";

// Router search page: the step labels are created disabled and lit one after another.
constexpr ControlTemplate kSearchPage[] = {
    {1037, ControlKind::Static, "Corvane Search", 7, 7, 236, 21},
    {1042, ControlKind::Static, "1.", 16, 55, 12, 8, kDisabled},
    {1045, ControlKind::Static, "Opening a communication channel.", 30, 55, 200, 8, kDisabled},
    {1043, ControlKind::Static, "2.", 16, 90, 12, 8, kDisabled},
    {1046, ControlKind::Static, "Searching for Corvane.", 30, 90, 200, 8, kDisabled},
    {1044, ControlKind::Static, "3.", 16, 125, 12, 8, kDisabled},
    {1050, ControlKind::Static, "Verifying ISDN line operational status.", 30, 125, 200, 8, kDisabled},
    {1049, ControlKind::Static, "4.", 16, 160, 12, 8, kDisabled},
    {1047, ControlKind::Static, "Retrieving current configuration.", 30, 160, 200, 8, kDisabled},
    {1112, ControlKind::Static, "", 16, 172, 210, 12},
    {1048, ControlKind::Static, "Done", 30, 195, 200, 8, kDisabled},
    {1041, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kTabStop},
    {1040, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kDisabled | kTabStop},
    {1062, ControlKind::PushButton, "Exit", 193, 234, 50, 14, kTabStop},
};

// Options page: four choices, each with its explanation.
constexpr ControlTemplate kOptionsPage[] = {
    {1037, ControlKind::Static, "Please select one of the following options.", 7, 7, 236, 21},
    {1109, ControlKind::RadioButton, "Automatically Configure the Corvane", 10, 32, 230, 10,
        kAutoCheck | kGroup | kTabStop},
    {kStaticId, ControlKind::Static,
        "Select this option to allow the Corvane to automatically detect the telephone company "
        "switch type. In addition, this option will automatically determine the necessary SPID "
        "numbers.",
        22, 44, 221, 34},
    {1108, ControlKind::RadioButton, "Manually Configure the Corvane", 10, 80, 230, 10, kAutoCheck},
    {kStaticId, ControlKind::Static,
        "Select this option to manually select the telephone company switch type and the "
        "associated SPID numbers. This option should be used with certain ISDN switches that "
        "cannot be configured automatically.",
        22, 92, 221, 34},
    {1110, ControlKind::RadioButton, "View the Corvane Configuration", 10, 128, 230, 10, kAutoCheck},
    {kStaticId, ControlKind::Static,
        "Select this option to view all of the Corvane configuration parameters. Only parameters "
        "set by this program will be displayed.",
        22, 140, 221, 34},
    {1107, ControlKind::RadioButton, "Access the Corvane Tools Menu", 10, 176, 230, 10, kAutoCheck},
    {kStaticId, ControlKind::Static,
        "Select this option to display the Corvane tools menu. From this menu you will be able to "
        "test the ISDN line, register your Corvane, download new firmware, and save and restore "
        "the current configuration.",
        22, 188, 221, 40},
    {1041, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kTabStop | kGroup},
    {1040, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kTabStop},
    {1062, ControlKind::PushButton, "Exit", 193, 234, 50, 14, kTabStop},
};

// View configuration page: every value read-only.
constexpr ControlTemplate kViewConfigPage[] = {
    {1037, ControlKind::Static, "Corvane Configuration", 7, 7, 236, 11},
    {kStaticId, ControlKind::Static,
        "The values shown below are read-only. To change a value, select Manual Configure in the "
        "main options screen.",
        7, 20, 236, 18},
    {kStaticId, ControlKind::GroupBox, "Telephone Company Switch", 7, 40, 236, 26},
    {kStaticId, ControlKind::Static, "Type", 15, 52, 40, 8},
    {1070, ControlKind::Edit, "", 70, 50, 165, 12, kReadOnly | kBorder | kTabStop},
    {1066, ControlKind::GroupBox, "ISDN B Channel 1 - ", 7, 70, 236, 40},
    {1077, ControlKind::Static, "Phone Number", 15, 82, 50, 8},
    {1068, ControlKind::Edit, "", 70, 80, 165, 12, kReadOnly | kBorder | kTabStop},
    {kStaticId, ControlKind::Static, "SPID", 15, 96, 50, 8},
    {1071, ControlKind::Edit, "", 70, 94, 165, 12, kReadOnly | kBorder | kTabStop},
    {1067, ControlKind::GroupBox, "ISDN B Channel 2 - ", 7, 114, 236, 40},
    {1078, ControlKind::Static, "Phone Number", 15, 126, 50, 8},
    {1069, ControlKind::Edit, "", 70, 124, 165, 12, kReadOnly | kBorder | kTabStop},
    {kStaticId, ControlKind::Static, "SPID", 15, 140, 50, 8},
    {1072, ControlKind::Edit, "", 70, 138, 165, 12, kReadOnly | kBorder | kTabStop},
    {kStaticId, ControlKind::GroupBox, "Phone Ports (POTS)", 7, 158, 236, 40},
    {1079, ControlKind::Static, "Port 1", 15, 170, 50, 8},
    {1092, ControlKind::Edit, "", 70, 168, 165, 12, kReadOnly | kBorder | kTabStop},
    {1080, ControlKind::Static, "Port 2", 15, 184, 50, 8},
    {1094, ControlKind::Edit, "", 70, 182, 165, 12, kReadOnly | kBorder | kTabStop},
    {kStaticId, ControlKind::GroupBox, "Operating Mode", 7, 202, 236, 26},
    {1116, ControlKind::Edit, "", 15, 212, 220, 12, kReadOnly | kBorder | kTabStop},
    {1041, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kTabStop},
    {1, ControlKind::PushButton, "Finish", 122, 234, 50, 14, kDefault | kTabStop},
    {2, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

constexpr DialogTemplate kTemplates[] = {
    {133, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kSearchPage},
    {135, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kOptionsPage},
    {235, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kViewConfigPage},
};
}

std::span<const DialogTemplate> SetupPageTemplates()
{
    return kTemplates;
}
