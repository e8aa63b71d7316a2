#pragma once

#include "platform/os/Clock.h"
#include "sim/SimRouterProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A simulated router on a port of its own, talked to the way the router link does: write a line,
// then read until one 500 ms read has brought nothing. Everything runs on a virtual clock.
class SimFixture : public ::testing::Test {
protected:
    void Open(const SimRouterOptions& options = {})
    {
        router = &provider.Add("sim", options);
        device = provider.Open("sim");
        ASSERT_TRUE(device);
        SetReadTimeout(500);
    }

    void SetReadTimeout(uint32_t ms)
    {
        SerialTimeouts timeouts;
        timeouts.readInterval = kMaxDword;
        timeouts.readTotalConstant = ms;
        ASSERT_TRUE(device->SetTimeouts(timeouts));
    }

    void Write(const std::string& bytes)
    {
        size_t written = 0;
        ASSERT_TRUE(device->Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), written));
        ASSERT_EQ(written, bytes.size());
    }

    // Everything that arrives until the line has been silent for one read time-out.
    std::string ReadReply()
    {
        std::string reply;
        for (;;) {
            uint8_t buffer[256];
            size_t got = 0;
            EXPECT_TRUE(device->Read(buffer, sizeof buffer, got));
            if (got == 0)
                return reply;
            reply.append(reinterpret_cast<const char*>(buffer), got);
        }
    }

    std::string Exchange(const std::string& line)
    {
        Write(line);
        return ReadReply();
    }

    // Lets the router run while nobody reads.
    void Pass(int64_t ms) { clock.Advance(ms); }
    int64_t Now() const { return clock.NowMs(); }
    std::string Register(int index) { return router->Register(index, clock.NowMs()); }

    VirtualClock clock;
    ScopedClock scopedClock {clock};
    SimRouterProvider provider;
    SimRouter* router = nullptr; // not owned: the provider's
    std::unique_ptr<SerialDevice> device;
};
