#pragma once

#include "link/LinkOptions.h"
#include "link/RouterLink.h"
#include "platform/window/ComboBoxControl.h"
#include "platform/headless/HeadlessDesktop.h"
#include "platform/headless/ScriptedUser.h"

#include <string>
#include <vector>

// The whole port search run on a headless desktop; the link lives on the program's thread and
// what it ended with is kept here.
struct SearchRun {
    explicit SearchRun(HeadlessDesktop::Time time) : desktop(time) {}

    void Start(std::vector<std::string> ports)
    {
        const LinkOptions linkOptions{{std::move(ports), false}};
        desktop.Start([this, linkOptions] {
            RouterLink link(nullptr, linkOptions);
            found = link.FindRouter();
            portName = link.PortName();
            lineSpeed = link.LineSpeed();
            hardwareFlowControl = link.HardwareFlowControl();
        });
    }

    // The entries of a drop-down list of the active window.
    std::vector<std::string> Items(int listId)
    {
        std::vector<std::string> items;
        user.Inspect([&] {
            auto* list = dynamic_cast<ComboBoxControl*>(user.Find(listId));
            for (int i = 0; list && i < list->GetCount(); ++i)
                items.push_back(list->GetLBText(i));
        });
        return items;
    }

    HeadlessDesktop desktop;
    ScriptedUser user{desktop};
    int found = -1;
    std::string portName;
    int lineSpeed = 0;
    int hardwareFlowControl = -1;
};
