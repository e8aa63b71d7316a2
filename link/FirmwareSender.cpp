/*
 * Sends a firmware image held in memory over a serial port in numbered, checked blocks, repeating
 * each until the receiver accepts it or the attempts run out. Init loads the image and keeps the
 * port, StartTransfer learns which check the receiver wants, SendBlock is called until the image
 * is used up or a block is given up, and EndTransfer finishes or cancels. The calls must come in
 * that order, because each relies on the offset, counters and check mode left by the earlier ones.
 * Failures are reported here before false is returned, so callers need not show them again.
 */
#include "link/FirmwareSender.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "link/RouterMessages.h"
#include "link/SerialPort.h"
#include "platform/os/LastError.h"
#include "platform/os/TextFormat.h"
#include "platform/serial/SerialDevice.h"

namespace {

constexpr uint8_t kSoh = 0x01;
constexpr uint8_t kStx = 0x02;
constexpr uint8_t kEot = 0x04;
constexpr uint8_t kAck = 0x06;
constexpr uint8_t kNak = 0x15;
constexpr uint8_t kCan = 0x18;
constexpr uint8_t kCrcRequest = 'C';
constexpr uint8_t kSub = 0x1A;
constexpr int kNoByte = 0xFF;

constexpr int kStartPollSeconds = 1;
// At one second a poll, a receiver that stays silent has about two minutes before the start fails.
constexpr int kStartPolls = 121;
constexpr int kCancelConfirmSeconds = 3;
constexpr int kAnswerSeconds = 10;
constexpr int kEotAnswerSeconds = 15;
constexpr int kEotAttempts = 5;
constexpr int kCancelBytesSent = 5;
constexpr int kDiscardChunk = 256;

constexpr int kUnit = 128;
constexpr int kLargeBlock = 1024;
constexpr int kLargeBlockUnits = kLargeBlock / kUnit;

// Entry i is the CRC-16 (polynomial 0x1021, not reflected) of the single byte i.
constexpr std::array<uint16_t, 256> MakeCrcTable()
{
    std::array<uint16_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        // The byte enters at the top of the register and eight shifts push it through: for i = 1
        // the set bit reaches 0x8000 after seven, and the eighth gives 0x1021.
        uint16_t crc = static_cast<uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> kCrcTable = MakeCrcTable();

uint16_t Crc16(const uint8_t* data, size_t n)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < n; ++i)
        crc = static_cast<uint16_t>((crc << 8) ^ kCrcTable[((crc >> 8) ^ data[i]) & 0xFF]);
    return crc;
}

uint8_t Checksum(const uint8_t* data, size_t n)
{
    uint8_t sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum = static_cast<uint8_t>(sum + data[i]);
    return sum;
}

constexpr char kCanceledText[] = "Download of %s failed.\n\nCanceled by receiver.";
constexpr char kNotRespondingText[] = "Download of %s failed.\n\nReceiver not responding.";
constexpr char kTooManyErrorsText[] = "Download of %s failed.\n\nToo many errors in transmission.";
constexpr char kNoEndAckText[] = "Receiver not responding on completion of download.";
constexpr char kUnreadableText[] = "Download of %s failed.\n\nThe firmware file could not be read.";

} // namespace

FirmwareSender::FirmwareSender(RouterMessages& messages) : messages(messages) {}

bool FirmwareSender::Init(std::FILE* file, const std::string& fullPath, SerialPort* serialPort)
{
    fileName = fullPath;
    port = serialPort;
    crcMode = false;
    unitsSent = 0;
    blockNumber = 0;
    blockSize = kUnit;
    tries = 0;
    givenUp = false;
    image.clear();
    readOffset = 0;

    if (file == nullptr || std::fseek(file, 0, SEEK_SET) != 0) {
        SetLastError(file == nullptr ? EBADF : errno);
        Report(kUnreadableText);
        return false;
    }
    uint8_t chunk[64 * 1024];
    for (;;) {
        size_t got = std::fread(chunk, 1, sizeof chunk, file);
        image.insert(image.end(), chunk, chunk + got);
        // A short read means end of file or an error; ferror below tells which. An empty file is
        // accepted and leaves an empty image.
        if (got < sizeof chunk)
            break;
    }
    if (std::ferror(file)) {
        SetLastError(errno ? errno : EIO);
        // Seeking does not reset the stream's error flag, so a later Init on the same file would
        // fail on this old one.
        std::clearerr(file);
        image.clear();
        Report(kUnreadableText);
        return false;
    }
    return true;
}

bool FirmwareSender::StartTransfer()
{
    crcMode = false;
    tries = 0;
    blockSize = kLargeBlock;
    // Being one more than the number of whole units, this lets a tail of 896 bytes or more go as a
    // padded large block: 2000 bytes give 16 units, so 1024 bytes go first, then 976 with 48
    // filler bytes.
    totalUnits = static_cast<int>(image.size() / kUnit) + 1;
    givenUp = false;
    readOffset = 0;

    for (;;) {
        int byte = ReadByte(kStartPollSeconds);
        if (byte == kNak)
            break;
        if (byte == kCrcRequest) {
            crcMode = true;
            // A receiver that repeats its request at once must not have the repeat taken for
            // the answer to the first block.
            ReadByte(kStartPollSeconds);
            break;
        }
        if (byte == kCan) {
            if (ReadByte(kCancelConfirmSeconds) == kCan) {
                Report(kCanceledText);
                return false;
            }
            continue;
        }
        if (++tries >= kStartPolls) {
            Report(kNotRespondingText);
            return false;
        }
    }
    blockNumber = 1;
    tries = 0;
    unitsSent = 0;
    return true;
}

