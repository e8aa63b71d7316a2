#pragma once

#include "platform/os/Clock.h"
#include "platform/os/LastError.h"
#include "platform/serial/SerialDevice.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A serial device that answers each write with the next scripted reply, for exact byte
// sequences and write stalls. Its state lives in a Script the test keeps, so that it survives
// the device's close.
struct Script {
    // Part of a timed reply: its bytes arrive `afterMs` after the write, and never before the
    // bytes of an earlier piece.
    struct Piece {
        int64_t afterMs;
        std::string bytes;
    };
    struct Arrival {
        int64_t dueMs;
        std::string bytes;
    };

    std::deque<std::string> replies; // one per write call, in order
    std::deque<std::vector<Piece>> timedReplies; // one per write call, in order
    std::deque<Arrival> arriving;    // timed bytes still on their way
    std::string input;               // bytes waiting to be read
    std::string written;             // everything written
    int timeoutCalls = 0;
    int purges = 0;
    int writeCalls = 0;
    bool holdOutput = false;  // no write makes progress
    size_t acceptPerWrite = 0; // 0: everything at once
    bool dtrFails = false;
    DtrControl dtr = DtrControl::Enable;
    int dtrChanges = 0;
    PortCapabilities capabilities = {PortCapability::kBaudUser, 0, 0,
        PortCapability::kRtsCts | PortCapability::kXonXoff,
        PortCapability::kSettableBaud | PortCapability::kSettableHandshaking, 0, 0};
};

class ScriptedSerialDevice : public SerialDevice {
public:
    explicit ScriptedSerialDevice(Script& script) : script(script) {}

    bool GetModemStatus(uint32_t& status) override
    {
        status = 0;
        return true;
    }
    bool SetupQueues(uint32_t input, uint32_t output) override { return true; }
    bool PurgeInput() override
    {
        ++script.purges;
        script.input.clear();
        return true;
    }
    bool Read(uint8_t* buffer, size_t n, size_t& got) override
    {
        Arrive();
        if (script.input.empty() && !script.arriving.empty()) {
            // Waits for the next timed piece, as long as the read time-out allows.
            int64_t wait = script.arriving.front().dueMs - TheClock().NowMs();
            if (wait <= int64_t(timeouts.readTotalConstant)) {
                TheClock().SleepMs(wait);
                Arrive();
            }
        }
        got = std::min(n, script.input.size());
        if (got == 0) {
            TheClock().SleepMs(timeouts.readTotalConstant);
            return true;
        }
        std::memcpy(buffer, script.input.data(), got);
        script.input.erase(0, got);
        return true;
    }
    bool Write(const uint8_t* buffer, size_t n, size_t& written) override
    {
        ++script.writeCalls;
        written = 0;
        if (script.holdOutput) {
            TheClock().SleepMs(timeouts.writeTotalConstant);
            return true;
        }
        written = script.acceptPerWrite ? std::min(n, script.acceptPerWrite) : n;
        script.written.append(reinterpret_cast<const char*>(buffer), written);
        if (written == n && !script.replies.empty()) {
            script.input += script.replies.front();
            script.replies.pop_front();
        }
        if (written == n && !script.timedReplies.empty()) {
            int64_t now = TheClock().NowMs();
            for (const Script::Piece& piece : script.timedReplies.front()) {
                int64_t due = now + piece.afterMs;
                if (!script.arriving.empty())
                    due = std::max(due, script.arriving.back().dueMs);
                script.arriving.push_back({due, piece.bytes});
            }
            script.timedReplies.pop_front();
        }
        return true;
    }
    bool SetTimeouts(const SerialTimeouts& newTimeouts) override
    {
        ++script.timeoutCalls;
        timeouts = newTimeouts;
        return true;
    }
    bool GetState(LineSettings& settings) override
    {
        settings = state;
        settings.dtrControl = script.dtr;
        return true;
    }
    bool SetState(const LineSettings& settings) override
    {
        if (settings.dtrControl != script.dtr) {
            if (script.dtrFails) {
                SetLastError(ENOTTY);
                return false;
            }
            script.dtr = settings.dtrControl;
            ++script.dtrChanges;
        }
        state = settings;
        return true;
    }
    bool GetProperties(PortCapabilities& capabilities) override
    {
        capabilities = script.capabilities;
        return true;
    }

private:
    void Arrive()
    {
        while (!script.arriving.empty() && script.arriving.front().dueMs <= TheClock().NowMs()) {
            script.input += script.arriving.front().bytes;
            script.arriving.pop_front();
        }
    }

    Script& script;
    SerialTimeouts timeouts;
    LineSettings state;
};

// Hands out scripted devices by name; a name without a script does not exist.
class ScriptedDevices : public SerialDeviceProvider {
public:
    Script& Add(const std::string& name) { return scripts[name]; }
    void Deny(const std::string& name) { denied = name; }
    std::unique_ptr<SerialDevice> Open(const std::string& name) override
    {
        if (name == denied) {
            SetLastError(EACCES);
            return nullptr;
        }
        auto found = scripts.find(name);
        if (found == scripts.end()) {
            SetLastError(ENOENT);
            return nullptr;
        }
        return std::make_unique<ScriptedSerialDevice>(found->second);
    }

private:
    std::map<std::string, Script> scripts;
    std::string denied;
};
