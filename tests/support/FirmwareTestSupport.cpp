/*
 * Writes a patterned image file of a chosen size and keeps the same bytes in memory, so that a
 * test can compare what a receiver got, and computes a reference checksum.
 */
#include "tests/support/FirmwareTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

ImageFile::ImageFile(size_t size)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "corvane-image-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "no temporary folder";
    folder = pattern;
    path = folder + "/router.cv7";
    bytes.resize(size);
    // The pattern has no 256-byte period: i / 251 shifts it by one every 251 bytes, so byte 0 is 0
    // but byte 256 is (1792 + 1) & 0xFF = 1.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        ADD_FAILURE() << "cannot open " << path;
}

ImageFile::~ImageFile()
{
    if (file != nullptr)
        std::fclose(file);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string ImageFile::Padded(size_t totalBytes) const
{
    std::string padded = bytes;
    padded.resize(totalBytes, '\x1A');
    return padded;
}

uint16_t BitwiseCrc16(const std::string& data)
{
    uint16_t crc = 0;
    for (char c : data) {
        // The byte enters at the high end: a lone 0x01 gives 0x0100, reaches 0x8000 after seven
        // shifts and 0x1021 after the eighth.
        crc ^= static_cast<uint16_t>(static_cast<uint8_t>(c) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}
