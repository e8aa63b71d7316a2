#pragma once

#include "link/LinkOptions.h"
#include "model/RouterDevice.h"
#include "platform/os/Clock.h"
#include "sim/SimRouterProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Router devices connected to in-process simulated routers, on the virtual clock.
class SimDeviceTest : public ::testing::Test {
protected:
    struct Connected {
        SimRouter* router = nullptr; // not owned: the provider's
        std::unique_ptr<RouterDevice> device;
    };

    // A simulated router on `port` and a device that found it; the router's log starts empty.
    Connected Connect(const SimRouterOptions& options = {}, const std::string& port = "sim")
    {
        Connected connected;
        connected.router = &ports.Add(port, options);
        const LinkOptions linkOptions{{{port}, false}};
        connected.device = std::make_unique<RouterDevice>(nullptr);
        EXPECT_TRUE(connected.device->ConnectRouter(linkOptions));
        connected.router->Log().Clear();
        return connected;
    }

    // The usual case: one router and its device in `router` and `device`.
    void ConnectOne(const SimRouterOptions& options = {})
    {
        device.reset();
        Connected connected = Connect(options);
        router = connected.router;
        device = std::move(connected.device);
    }

    // How many command lines that reached `sim` start with `prefix`.
    static int CountCommands(SimRouter& sim, const std::string& prefix)
    {
        int count = 0;
        for (const std::string& line : sim.Log().Commands())
            count += line.rfind(prefix, 0) == 0;
        return count;
    }
    int CountCommands(const std::string& prefix) { return CountCommands(*router, prefix); }

    static std::string Register(SimRouter& sim, int index) { return sim.Register(index, TheClock().NowMs()); }

    // Reads the whole table as the search page does.
    static void ReadAll(RouterDevice& target)
    {
        unsigned index = 0;
        do {
            target.ReadNextRegister(index, nullptr);
        } while (index != 0);
    }

    VirtualClock clock;
    ScopedClock scopedClock{clock};
    SimRouterProvider ports;
    ScopedSerialDevices devices{ports};
    SimRouter* router = nullptr; // not owned: the provider's
    std::unique_ptr<RouterDevice> device;
};
