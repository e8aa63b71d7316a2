/*
 * Lays out nine popups as constant tables: three waits, three small completion boxes and three
 * large ones. Each of three constexpr functions holds one layout and takes the texts that differ,
 * so moving a control there moves it in all three popups built from it. kPopupTemplates then joins
 * each resulting array to its id, caption, size and style.
 */
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

#include <array>

namespace {
using namespace ControlFlag;
using namespace DialogStyle;

// kVisible and kCentered set the waits apart from the completion boxes, whose style asks neither
// to be shown nor to be centred.
constexpr uint32_t kWaitStyle = kPopup | kVisible | kCaption | kSysMenu | kCentered | kModalFrame;
constexpr uint32_t kCompletionStyle = kPopup | kCaption | kSysMenu | kModalFrame;

constexpr const char kCableText[] =
    "Please insure that the blue ended ISDN cable connects the Corvane to the ISDN wall jack.";
// Fits the two line waits, where Cancel leads on to manual set-up. The reboot wait passes its own
// third paragraph, as Cancel means something else there.
constexpr const char kManualText[] =
    "If the cable cannot be attached at this time or if the ISDN line is not currently functioning "
    "properly, you can select Cancel to proceed with configuring the Corvane manually.";
// The original system's text: CompletionDialog puts this system's set-up program in its place.
constexpr const char kAddModemText[] =
    "Select Add Modem to launch Windows setup to add the Corvane as a modem. The Corvane Setup "
    "Wizard will automatically exit.";
constexpr const char kReturnToMainText[] =
    "If you select OK you will be returned to the main selection window.";
constexpr const char kReturnToToolsText[] = "You will now be returned to the tools selection window.";

// The waiting popups: three paragraphs, the "Time Waiting" clock and Cancel. Cancel is no
// default button, so Enter does not end the wait.
constexpr auto WaitControls(const char* first, const char* second,
                                                      const char* third)
{
    // Laid out for a width of 283: the paragraphs and Cancel both end at 276 (7 + 269 and 226 +
    // 50), leaving a margin of 7. At the 8 units a line of the clock row, a box of 32 holds four
    // lines and one of 20 just two, so the second text must be short. The clock has an id of its
    // own so that code can address it; "00:00" is its starting text.
    return std::to_array<ControlTemplate>({
        {kStaticId, ControlKind::Static, first, 7, 7, 269, 32},
        {kStaticId, ControlKind::Static, second, 7, 43, 269, 20},
        {kStaticId, ControlKind::Static, third, 7, 67, 269, 32},
        {kStaticId, ControlKind::Static, "Time Waiting", 7, 111, 45, 8, kRight},
        {ControlId::kWaitClock, ControlKind::Static, "00:00", 57, 111, 31, 8},
        {ControlId::kCancel, ControlKind::PushButton, "Cancel", 226, 108, 50, 14, kTabStop},
    });
}

constexpr auto kWaitLine = WaitControls(
    "Waiting for the ISDN line to come up. Normally this takes less than 30 seconds to complete. "
    "The line must be available for the configuration to proceed automatically.",
    kCableText, kManualText);

constexpr auto kConfiguringLine = WaitControls(
    "Automatically configuring the ISDN line. Normally this takes less than 1 minute to complete. "
    "The line must be available for the configuration to proceed automatically.",
    kCableText, kManualText);

constexpr auto kWaitReboot = WaitControls(
    "After downloading new firmware, the Corvane needs to reboot and internally verify the "
    "firmware validity.",
    "Normally this takes about 1 minute. Please be patient.",
    "If you decide to cancel, most other functions of the Corvane Setup Wizard will not function "
    "correctly until the reboot has finished.");

// The small completion boxes (186 x 95): two paragraphs and OK centred at the bottom.
constexpr auto SmallCompletionControls(const char* first)
{
    // OK runs from 68 to 118, which leaves 68 on the right of a 186 wide box too; a new width
    // needs a new x here.
    return std::to_array<ControlTemplate>({
        {kStaticId, ControlKind::Static, first, 7, 7, 172, 28},
        {kStaticId, ControlKind::Static, kReturnToToolsText, 7, 41, 172, 20},
        {ControlId::kOk, ControlKind::PushButton, "OK", 68, 74, 50, 14, kDefault | kTabStop},
    });
}

constexpr auto kDownloadCompleted = SmallCompletionControls(
    "The downloading of new firmware into the Corvane is complete.");
constexpr auto kTestCompleted = SmallCompletionControls(
    "The testing of the ISDN setup on the Corvane is complete.");
constexpr auto kRegistrationCompleted = SmallCompletionControls(
    "The registration process for the Corvane is complete.");

// The large completion boxes (243 x 124): three paragraphs, Add Modem and OK.
constexpr auto ModemCompletionControls(const char* first)
{
    // The two buttons are centred as a pair: 62 units before Add Modem, and 243 - (131 + 50) = 62
    // after OK. OK is the default, so Enter does not launch the modem set-up. The second paragraph
    // has its own id because its text is replaced, and the new text has to fit 28 units, three
    // lines.
    return std::to_array<ControlTemplate>({
        {kStaticId, ControlKind::Static, first, 7, 7, 229, 20},
        {ControlId::kAddModemText, ControlKind::Static, kAddModemText, 7, 33, 229, 28},
        {kStaticId, ControlKind::Static, kReturnToMainText, 7, 67, 229, 20},
        {ControlId::kAddModem, ControlKind::PushButton, "Add Modem", 62, 103, 50, 14, kTabStop},
        {ControlId::kOk, ControlKind::PushButton, "OK", 131, 103, 50, 14, kDefault | kTabStop},
    });
}

constexpr auto kAutomaticCompleted = ModemCompletionControls(
    "The automatic configuration process for the Corvane is complete.");
constexpr auto kManualCompleted = ModemCompletionControls(
    "The manual configuration process for the Corvane is complete.");
constexpr auto kViewCompleted = ModemCompletionControls(
    "The viewing of the configuration parameters for the Corvane is complete.");

// The sizes must agree with the function that made the controls. In a 186 x 95 box, for example,
// the buttons of ModemCompletionControls, at y 103, would lie below the bottom edge.
constexpr DialogTemplate kPopupTemplates[] = {
    {TemplateId::kWaitingForLine, "Waiting for ISDN Line", 0, 0, 283, 134, kWaitStyle, "MS Sans Serif", 8, kWaitLine},
    {TemplateId::kConfiguringLine, "Configuring ISDN Line", 0, 0, 283, 134, kWaitStyle, "MS Sans Serif", 8, kConfiguringLine},
    {TemplateId::kWaitingForReboot, "Waiting for Reboot", 0, 0, 283, 134, kWaitStyle, "MS Sans Serif", 8, kWaitReboot},
    {TemplateId::kDownloadCompleted, "Download Completed", 0, 0, 186, 95, kCompletionStyle, "MS Sans Serif", 8,
     kDownloadCompleted},
    {TemplateId::kTestCompleted, "Test Completed", 0, 0, 186, 95, kCompletionStyle, "MS Sans Serif", 8, kTestCompleted},
    {TemplateId::kRegistrationCompleted, "Registration Completed", 0, 0, 186, 95, kCompletionStyle, "MS Sans Serif", 8,
     kRegistrationCompleted},
    {TemplateId::kAutomaticCompleted, "Automatic Configuration Completed", 0, 0, 243, 124, kCompletionStyle, "MS Sans Serif", 8,
     kAutomaticCompleted},
    {TemplateId::kManualCompleted, "Manual Configuration Completed", 0, 0, 243, 124, kCompletionStyle, "MS Sans Serif", 8,
     kManualCompleted},
    {TemplateId::kViewCompleted, "View Configuration Completed", 0, 0, 243, 124, kCompletionStyle, "MS Sans Serif", 8,
     kViewCompleted},
};
}

std::span<const DialogTemplate> PopupTemplates()
{
    return kPopupTemplates;
}
