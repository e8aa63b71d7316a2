/*
 * Describes the serial port dialog: a sorted list of connectors, a list of baud rates and two flow
 * control radio buttons. kGroup on Hardware opens that pair and kGroup on Connect closes it, so
 * checking one clears the other.
 */
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

namespace {
using namespace ControlFlag;
using namespace DialogStyle;

// 132: the serial settings dialog shown when the search finds no router.
constexpr ControlTemplate kSerialSettingsControls[] = {
    {kStaticId, ControlKind::Static, "Connector:", 7, 7, 36, 8},
    {ControlId::kConnector, ControlKind::ComboBox, "", 7, 18, 60, 45, kSorted | kGroup | kTabStop},
    {kStaticId, ControlKind::Static, "Baud Rate:", 7, 37, 37, 8},
    {ControlId::kBaudRate, ControlKind::ComboBox, "", 7, 48, 60, 45, kGroup | kTabStop},
    {ControlId::kFlowControlGroup, ControlKind::GroupBox, "Flow Control", 85, 7, 70, 55},
    {ControlId::kHardwareFlow, ControlKind::RadioButton, "Hardware", 97, 22, 47, 10, kAutoCheck | kGroup | kTabStop},
    {ControlId::kXonXoffFlow, ControlKind::RadioButton, "Xon/Xoff", 97, 40, 45, 10, kAutoCheck},
    {ControlId::kOk, ControlKind::PushButton, "Connect", 173, 7, 50, 14, kDefault | kGroup | kTabStop},
    {ControlId::kCancel, ControlKind::PushButton, "Cancel", 173, 24, 50, 14, kTabStop},
};

// The height of 45 given to each combo box above counts its dropped list too, so it may overlap
// the rows below it.
constexpr DialogTemplate kSerialSettingsTemplates[] = {
    {TemplateId::kSerialSettings, "Serial Port Settings", 0, 0, 230, 73, kPopup | kCaption | kSysMenu | kModalFrame,
     "MS Sans Serif", 8, kSerialSettingsControls},
};
}

std::span<const DialogTemplate> SerialSettingsTemplates()
{
    // The table has static storage, so the span stays valid.
    return kSerialSettingsTemplates;
}
