/*
 * Offers the serial ports that open and report their capabilities while the dialog starts, and for
 * the selected one just the speeds and flow control those capabilities allow. Each connector
 * entry's item data is a raw pointer into entryCapabilities, read back at each change of
 * selection, so both are cleared together when the window goes. The caller's port name, speed and
 * flow control are written through the stored pointers in OnOK.
 */
#include "link/SerialSettingsDialog.h"

#include "link/BaudRateTable.h"
#include "link/SerialPort.h"
#include "resources/DialogTemplates.h"
#include "resources/ProductTexts.h"

#include <algorithm>
#include <strings.h>

namespace {
constexpr int kConnectorList = ControlId::kConnector;
constexpr int kBaudList = ControlId::kBaudRate;
constexpr int kHardwareButton = ControlId::kHardwareFlow;
constexpr int kXonXoffButton = ControlId::kXonXoffFlow;
constexpr int kFlowControlGroup = ControlId::kFlowControlGroup;
// Rows up to this one are preselected; 128K only when nothing slower is offered.
constexpr int kLastPreselectedRow = 8;
}

// The pointers are stored as given, so what they point to must outlive the dialog.
SerialSettingsDialog::SerialSettingsDialog(std::string* portName, int* hardwareFlowControl, int* lineSpeed,
    const std::vector<std::string>* portList, Window* parent)
    : Dialog(DialogTemplates::Find(kTemplateId), parent), hardwareFlowControl(hardwareFlowControl), lineSpeed(lineSpeed),
      portName(portName), portList(portList), parent(parent)
{
    MapSelectionChanged(kConnectorList, [this](int) { OnConnectorChanged(); });
    MapDestroy([this] { OnDestroy(); });
}

SerialSettingsDialog::~SerialSettingsDialog() = default;

// Stops at the first entry that sorts after the name, so an equal name goes behind the one already
// there. The order is by character, not by number: "ttyS10" lands between "ttyS1" and "ttyS2".
int SerialSettingsDialog::AddConnector(const std::string& name)
{
    int index = 0;
    while (index < connectorList->GetCount()
        && strcasecmp(connectorList->GetLBText(index).c_str(), name.c_str()) <= 0)
        ++index;
    return connectorList->InsertString(index, name);
}

bool SerialSettingsDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    hardwareButton = GetButton(kHardwareButton);
    xonXoffButton = GetButton(kXonXoffButton);
    baudList = GetComboBox(kBaudList);
    connectorList = GetComboBox(kConnectorList);
    flowControlGroup = GetControl(kFlowControlGroup);

    // Only ports that can be opened now are offered: absent ones and those held by another
    // program are left out.
    SerialPort probe;
    for (const std::string& name : *portList) {
        if (!probe.Open(name, 0, 0))
            continue;
        auto capabilities = std::make_unique<PortCapabilities>();
        if (probe.GetProperties(*capabilities)) {
            int index = AddConnector(name);
            if (index >= 0) {
                // The entry points at the heap object, which stays put when the unique_ptr moves
                // into the vector or the vector grows. If the insert failed, the object is freed
                // at the end of this pass.
                connectorList->SetItemData(index, reinterpret_cast<intptr_t>(capabilities.get()));
                entryCapabilities.push_back(std::move(capabilities));
            }
        }
        // Open is exclusive, so each port is released before the next one is tried, even when it
        // gave no capabilities.
        probe.Close();
    }

    if (connectorList->GetCount() == 0) {
        reporter.Format("%s", ProductTexts::kNoUsablePort);
        reporter.ShowLastError(parent);
        EndDialog(kIdCancel);
        return true;
    }
    if (connectorList->SelectString(-1, *portName) == ComboBoxControl::kError)
        connectorList->SetCurSel(0);
    // Called directly so that the speeds and buttons fit the preselected port from the start.
    OnConnectorChanged();
    return true;
}

void SerialSettingsDialog::OnConnectorChanged()
{
    int selected = connectorList->GetCurSel();
    if (selected < 0)
        return;
    const auto* capabilities = reinterpret_cast<const PortCapabilities*>(connectorList->GetItemData(selected));

    // Without settable flow control the buttons keep whatever the previous port left checked.
    if (capabilities->settableParams & PortCapability::kSettableHandshaking) {
        // RTS/CTS is preselected when the port has it, even if it also offers XON/XOFF.
        bool rtsCts = capabilities->providedCapabilities & PortCapability::kRtsCts;
        flowControlGroup->EnableWindow(true);
        hardwareButton->EnableWindow(rtsCts);
        xonXoffButton->EnableWindow(capabilities->providedCapabilities & PortCapability::kXonXoff);
        CheckRadioButton(kHardwareButton, kXonXoffButton, rtsCts ? kHardwareButton : kXonXoffButton);
    } else {
        flowControlGroup->EnableWindow(false);
        hardwareButton->EnableWindow(false);
        xonXoffButton->EnableWindow(false);
    }

    baudList->ResetContent();
    // Holds a list index, not a table row, since skipped rows take no place: a port that runs rows
    // 2 to 9 has row 8 at index 6.
    int preselected = -1;
    for (int row = 0; row < BaudRateTable::count; ++row) {
        const BaudRateEntry& entry = BaudRateTable::entries[row];
        if (!BaudRateTable::PortRuns(*capabilities, entry))
            continue;
        int index = baudList->AddString(entry.label);
        if (row <= kLastPreselectedRow)
            preselected = index;
    }
    // A port that runs only rows above 8 leaves this at -1 and gets its first entry.
    if (baudList->GetCount() > 0)
        baudList->SetCurSel(preselected >= 0 ? preselected : 0);
    baudList->EnableWindow(capabilities->settableParams & PortCapability::kSettableBaud);
}

void SerialSettingsDialog::OnOK()
{
    int connector = connectorList->GetCurSel();
    *portName = connector >= 0 ? connectorList->GetLBText(connector) : "";
    *hardwareFlowControl = hardwareButton->GetCheck() == 1 ? 1 : 0;
    int baud = baudList->GetCurSel();
    // Without a selected speed, or with a label the table doesn't know, the caller's speed stays
    // unchanged.
    if (baud >= 0) {
        if (const BaudRateEntry* entry = BaudRateTable::FindLabel(baudList->GetLBText(baud)))
            *lineSpeed = static_cast<int>(entry->rate);
    }
    Dialog::OnOK();
}

void SerialSettingsDialog::OnDestroy()
{
    // The list pointer is still null if the window goes before OnInitDialog has fetched it.
    if (connectorList) {
        for (int index = 0; index < connectorList->GetCount(); ++index)
            connectorList->SetItemData(index, 0);
    }
    entryCapabilities.clear();
}
