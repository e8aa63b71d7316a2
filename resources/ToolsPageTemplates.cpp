/*
 * Describes the tools menu and the firmware download page as constant control tables, handed out
 * together by ToolsPageTemplates. The tools page holds one group of five radio buttons: kGroup on
 * the first opens it and kGroup on Previous closes it, so checking one tool clears the others. On
 * the firmware page the step labels, Done and Finish start disabled and stay grey until code
 * enables them, while Previous and Cancel can be used from the start.
 */
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

namespace {
using namespace ControlFlag;

// The same style as in SetupPageTemplates.cpp, held here as a separate constant; change both
// together to keep the pages alike.
constexpr uint32_t kPageStyle = DialogStyle::kChild | DialogStyle::kVisible;
// The explanations are fitted to this face at size 8, where a line of text takes 8 units: a height
// of 17 has room for two lines and one of 26 for three. A longer text needs a taller control, and
// the rows below it must move down.
constexpr const char* kPageFont = "MS Sans Serif";

// Tools page: five tools, each with its explanation.
constexpr ControlTemplate kToolsPage[] = {
    {ControlId::kTitle, ControlKind::Static, "Please select one of the following tools.", 7, 7, 236, 21},
    {ControlId::kTestTool, ControlKind::RadioButton, "Test the Corvane", 10, 30, 230, 10, kAutoCheck | kGroup | kTabStop},
    {kStaticId, ControlKind::Static,
        "Select this tool to verify the accuracy of the ISDN parameters by placing a test call.",
        22, 41, 221, 17},
    {ControlId::kRegisterTool, ControlKind::RadioButton, "Register the Corvane", 10, 65, 230, 10, kAutoCheck},
    {kStaticId, ControlKind::Static,
        "Select this tool to register your purchase of the Corvane. In addition to some data about "
        "yourself, you will also be asked for data about your company and your Corvane supplier.",
        22, 76, 221, 26},
    {ControlId::kFirmwareTool, ControlKind::RadioButton, "Download New Firmware", 10, 109, 230, 10, kAutoCheck},
    {kStaticId, ControlKind::Static,
        "Select this tool to update the firmware in the Corvane. You will be prompted to select the "
        "file containing the firmware.",
        22, 120, 221, 17},
    {ControlId::kSaveTool, ControlKind::RadioButton, "Save Configuration to a File", 10, 144, 230, 10, kAutoCheck},
    {kStaticId, ControlKind::Static,
        "Select this tool to save the configuration parameters of the Corvane to a file. You will be "
        "prompted to select the name of the file to receive the data.",
        22, 155, 221, 26},
    {ControlId::kRestoreTool, ControlKind::RadioButton, "Restore Configuration from a File", 10, 188, 230, 10, kAutoCheck},
    {kStaticId, ControlKind::Static,
        "Select this tool to restore the configuration parameters of the Corvane from a file. You "
        "will be prompted to select the name of the file containing the previously saved "
        "configuration data.",
        22, 199, 221, 26},
    {ControlId::kPrevious, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kTabStop | kGroup},
    {ControlId::kNext, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kTabStop},
    {ControlId::kCancel, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// Firmware download page: the step labels are created disabled and lit one after another; the
// progress bar is made inside 1104.
constexpr ControlTemplate kFirmwarePage[] = {
    {ControlId::kTitle, ControlKind::Static, "Download New Corvane Firmware", 7, 7, 236, 21},
    {ControlId::kFirmwareStep1Number, ControlKind::Static, "1.", 16, 55, 12, 8, kDisabled},
    {ControlId::kFirmwareStep1Text, ControlKind::Static, "Accessing new firmware file.", 30, 55, 200, 8, kDisabled},
    {ControlId::kFirmwareStep2Number, ControlKind::Static, "2.", 16, 90, 12, 8, kDisabled},
    {ControlId::kFirmwareStep2Text, ControlKind::Static, "Verifying new firmware integrity.", 30, 90, 200, 8, kDisabled},
    {ControlId::kFirmwareStep3Number, ControlKind::Static, "3.", 16, 125, 12, 8, kDisabled},
    {ControlId::kFirmwareStep3Text, ControlKind::Static, "Downloading new firmware.", 30, 125, 200, 8, kDisabled},
    {ControlId::kFirmwareProgress, ControlKind::Static, "", 16, 137, 210, 12},
    {ControlId::kFirmwareStep4Number, ControlKind::Static, "4.", 16, 160, 12, 8, kDisabled},
    {ControlId::kFirmwareStep4Text, ControlKind::Static, "Waiting for Corvane to reboot.", 30, 160, 200, 8, kDisabled},
    {ControlId::kFirmwareDone, ControlKind::Static, "Done", 30, 195, 200, 8, kDisabled},
    {ControlId::kPrevious, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kTabStop},
    {ControlId::kOk, ControlKind::PushButton, "Finish", 122, 234, 50, 14, kDefault | kDisabled | kTabStop},
    {ControlId::kCancel, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// Place and size equal those of the setup pages, so these pages fit the same spot in the parent.
// On the firmware page the steps stand 35 units apart, at 55, 90, 125 and 160, and the progress
// placeholder fills 137 to 149, directly under step 3, the download it belongs to.
constexpr DialogTemplate kToolsPageTemplates[] = {
    {TemplateId::kToolsPage, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kToolsPage},
    {TemplateId::kFirmwarePage, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kFirmwarePage},
};
} // namespace

std::span<const DialogTemplate> ToolsPageTemplates()
{
    // The span refers to static storage and needs no release.
    return kToolsPageTemplates;
}
