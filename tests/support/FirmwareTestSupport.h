#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// An image file in a fresh temporary folder, open for reading, with bytes that differ from
// block to block and from SUB.
class ImageFile {
public:
    explicit ImageFile(size_t size);
    ~ImageFile();
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    std::FILE* File() const { return file; }
    const std::string& Path() const { return path; }
    const std::string& Bytes() const { return bytes; }
    // The image padded with SUB to `totalBytes`, as a receiver keeps it.
    std::string Padded(size_t totalBytes) const;

private:
    std::string folder;
    std::string path;
    std::string bytes;
    std::FILE* file = nullptr;
};

// The XMODEM CRC-16 computed bit by bit, independent of any table.
uint16_t BitwiseCrc16(const std::string& data);
