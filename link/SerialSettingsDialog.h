#pragma once

#include "platform/window/ErrorReporter.h"
#include "platform/window/Dialog.h"
#include "platform/serial/SerialDevice.h"
#include "resources/ResourceIds.h"

#include <memory>
#include <string>
#include <vector>

// "Serial Port Settings": lets the user choose the port, the line speed and the flow control
// when the search found no router. Works on the search's copies of the link's settings: the
// choice is written back on Connect.
class SerialSettingsDialog : public Dialog {
public:
    static constexpr int kTemplateId = TemplateId::kSerialSettings;

    SerialSettingsDialog(std::string* portName, int* hardwareFlowControl, int* lineSpeed,
        const std::vector<std::string>* portList, Window* parent);
    ~SerialSettingsDialog() override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnConnectorChanged();
    void OnDestroy();
    // Adds a connector entry at its place in case-insensitive order; returns its index.
    int AddConnector(const std::string& name);

    ErrorReporter reporter;
    int* hardwareFlowControl; // not owned: the search's
    int* lineSpeed;           // not owned: the search's
    ButtonControl* hardwareButton = nullptr;
    ButtonControl* xonXoffButton = nullptr;
    ComboBoxControl* baudList = nullptr;
    ComboBoxControl* connectorList = nullptr;
    Control* flowControlGroup = nullptr;
    std::string* portName;                   // not owned: the search's
    const std::vector<std::string>* portList; // not owned: the search's
    Window* parent;                          // not owned
    // The capabilities of each connector entry (its item data points here).
    std::vector<std::unique_ptr<PortCapabilities>> entryCapabilities;
};
