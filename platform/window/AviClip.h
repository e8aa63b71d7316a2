#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// An animation clip read from a RIFF AVI file: one video stream of 8-bit palettised frames,
// stored uncompressed or RLE8-compressed, no sound. This is the kind of clip an animation control
// plays; a file of any other kind, or a damaged one, is not a clip (Load and Parse return false).
class AviClip {
public:
    // Reads the clip in the file at `path`. False, with the last error set and the clip left
    // empty, when the file cannot be read or holds no clip this reader plays.
    static bool Load(const std::string& path, AviClip& clip);
    // The same for a file already in memory.
    static bool Parse(std::span<const uint8_t> bytes, AviClip& clip);

    int Width() const { return width; }
    int Height() const { return height; }
    int FrameCount() const { return frameCount; }
    // How long each frame stays on screen, in milliseconds (at least 1).
    int FramePeriodMs() const { return framePeriodMs; }
    // The palette as 0xRRGGBB values (256 entries; entries the file leaves out are black).
    const std::vector<uint32_t>& Palette() const { return palette; }

    // Frame `frame`'s palette indices, Width() × Height() bytes, top row first.
    std::span<const uint8_t> FrameIndices(int frame) const;
    // Frame `frame` as 0xAARRGGBB pixels, top row first. With `transparent`, every pixel of the
    // background colour (see BackgroundColour) gets alpha 0; all others are opaque.
    std::vector<uint32_t> FrameArgb(int frame, bool transparent) const;
    // The colour a transparent animation treats as background: the first frame's first pixel
    // (top left), as 0xRRGGBB.
    uint32_t BackgroundColour() const;

private:
    int width = 0;
    int height = 0;
    int frameCount = 0;
    int framePeriodMs = 0;
    std::vector<uint32_t> palette;
    std::vector<uint8_t> pixels; // every frame's indices, one after another
};
