/*
 * Checks the log of what passes over a serial line, with a virtual clock and a file in memory so
 * that times and text are exact. Bytes sent and received are gathered into timed lines, passwords
 * are hidden, and XMODEM traffic is shortened to block numbers and names. The last test goes
 * through the device provider, which gives each port it opens a log under the port's name. The
 * tests read the file only after the log or the devices are gone, because the last line stays open
 * until then.
 */
#include "platform/os/Clock.h"
#include "platform/serial/DialogueLog.h"
#include "platform/serial/LoggingSerialDevices.h"
#include "tests/support/MemoryFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Builds an XMODEM block: the start byte, the number, its complement, then data and check bytes as
// filler. Block(0x02, 1, 1024, 2) starts 02 01 FE and is 3 + 1024 + 2 = 1029 bytes long. The check
// bytes are not a real checksum, so the log must know a block without verifying them.
std::string Block(uint8_t start, uint8_t number, size_t data, size_t check)
{
    std::string block;
    block += char(start);
    block += char(number);
    block += char(0xFF - number);
    block.append(data + check, 'x');
    return block;
}

TEST(DialogueLogTest, OneLineForEachChangeOfDirectionTimedFromTheStart)
{
    MemoryFile file;
    VirtualClock clock;
    // Taken before the clock moves, so the first line reads 0.250 although the log is made later.
    int64_t start = clock.NowMs();
    clock.Advance(250);
    {
        DialogueLog log(file.File(), clock, start);
        log.Sent("ATZ");
        log.Sent("\r");
        clock.Advance(1500);
        log.Received("ATZ\r\r\n");
        // Same direction and no pause, so it joins the line begun at 1.750 and adds no time of its
        // own.
        log.Received("OK\r\n");
        clock.Advance(10);
        log.Sent("ATI7\r");
        // The router is silent for a while: each query then has its own line and time.
        clock.Advance(1000);
        log.Sent("ATS42?\r");
        // One millisecond short of the pause that starts a new line. After 1000 ms the query got
        // its own line at 2.760; after 999 ms this one is added to that line.
        clock.Advance(999);
        log.Sent("ATS42?\r");
    }
    EXPECT_EQ(file.Text(), "0.250 > ATZ\\r\n"
                           "1.750 < ATZ\\r\\r\\nOK\\r\\n\n"
                           "1.760 > ATI7\\r\n"
                           "2.760 > ATS42?\\rATS42?\\r\n");
}

TEST(DialogueLogTest, WhatIsTypedAfterAPasswordPromptIsHidden)
{
    MemoryFile file;
    VirtualClock clock;
    {
        DialogueLog log(file.File(), clock, clock.NowMs(), "/dev/ttyUSB0");
        log.Received("login: ");
        log.Sent("registration\r");
        log.Received("System Password: ");
        log.Sent("sec");
        // The password arrives in two writes, and hiding lasts until the carriage return. The
        // eight stars are the same for "secret" and "other", so the length does not show either.
        log.Sent("ret\r");
        log.Sent("telnet host\r");
        // The prompt is known in capitals and without a blank after the colon.
        log.Received("\r\nPASSWORD:");
        // Hiding stops inside a single write: "other" is masked and "ls" is shown.
        log.Sent("other\rls\r");
    }
    EXPECT_EQ(file.Text(), "/dev/ttyUSB0: 0.000 < login: \n"
                           "/dev/ttyUSB0: 0.000 > registration\\r\n"
                           "/dev/ttyUSB0: 0.000 < System Password: \n"
                           "/dev/ttyUSB0: 0.000 > ********\\rtelnet host\\r\n"
                           "/dev/ttyUSB0: 0.000 < \\r\\nPASSWORD:\n"
                           "/dev/ttyUSB0: 0.000 > ********\\rls\\r\n");
    EXPECT_EQ(file.Text().find("secret"), std::string::npos);
}

