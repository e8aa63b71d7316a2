#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class RouterMessages;
class SerialPort;

// The XMODEM sender of the firmware download: start handshake, one block at a time, end of
// transfer. CRC-16 or the 8-bit checksum as the receiver asks; 1024-byte blocks that change to
// 128-byte blocks towards the end of the image. The image is held whole, so what is sent cannot
// change under the transfer. Only what arrives after a packet answers it: whatever waits in the
// input when a block or an EOT is about to go is read and thrown away.
class FirmwareSender {
public:
    // What the transfer tells goes to `messages` (not owned, outlives the sender).
    explicit FirmwareSender(RouterMessages& messages);

    // Takes the whole image from `file` (from its start) and resets the counters. False, with the
    // message shown, when the file cannot be read.
    bool Init(std::FILE* file, const std::string& fullPath, SerialPort* port);

    // Waits for the receiver's start request (C for CRC-16, NAK for the checksum). True when the
    // first block may go.
    bool StartTransfer();

    // Sends the next block until it is acknowledged or has gone out 15 times, and writes the new
    // count of 128-byte units sent into `units` (untouched when the image has nothing left).
    // False only when the receiver cancelled (two CANs in a row, answered or left waiting).
    bool SendBlock(int& units);

    // Cancels when the last block was given up, else sends EOT until it is acknowledged, at most
    // five times. False also when the receiver cancelled before an EOT.
    bool EndTransfer();

    // Tells the receiver that the transfer ends here: CAN, five times.
    void Cancel();

    // The last block sent was not acknowledged on its final transmission.
    bool GaveUp() const { return givenUp; }

    size_t ImageSize() const { return image.size(); }

    static constexpr int kMaxTransmissions = 15;

private:
    // One byte within `seconds`; 0xFF when nothing came (a real 0xFF reads the same).
    int ReadByte(int seconds);
    void WriteByte(uint8_t byte);
    // Reads and drops the input there is without waiting for more; false when it held two CANs
    // in a row.
    bool DiscardPending();
    // Waits for the answer to a block: 1 accepted, 0 not accepted, -1 cancelled by the receiver.
    int AwaitAnswer();
    // Tells a message whose one %s is the image's path.
    void Report(const char* fmt);

    std::vector<uint8_t> image;
    size_t readOffset = 0;
    std::string fileName;
    SerialPort* port = nullptr; // not owned: the router link's
    RouterMessages& messages; // not owned
    bool crcMode = false;
    int totalUnits = 0;
    int unitsSent = 0;
    int blockNumber = 0;
    int blockSize = 128;
    int tries = 0;
    bool givenUp = false;
};
