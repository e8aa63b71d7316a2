/*
 * Draws simple shapes into a flat buffer of palette indices, stored row after row. Every shape
 * ends in Plot, which drops points outside the picture, so shapes may overlap the edges.
 */
#include "resources/clips/ClipCanvas.h"

#include <cstdlib>

ClipCanvas::ClipCanvas(int width, int height, uint8_t background)
    : width(width), height(height), pixels(size_t(width) * size_t(height), background)
{
}

void ClipCanvas::Plot(int x, int y, uint8_t colour)
{
    if (x >= 0 && x < width && y >= 0 && y < height)
        pixels[size_t(y) * width + x] = colour;
}

void ClipCanvas::FillRect(int x, int y, int w, int h, uint8_t colour)
{
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            Plot(column, row, colour);
}

void ClipCanvas::Box(int x, int y, int w, int h, uint8_t fill, uint8_t outline)
{
    // The fill covers all but a one-pixel border; at a width or height of 2 or less only the
    // outline colour shows.
    FillRect(x, y, w, h, outline);
    FillRect(x + 1, y + 1, w - 2, h - 2, fill);
}

void ClipCanvas::FillEllipse(int cx, int cy, int rx, int ry, uint8_t colour)
{
    // The ellipse equation multiplied out by rx² × ry² to stay in integers, so those products must
    // fit an int.
    for (int dy = -ry; dy <= ry; ++dy)
        for (int dx = -rx; dx <= rx; ++dx)
            if (dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry)
                Plot(cx + dx, cy + dy, colour);
}

// Bresenham's line, both ends included: from (0,0) to (2,1) it plots (0,0), (1,1) and (2,1).
void ClipCanvas::Line(int x0, int y0, int x1, int y1, uint8_t colour)
{
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        Plot(x0, y0, colour);
        if (x0 == x1 && y0 == y1)
            return;
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}
