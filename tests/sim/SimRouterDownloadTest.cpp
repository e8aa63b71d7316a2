/*
 * Plays the sending side of an XMODEM transfer against the simulated router's built-in receiver.
 * The download command switches the router's mode, after which its answers are single control
 * bytes: "C" to ask for blocks with a CRC, 0x06 to accept, 0x15 to reject and 0x18 to cancel.
 * `Block` builds what is sent, and the options inject faults at chosen points. A finished,
 * cancelled or interrupted transfer ends in a reboot, during which the router is silent.
 */
#include "SimTestFixture.h"

namespace {

const std::string kDownloadCommand = "\x41\x54\x1B\x5B\x1B\x2D\x0D";

// The CRC of XMODEM: polynomial 0x1021, start value 0, highest bit first. The casts cut off the
// bit shifted out of the top. The single byte 0x01 starts as 0x0100, is 0x8000 after seven shifts,
// and the eighth leaves 0x1021.
uint16_t Crc16(const std::string& data)
{
    uint16_t crc = 0;
    for (unsigned char byte : data) {
        crc ^= uint16_t(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

// The number is followed by its complement, 01 FE for block 1, and the CRC goes high byte first.
// With the 128 data bytes used here a block is 133 bytes long.
std::string Block(uint8_t number, const std::string& data)
{
    uint16_t crc = Crc16(data);
    return std::string {'\x01', char(number), char(~number)} + data + char(crc >> 8) + char(crc & 0xFF);
}

class SimRouterDownloadTest : public SimFixture {};

TEST_F(SimRouterDownloadTest, ReceivesTheImageThenRebootsWithItsRegisters)
{
    SimRouterOptions options;
    options.xmodem.nakBlock = 1;
    options.xmodem.nakBlockTimes = 1;
    Open(options);
    // Changes a register so that the read after the reboot can show that its value survived.
    Exchange("ATS56=0\r");
    EXPECT_EQ(Exchange(kDownloadCommand), "AT\x1B[\x1B-\rC");
    EXPECT_EQ(router->CurrentMode(Now()), SimRouter::Mode::Download);

    const std::string data(128, '\x5A');
    EXPECT_EQ(Exchange(Block(1, data)), "\x15") << "the fault rejects the first block once";
    // After a rejection the same block is sent again under the same number.
    EXPECT_EQ(Exchange(Block(1, data)), "\x06");
    EXPECT_EQ(Exchange("\x04"), "\x15") << "a lone EOT may be noise";
    EXPECT_EQ(Exchange("\x04"), "\x06");
    ASSERT_NE(router->LastDownload(), nullptr);
    EXPECT_TRUE(router->LastDownload()->Succeeded());
    EXPECT_EQ(std::string(router->LastDownload()->Image().begin(), router->LastDownload()->Image().end()), data);

    EXPECT_EQ(Exchange("ATI\r"), "") << "silent while it reboots";
    Pass(60000);
    EXPECT_EQ(Exchange("ATS56?\r"), "ATS56?\r\r\n0\r\n\r\nOK\r\n");
    // Entry 0 is the ATS56=0 from the start; the log keeps commands without their CR.
    EXPECT_EQ(router->Log().Commands().at(1), "AT\x1B[\x1B-");
}

TEST_F(SimRouterDownloadTest, CancelFromTheReceiverAlsoEndsInAReboot)
{
    SimRouterOptions options;
    // 0 means before the first block: the two cancel bytes come in place of the "C".
    options.xmodem.cancelAfterBlock = 0;
    options.rebootMs = 5000;
    Open(options);
    EXPECT_EQ(Exchange(kDownloadCommand), "AT\x1B[\x1B-\r\x18\x18");
    EXPECT_EQ(router->CurrentMode(Now()), SimRouter::Mode::Rebooting);
    Pass(5000);
    EXPECT_EQ(Exchange("ATI\r"), "ATI\r\r\nCV7-1UBRI\r\r\nOK\r\n");
}

TEST_F(SimRouterDownloadTest, RebootInTheMiddleOfTheTransfer)
{
    SimRouterOptions options;
    options.rebootAfterBlock = 2;
    options.rebootMs = 4000;
    Open(options);
    Exchange(kDownloadCommand);
    const std::string data(128, 'x');
    EXPECT_EQ(Exchange(Block(1, data)), "\x06");
    EXPECT_EQ(Exchange(Block(2, data)), "\x06") << "the block is acknowledged, then the router restarts";
    EXPECT_EQ(router->CurrentMode(Now()), SimRouter::Mode::Rebooting);
    EXPECT_EQ(Exchange(Block(3, data)), "") << "nobody receives the rest";
    // An interrupted transfer still leaves a download to look at, but one that did not succeed.
    ASSERT_NE(router->LastDownload(), nullptr);
    EXPECT_FALSE(router->LastDownload()->Succeeded());
    Pass(4000);
    EXPECT_EQ(Exchange("ATI\r"), "ATI\r\r\nCV7-1UBRI\r\r\nOK\r\n");
}

TEST_F(SimRouterDownloadTest, EndOfTransferNotAcknowledged)
{
    SimRouterOptions options;
    options.xmodem.eotAckOn = 0;
    Open(options);
    Exchange(kDownloadCommand);
    EXPECT_EQ(Exchange(Block(1, std::string(128, 'x'))), "\x06");
    EXPECT_EQ(Exchange("\x04"), "\x15");
    EXPECT_EQ(router->CurrentMode(Now()), SimRouter::Mode::Download);
}

TEST_F(SimRouterDownloadTest, NoiseFromTheDownloadCommandOnReachesTheReceiversAnswers)
{
    SimRouterOptions options;
    options.faultsFrom = "AT\x1B[";
    options.noise.terms = {{SimNoiseKind::Dup, 1.0, SimNoiseDirection::Out}};
    Open(options);
    // Sent before the marker in `faultsFrom`, so its reply is still clean.
    EXPECT_EQ(Exchange("ATI7\r"), "ATI7\r\r\nC7A1234\r\n\r\nOK\r\n");
    // The whole echo is doubled, the marker's own bytes included, so the noise covers the line
    // that sets it off.
    EXPECT_EQ(Exchange(kDownloadCommand), "AATT\x1B\x1B[[\x1B\x1B--\r\rCC");
    // The noise strikes only on the way out. The block therefore arrives intact and is accepted,
    // and just the answer is doubled.
    EXPECT_EQ(Exchange(Block(1, std::string(128, 'x'))), "\x06\x06");
}

} // namespace
