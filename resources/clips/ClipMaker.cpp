// Draws the frame's two animation clips and writes them as AVI files into the folder given:
// "Busy.avi" (packets travel between a computer and the router) and "Idle.avi" (the router's
// status light glows gently). Both fit the frame's animation placeholder.

#include "resources/clips/AviWriter.h"
#include "resources/clips/ClipCanvas.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kWidth = 153;
constexpr int kHeight = 89;

// Palette slots. The background comes first: a transparent animation drops the colour of the
// first pixel, so it must be a colour the drawing never uses.
enum Colour : uint8_t {
    kBackground,
    kOutline,
    kBezel,
    kBezelLight,
    kShadow,
    kScreen,
    kScreenText,
    kRouterBody,
    kRouterTop,
    kCable,
    kPacketOut,
    kPacketIn,
    kLedOff,
    kAmber,
    kWhite,
    kGreenFirst, // kGreenLevels shades of green, dim to bright
};
constexpr int kGreenLevels = 12;

constexpr uint32_t kFixedColours[] = {
    0xFF00FF, // background
    0x202020, // outline
    0xA0A4AC, // bezel
    0xD4D8DE, // bezel highlight
    0x60646C, // shadow
    0x2F6FC0, // screen
    0xA8CCF4, // text on the screen
    0x3C465A, // router body
    0x66738C, // router top
    0x303030, // cable
    0xFF9614, // packet to the router
    0x2EC850, // packet to the computer
    0x1E3C1E, // lamp off
    0xFFBE00, // amber lamp
    0xFFFFFF, // white
};

std::vector<uint32_t> MakePalette()
{
    std::vector<uint32_t> palette(std::begin(kFixedColours), std::end(kFixedColours));
    for (int level = 0; level < kGreenLevels; ++level) {
        double t = double(level) / (kGreenLevels - 1);
        auto channel = [t](int dim, int bright) { return uint32_t(dim + (bright - dim) * t + 0.5); };
        palette.push_back(channel(0x1E, 0x60) << 16 | channel(0x3C, 0xFF) << 8 | channel(0x1E, 0x60));
    }
    return palette;
}

// The cable from the computer to the router, as corners of a path.
struct Point {
    int x, y;
};
constexpr Point kCablePath[] = {{44, 54}, {54, 54}, {54, 76}, {92, 76}, {92, 62}, {102, 62}};

// The point at fraction t (0 at the computer, 1 at the router) along the cable.
Point AlongCable(double t)
{
    double total = 0;
    for (size_t i = 1; i < std::size(kCablePath); ++i)
        total += std::abs(kCablePath[i].x - kCablePath[i - 1].x) + std::abs(kCablePath[i].y - kCablePath[i - 1].y);
    double left = t * total;
    for (size_t i = 1; i < std::size(kCablePath); ++i) {
        Point a = kCablePath[i - 1], b = kCablePath[i];
        double length = std::abs(b.x - a.x) + std::abs(b.y - a.y);
        if (left <= length || i + 1 == std::size(kCablePath)) {
            double f = length > 0 ? std::min(1.0, left / length) : 0;
            return {int(std::lround(a.x + (b.x - a.x) * f)), int(std::lround(a.y + (b.y - a.y) * f))};
        }
        left -= length;
    }
    return kCablePath[0];
}

void DrawComputer(ClipCanvas& canvas, int progress)
{
    canvas.Box(6, 8, 46, 38, kBezel, kOutline);        // monitor
    canvas.FillRect(7, 9, 44, 1, kBezelLight);
    canvas.Box(10, 12, 38, 28, kScreen, kOutline);     // screen
    for (int line = 0; line < 3; ++line)               // lines of text on the screen
        canvas.FillRect(13, 15 + 5 * line, 20 + 6 * (line % 2), 2, kScreenText);
    if (progress >= 0) {                               // a progress bar while busy
        canvas.Box(13, 32, 32, 5, kScreen, kScreenText);
        canvas.FillRect(14, 33, progress, 3, kWhite);
    }
    canvas.Box(24, 46, 10, 6, kBezel, kOutline);       // stand
    canvas.Box(14, 52, 30, 5, kBezel, kOutline);       // foot
    canvas.Box(6, 60, 34, 8, kBezelLight, kOutline);   // keyboard
    for (int key = 0; key < 7; ++key)
        canvas.FillRect(9 + 4 * key, 63, 3, 2, kShadow);
}

