#pragma once

#include "platform/serial/ForwardingSerialDevice.h"
#include "platform/serial/SerialDevice.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// A serial line between the program and the devices of another provider (the tests' simulated
// routers) that garbles chosen bytes once each, as a noisy cable would: the next write of a
// given line reaches the router as another, the next read that holds a given text hands over
// another of the same length. Installed with ScopedSerialDevices over the inner provider.
class GarblingLine : public SerialDeviceProvider {
public:
    struct Change {
        std::string from;
        std::string to;
        bool done = false;
    };

    explicit GarblingLine(SerialDeviceProvider& inner) : inner(&inner) {}

    // The next write of exactly `line` reaches the router as `arrives`.
    void OnceToRouter(std::string line, std::string arrives) { toRouter.push_back({std::move(line), std::move(arrives)}); }
    // The next read that holds `text` hands over `arrives` (as long) in its place.
    void OnceFromRouter(std::string text, std::string arrives)
    {
        fromRouter.push_back({std::move(text), std::move(arrives)});
    }
    // Whether every change asked for has struck.
    bool AllStruck() const
    {
        auto struck = [](const Change& change) { return change.done; };
        return std::all_of(toRouter.begin(), toRouter.end(), struck)
            && std::all_of(fromRouter.begin(), fromRouter.end(), struck);
    }

    std::unique_ptr<SerialDevice> Open(const std::string& name) override
    {
        std::unique_ptr<SerialDevice> device = inner->Open(name);
        if (!device)
            return nullptr;
        return std::make_unique<Device>(std::move(device), *this);
    }

private:
    class Device : public ForwardingSerialDevice {
    public:
        Device(std::unique_ptr<SerialDevice> inner, GarblingLine& line)
            : ForwardingSerialDevice(std::move(inner)), line(&line)
        {
        }

        bool Read(uint8_t* buffer, size_t n, size_t& got) override
        {
            bool ok = Inner().Read(buffer, n, got);
            std::string bytes(reinterpret_cast<char*>(buffer), got);
            for (Change& change : line->fromRouter) {
                size_t at = change.done ? std::string::npos : bytes.find(change.from);
                if (at == std::string::npos || change.to.size() != change.from.size())
                    continue;
                bytes.replace(at, change.from.size(), change.to);
                std::copy(bytes.begin(), bytes.end(), buffer);
                change.done = true;
            }
            return ok;
        }
        bool Write(const uint8_t* buffer, size_t n, size_t& written) override
        {
            std::string bytes(reinterpret_cast<const char*>(buffer), n);
            for (Change& change : line->toRouter) {
                if (change.done || bytes != change.from)
                    continue;
                change.done = true;
                size_t passed = 0;
                bool ok = Inner().Write(reinterpret_cast<const uint8_t*>(change.to.data()), change.to.size(), passed);
                // The program wrote its whole line; what the cable made of it is not its business.
                written = passed == change.to.size() ? n : 0;
                return ok;
            }
            return Inner().Write(buffer, n, written);
        }

    private:
        GarblingLine* line; // not owned: the provider outlives the devices it opens
    };

    SerialDeviceProvider* inner; // not owned
    std::vector<Change> toRouter;
    std::vector<Change> fromRouter;
};