TEST(DialogueLogTest, AnXmodemTransferShowsBlocksAndControlBytesByName)
{
    MemoryFile file;
    VirtualClock clock;
    {
        DialogueLog log(file.File(), clock, clock.NowMs());
        log.Received("C");
        log.Sent(Block(0x02, 1, 1024, 2));
        log.Received("\x15");
        // A repeated block keeps its number, so the count must follow the number on the wire and
        // not the number of sends.
        log.Sent(Block(0x02, 1, 1024, 2)); // sent again: the same block
        log.Received("\x06");
        log.Sent(Block(0x01, 2, 128, 1));
        log.Received("\x06");
        log.Sent("\x04");
        log.Received("\x15");
        log.Sent("\x04");
        log.Received("\x06");
        log.Sent("\x18\x18");
    }
    EXPECT_EQ(file.Text(), "0.000 < C\n"
                           "0.000 > block 1, 1024 bytes\n"
                           "0.000 < NAK\n"
                           "0.000 > block 1, 1024 bytes\n"
                           "0.000 < ACK\n"
                           "0.000 > block 2, 128 bytes\n"
                           "0.000 < ACK\n"
                           "0.000 > EOT\n"
                           "0.000 < NAK\n"
                           "0.000 > EOT\n"
                           "0.000 < ACK\n"
                           "0.000 > CAN CAN\n");
}

TEST(DialogueLogTest, TheBlockCountRunsOnPastTheWiresWrap)
{
    MemoryFile file;
    VirtualClock clock;
    {
        DialogueLog log(file.File(), clock, clock.NowMs());
        for (unsigned number = 1; number <= 257; ++number) {
            // The wire has one byte for the number, so block 256 is sent as 0 and block 257 as 1.
            // The log has to carry the count on past 255.
            log.Sent(Block(0x02, uint8_t(number & 0xFF), 1024, 2));
            log.Received("\x06");
        }
    }
    std::string text = file.Text();
    EXPECT_NE(text.find("> block 255, 1024 bytes\n"), std::string::npos);
    EXPECT_NE(text.find("> block 256, 1024 bytes\n"), std::string::npos);
    EXPECT_NE(text.find("> block 257, 1024 bytes\n"), std::string::npos);
}

TEST(DialogueLogTest, BytesThatOnlyLookLikeABlockAreShownAsTheyAre)
{
    MemoryFile file;
    VirtualClock clock;
    std::string wrongComplement = Block(0x02, 1, 1024, 2);
    // The complement of 1 would be 0xFE. Start byte and length still fit a block, so only this
    // byte tells the log to show the data as it is.
    wrongComplement[2] = 0;
    {
        DialogueLog log(file.File(), clock, clock.NowMs());
        log.Sent(wrongComplement);
    }
    EXPECT_EQ(file.Text().rfind("0.000 > \\x02\\x01\\x00xxx", 0), 0u);
}

// A device that answers every read with one text.
class EchoDevice : public SerialDevice {
public:
    bool GetModemStatus(uint32_t& status) override { return (status = 0, true); }
    bool SetupQueues(uint32_t, uint32_t) override { return true; }
    bool PurgeInput() override { return true; }
    bool Read(uint8_t* buffer, size_t n, size_t& got) override
    {
        // Gives at most n bytes, and starts from the beginning of the reply at each read.
        got = std::min(n, reply.size());
        std::copy_n(reply.begin(), got, buffer);
        return true;
    }
    bool Write(const uint8_t*, size_t n, size_t& written) override { return (written = n, true); }
    bool SetTimeouts(const SerialTimeouts&) override { return true; }
    bool GetState(LineSettings&) override { return true; }
    bool SetState(const LineSettings&) override { return true; }
    bool GetProperties(PortCapabilities&) override { return true; }
    std::string reply = "OK\r\n";
};

// Returns null for "missing", to stand for a port that cannot be opened.
class EchoDevices : public SerialDeviceProvider {
public:
    std::unique_ptr<SerialDevice> Open(const std::string& name) override
    {
        if (name == "missing")
            return nullptr;
        return std::make_unique<EchoDevice>();
    }
};

TEST(DialogueLogTest, TheProviderLogsEachPortItOpensUnderItsName)
{
    MemoryFile file;
    VirtualClock clock;
    EchoDevices inner;
    LoggingSerialDevices devices(inner, file.File(), clock, true);
    // A port that did not open must come back as null, not as a logging device around nothing.
    EXPECT_EQ(devices.Open("missing"), nullptr);
    {
        std::unique_ptr<SerialDevice> a = devices.Open("/dev/a");
        std::unique_ptr<SerialDevice> b = devices.Open("/dev/b");
        size_t count = 0;
        uint8_t buffer[16];
        a->Write(reinterpret_cast<const uint8_t*>("AT\r"), 3, count);
        // Both ports are open from time 0, so b's first line reads 1.000: its time does not start
        // with its first byte.
        clock.Advance(1000);
        b->Read(buffer, sizeof buffer, count);
    }
    std::string text = file.Text();
    EXPECT_NE(text.find("/dev/a: 0.000 > AT\\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("/dev/b: 1.000 < OK\\r\\n\n"), std::string::npos) << text;
}

}
