#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes a RIFF AVI file with one video stream of 8-bit palettised frames, stored either
// uncompressed or RLE8-compressed, and an index; the kind of clip an animation control plays.
class AviWriter {
public:
    enum class Encoding { Uncompressed, Rle8 };

    // `palette` holds up to 256 colours as 0xRRGGBB.
    AviWriter(int width, int height, int framePeriodMs, std::vector<uint32_t> palette, Encoding encoding);

    // Adds a frame: Width × Height palette indices, top row first.
    void AddFrame(const std::vector<uint8_t>& indices);
    // Adds a frame already in the writer's encoding, as it stands (for hand-made RLE8 code).
    void AddEncodedFrame(std::vector<uint8_t> code) { frames.push_back(std::move(code)); }
    // False, with errno set, when the file cannot be written.
    bool Save(const std::string& path) const;

    // One frame's RLE8 code (bottom row first, rows ended, frame ended).
    static std::vector<uint8_t> EncodeRle8(const std::vector<uint8_t>& indices, int width, int height);

private:
    std::vector<uint8_t> EncodeFrame(const std::vector<uint8_t>& indices) const;

    int width;
    int height;
    int framePeriodMs;
    std::vector<uint32_t> palette;
    Encoding encoding;
    std::vector<std::vector<uint8_t>> frames; // encoded
};
