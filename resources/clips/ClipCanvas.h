#pragma once

#include <cstdint>
#include <vector>

// A palettised picture that the clip maker draws its frames on: one byte per pixel, each an
// index into the clip's palette, top row first.
class ClipCanvas {
public:
    ClipCanvas(int width, int height, uint8_t background);

    int Width() const { return width; }
    int Height() const { return height; }
    const std::vector<uint8_t>& Pixels() const { return pixels; }

    void Plot(int x, int y, uint8_t colour);
    void FillRect(int x, int y, int w, int h, uint8_t colour);
    // A filled rectangle with a one-pixel outline.
    void Box(int x, int y, int w, int h, uint8_t fill, uint8_t outline);
    void FillEllipse(int cx, int cy, int rx, int ry, uint8_t colour);
    void Line(int x0, int y0, int x1, int y1, uint8_t colour);

private:
    int width;
    int height;
    std::vector<uint8_t> pixels;
};