void DrawCable(ClipCanvas& canvas)
{
    for (size_t i = 1; i < std::size(kCablePath); ++i)
        canvas.Line(kCablePath[i - 1].x, kCablePath[i - 1].y, kCablePath[i].x, kCablePath[i].y, kCable);
}

// The router with its lamps: power, line status (a shade of green) and the two channels.
void DrawRouter(ClipCanvas& canvas, uint8_t status, uint8_t channel1, uint8_t channel2)
{
    canvas.Box(102, 50, 46, 6, kRouterTop, kOutline);
    canvas.Box(102, 55, 46, 14, kRouterBody, kOutline);
    canvas.FillRect(103, 51, 44, 1, kBezelLight);
    canvas.FillRect(105, 70, 6, 2, kOutline);          // feet
    canvas.FillRect(139, 70, 6, 2, kOutline);
    const uint8_t lamps[] = {uint8_t(kGreenFirst + kGreenLevels - 1), status, channel1, channel2};
    for (int i = 0; i < 4; ++i)
        canvas.Box(107 + 9 * i, 60, 5, 4, lamps[i], kOutline);
}

void DrawPacket(ClipCanvas& canvas, double t, uint8_t colour)
{
    Point p = AlongCable(t);
    canvas.Box(p.x - 3, p.y - 3, 7, 7, colour, kOutline);
}

bool MakeBusy(const std::string& path)
{
    constexpr int kFrames = 24;
    AviWriter writer(kWidth, kHeight, 75, MakePalette(), AviWriter::Encoding::Rle8);
    for (int frame = 0; frame < kFrames; ++frame) {
        ClipCanvas canvas(kWidth, kHeight, kBackground);
        DrawComputer(canvas, 30 * frame / (kFrames - 1));
        DrawCable(canvas);
        bool blink = (frame / 3) % 2 == 0;
        DrawRouter(canvas, kGreenFirst + kGreenLevels - 1, blink ? kAmber : kLedOff, blink ? kLedOff : kAmber);
        double t = double(frame) / kFrames;
        DrawPacket(canvas, t, kPacketOut);
        DrawPacket(canvas, 1.0 - std::fmod(t + 0.5, 1.0), kPacketIn);
        writer.AddFrame(canvas.Pixels());
    }
    return writer.Save(path);
}

bool MakeIdle(const std::string& path)
{
    constexpr int kFrames = 20;
    AviWriter writer(kWidth, kHeight, 100, MakePalette(), AviWriter::Encoding::Uncompressed);
    for (int frame = 0; frame < kFrames; ++frame) {
        ClipCanvas canvas(kWidth, kHeight, kBackground);
        DrawComputer(canvas, -1);
        DrawCable(canvas);
        double glow = 0.5 + 0.5 * std::cos(2 * M_PI * frame / kFrames);
        auto level = uint8_t(kGreenFirst + std::lround(glow * (kGreenLevels - 1)));
        DrawRouter(canvas, level, kLedOff, kLedOff);
        writer.AddFrame(canvas.Pixels());
    }
    return writer.Save(path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\nwrites Busy.avi and Idle.avi into FOLDER\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    struct Clip {
        const char* name;
        bool (*make)(const std::string& path);
    };
    for (Clip clip : {Clip{"Busy.avi", MakeBusy}, Clip{"Idle.avi", MakeIdle}}) {
        std::string path = folder + "/" + clip.name;
        if (!clip.make(path)) {
            std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], path.c_str(), std::strerror(errno));
            return 1;
        }
    }
    return 0;
}
