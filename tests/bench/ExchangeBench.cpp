// Finds the router on a named port and reads all its registers, with or without quick replies,
// and prints how long each took, for measurements by hand (tests/bench/quick-replies.sh).
//
//   exchange-bench [--quick] PORT
//
// Prints one line: "mode MODE probe SECONDS read SECONDS lines N bytes N wire SECONDS", where
// probe is the search on PORT (the probe at 115200 bit/s), read the full read of the register
// table, and lines, bytes and wire the command lines written during the read, the bytes written
// and read then, and the time those bytes take on the wire (ten bits each at the line's speed).

#include "link/LinkOptions.h"
#include "link/RouterLink.h"
#include "model/RouterDevice.h"
#include "platform/serial/SerialDevice.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Traffic {
    uint64_t written = 0;
    uint64_t read = 0;
    uint64_t lines = 0; // writes that end with CR
};

// Passes everything to the system's device and counts the bytes.
class CountingDevice : public SerialDevice {
public:
    CountingDevice(std::unique_ptr<SerialDevice> device, Traffic& traffic)
        : device(std::move(device)), traffic(traffic) {}

    bool GetModemStatus(uint32_t& status) override { return device->GetModemStatus(status); }
    bool SetupQueues(uint32_t input, uint32_t output) override { return device->SetupQueues(input, output); }
    bool PurgeInput() override { return device->PurgeInput(); }
    bool Read(uint8_t* buffer, size_t n, size_t& got) override
    {
        bool ok = device->Read(buffer, n, got);
        traffic.read += got;
        return ok;
    }
    bool Write(const uint8_t* buffer, size_t n, size_t& written) override
    {
        bool ok = device->Write(buffer, n, written);
        traffic.written += written;
        if (written > 0 && buffer[written - 1] == '\r')
            ++traffic.lines;
        return ok;
    }
    bool SetTimeouts(const SerialTimeouts& timeouts) override { return device->SetTimeouts(timeouts); }
    bool GetState(LineSettings& settings) override { return device->GetState(settings); }
    bool SetState(const LineSettings& settings) override { return device->SetState(settings); }
    bool GetProperties(PortCapabilities& capabilities) override { return device->GetProperties(capabilities); }

private:
    std::unique_ptr<SerialDevice> device;
    Traffic& traffic; // not owned: main's
};

class CountingDevices : public SerialDeviceProvider {
public:
    CountingDevices(SerialDeviceProvider& system, Traffic& traffic) : system(system), traffic(traffic) {}

    std::unique_ptr<SerialDevice> Open(const std::string& name) override
    {
        std::unique_ptr<SerialDevice> device = system.Open(name);
        if (!device)
            return nullptr;
        return std::make_unique<CountingDevice>(std::move(device), traffic);
    }

private:
    SerialDeviceProvider& system; // not owned: the program-wide provider before this one
    Traffic& traffic;             // not owned: main's
};

double Seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

} // namespace

int main(int argc, char** argv)
{
    bool quick = argc == 3 && std::strcmp(argv[1], "--quick") == 0;
    if (argc != 2 + int(quick) || argv[argc - 1][0] == '-') {
        std::fputs("usage: exchange-bench [--quick] PORT\n", stderr);
        return 2;
    }
    const std::string portName = argv[argc - 1];
    const LinkOptions linkOptions{{{portName}, false}, quick};

    Traffic traffic;
    CountingDevices counting(TheSerialDevices(), traffic);
    SetTheSerialDevices(&counting);
    using Clock = std::chrono::steady_clock;
    int status = 0;
    {
        RouterDevice device(nullptr);
        const Clock::time_point start = Clock::now();
        if (!device.ConnectRouter(linkOptions)) {
            std::fprintf(stderr, "exchange-bench: no router found on %s\n", portName.c_str());
            status = 1;
        } else {
            const Clock::time_point found = Clock::now();
            traffic = {};
            unsigned index = 0;
            do
                device.ReadNextRegister(index, nullptr);
            while (index != 0);
            const Clock::time_point read = Clock::now();
            const double wire = double(traffic.written + traffic.read) * 10 / device.Link()->LineSpeed();
            std::printf("mode %s probe %.3f read %.3f lines %llu bytes %llu wire %.3f\n",
                        quick ? "quick" : "until-silence", Seconds(start, found), Seconds(found, read),
                        static_cast<unsigned long long>(traffic.lines),
                        static_cast<unsigned long long>(traffic.written + traffic.read), wire);
        }
    }
    SetTheSerialDevices(nullptr);
    return status;
}