bool FirmwareSender::SendBlock(int& units)
{
    // Once small, blocks stay small until the next StartTransfer: 1280 bytes count as 11 units, so
    // one large block leaves 3 and the last 256 bytes go as two small blocks.
    if (blockSize == kLargeBlock && totalUnits - unitsSent < kLargeBlockUnits)
        blockSize = kUnit;

    size_t dataBytes = std::min<size_t>(blockSize, image.size() - readOffset);
    if (dataBytes == 0)
        return true;

    std::vector<uint8_t> packet;
    packet.reserve(3 + blockSize + 2);
    packet.push_back(blockSize == kLargeBlock ? kStx : kSoh);
    packet.push_back(static_cast<uint8_t>(blockNumber & 0xFF));
    // The complement lets the receiver check the number. Both are one byte, so block 1 goes as
    // 0x01 and 0xFE, and block 256 as 0x00 and 0xFF.
    packet.push_back(static_cast<uint8_t>(~blockNumber & 0xFF));
    packet.insert(packet.end(), image.begin() + readOffset, image.begin() + readOffset + dataBytes);
    packet.resize(3 + blockSize, kSub);
    // The offset moves on before the answer is known, so a block given up is not sent again by a
    // later call; the caller has to go to EndTransfer.
    readOffset += dataBytes;
    const uint8_t* data = packet.data() + 3;
    if (crcMode) {
        uint16_t crc = Crc16(data, blockSize);
        packet.push_back(static_cast<uint8_t>(crc >> 8));
        packet.push_back(static_cast<uint8_t>(crc & 0xFF));
    } else {
        packet.push_back(Checksum(data, blockSize));
    }

    bool accepted = false;
    // The same packet goes out again after a NAK or ten silent seconds, so a silent receiver can
    // hold this one call for about 150 seconds.
    for (tries = 0; !accepted && tries < kMaxTransmissions;) {
        if (!DiscardPending()) {
            Report(kCanceledText);
            return false;
        }
        port->Write(packet.data(), static_cast<int>(packet.size()));
        ++tries;
        int answer = AwaitAnswer();
        if (answer < 0) {
            Report(kCanceledText);
            return false;
        }
        accepted = answer > 0;
    }
    givenUp = !accepted;

    ++blockNumber;
    unitsSent += blockSize / kUnit;
    units = unitsSent;
    return true;
}

void FirmwareSender::Cancel()
{
    for (int i = 0; i < kCancelBytesSent; ++i)
        WriteByte(kCan);
}

bool FirmwareSender::EndTransfer()
{
    // After a block was given up the receiver lacks part of the image, so no EOT may declare it
    // complete.
    if (givenUp) {
        Cancel();
        Report(kTooManyErrorsText);
        return false;
    }
    for (int i = 0; i < kEotAttempts; ++i) {
        if (!DiscardPending()) {
            Report(kCanceledText);
            return false;
        }
        WriteByte(kEot);
        // A NAK, a stray byte or silence uses up one of the five attempts and brings another EOT.
        if (ReadByte(kEotAnswerSeconds) == kAck)
            return true;
    }
    Report(kNoEndAckText);
    return false;
}

int FirmwareSender::AwaitAnswer()
{
    for (;;) {
        // Bytes with no meaning here are skipped, and each one starts the ten seconds anew.
        int byte = ReadByte(kAnswerSeconds);
        if (byte == kAck)
            return 1;
        if (byte == kNak || byte == kNoByte)
            return 0;
        // One CAN may be line noise: only two in a row cancel. The byte after a lone CAN is
        // dropped whatever it is.
        if (byte == kCan && ReadByte(kCancelConfirmSeconds) == kCan)
            return -1;
    }
}

bool FirmwareSender::DiscardPending()
{
    // An answer carries no block number: a duplicated ACK, or one that came late, taken for the
    // answer to the packet about to go would put the sender a block ahead of the receiver. So
    // what is already here counts for nothing, except two CANs in a row: a receiver may cancel
    // right after its last answer.
    uint8_t pending[kDiscardChunk];
    // Kept across reads, so a pair split between two reads still cancels; another byte in between
    // breaks it.
    bool afterCan = false;
    for (;;) {
        // Nothing is waited for but the pair of a CAN that came last.
        port->SetTimeouts(kMaxDword, afterCan ? kCancelConfirmSeconds * 1000u : 0u);
        int got = port->Read(pending, sizeof pending);
        if (got <= 0)
            return true;
        for (int i = 0; i < got; ++i) {
            if (pending[i] == kCan && afterCan)
                return false;
            afterCan = pending[i] == kCan;
        }
    }
}

int FirmwareSender::ReadByte(int seconds)
{
    port->SetTimeouts(kMaxDword, static_cast<uint32_t>(seconds) * 1000u);
    uint8_t byte = 0;
    if (port->Read(&byte, 1) != 1)
        return kNoByte;
    return byte;
}

void FirmwareSender::WriteByte(uint8_t byte)
{
    port->Write(&byte, 1);
}

void FirmwareSender::Report(const char* fmt)
{
    messages.Tell(FormatText(fmt, fileName.c_str()), GetLastError());
}
