/*
 * Builds an AVI file with one video stream of 8-bit palette images, stored either raw or as RLE8.
 * AddFrame encodes each picture at once and keeps only the encoded bytes, so Save merely lays out
 * headers, frames and index in memory and writes them in one go. Pictures come in top row first,
 * one byte a pixel, and are stored bottom row first. Save changes no member, so it can be called
 * again, also after further frames.
 */
#include "resources/clips/AviWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Collects little-endian RIFF data. Chunks nest: each Open needs its own Close, inner ones first,
// so that the outer size covers them.
class ByteWriter {
public:
    void Fourcc(const char* text) { bytes.insert(bytes.end(), text, text + 4); }
    void U16(uint32_t value)
    {
        bytes.push_back(uint8_t(value));
        bytes.push_back(uint8_t(value >> 8));
    }
    void U32(uint32_t value)
    {
        U16(value & 0xFFFF);
        U16(value >> 16);
    }
    void Bytes(const std::vector<uint8_t>& data) { bytes.insert(bytes.end(), data.begin(), data.end()); }

    // Starts a chunk (or, with a list type, a list) whose size Close fills in.
    size_t Open(const char* id, const char* listType = nullptr)
    {
        Fourcc(id);
        size_t sizeAt = bytes.size();
        U32(0);
        if (listType)
            Fourcc(listType);
        return sizeAt;
    }
    void Close(size_t sizeAt)
    {
        // The size leaves out the id, the size field itself and the pad byte. A chunk of 5 bytes
        // records 5 and then takes 6, and the enclosing list, closed later, counts all 6.
        uint32_t size = uint32_t(bytes.size() - sizeAt - 4);
        for (int i = 0; i < 4; ++i)
            bytes[sizeAt + i] = uint8_t(size >> (8 * i));
        if (size & 1)
            bytes.push_back(0);
    }

    std::vector<uint8_t> bytes;
};

// The two flags share a value but belong to different fields: the first goes into the main header,
// the second into each index entry.
constexpr uint32_t kHasIndex = 0x10;
constexpr uint32_t kKeyFrame = 0x10;

} // namespace

AviWriter::AviWriter(int width, int height, int framePeriodMs, std::vector<uint32_t> palette, Encoding encoding)
    : width(width), height(height), framePeriodMs(framePeriodMs), palette(std::move(palette)), encoding(encoding)
{
    // The header announces 256 colours, so a shorter palette is filled up with black and a longer
    // one is cut.
    this->palette.resize(256, 0);
}

void AviWriter::AddFrame(const std::vector<uint8_t>& indices)
{
    frames.push_back(EncodeFrame(indices));
}

// The picture must hold at least width * height bytes, as neither encoding checks its length.
std::vector<uint8_t> AviWriter::EncodeFrame(const std::vector<uint8_t>& indices) const
{
    if (encoding == Encoding::Rle8)
        return EncodeRle8(indices, width, height);
    // Raw rows are padded to a multiple of four bytes: a width of 5 gives a stride of 8, with
    // three zero bytes.
    size_t stride = (size_t(width) + 3) & ~size_t(3);
    std::vector<uint8_t> rows(stride * height, 0);
    for (int row = 0; row < height; ++row) // bottom row first
        std::memcpy(rows.data() + stride * row, indices.data() + size_t(height - 1 - row) * width, width);
    return rows;
}

std::vector<uint8_t> AviWriter::EncodeRle8(const std::vector<uint8_t>& indices, int width, int height)
{
    std::vector<uint8_t> code;
    for (int row = height - 1; row >= 0; --row) {
        const uint8_t* line = indices.data() + size_t(row) * width;
        int x = 0;
        while (x < width) {
            int run = 1;
            // The count must fit one byte, so 300 equal pixels become runs of 255 and 45.
            while (x + run < width && run < 255 && line[x + run] == line[x])
                ++run;
            if (run >= 2) {
                code.push_back(uint8_t(run));
                code.push_back(line[x]);
                x += run;
                continue;
            }
            // Gather pixels that do not repeat into one literal run; literals need three or more.
            int literal = 1;
            // Stops before a pixel that equals its successor, leaving it to start a run. The row 1
            // 2 3 4 4 4 gives the literal 0 3 1 2 3 0, with a pad byte, and then the run 3 4.
            while (x + literal < width && literal < 255
                   && (x + literal + 1 >= width || line[x + literal] != line[x + literal + 1]))
                ++literal;
            // After a zero byte, the values 0, 1 and 2 are escape codes, so one or two pixels are
            // written as runs of length one.
            if (literal < 3) {
                for (int i = 0; i < literal; ++i) {
                    code.push_back(1);
                    code.push_back(line[x + i]);
                }
            } else {
                code.push_back(0);
                code.push_back(uint8_t(literal));
                code.insert(code.end(), line + x, line + x + literal);
                if (literal & 1)
                    code.push_back(0);
            }
            x += literal;
        }
        // Zero, zero ends a row; zero, one after the last row ends the picture.
        code.push_back(0);
        code.push_back(0);
    }
    code.push_back(0);
    code.push_back(1);
    return code;
}

bool AviWriter::Save(const std::string& path) const
{
    bool rle = encoding == Encoding::Rle8;
    uint32_t largest = 0;
    for (const auto& frame : frames)
        largest = std::max(largest, uint32_t(frame.size()));
    uint32_t periodUs = uint32_t(framePeriodMs) * 1000u;

    ByteWriter out;
    size_t riff = out.Open("RIFF", "AVI ");
    size_t hdrl = out.Open("LIST", "hdrl");
    size_t avih = out.Open("avih");
    out.U32(periodUs);
    // Peak bytes per second, multiplied in 64 bits so that large frames do not overflow. The
    // period must not be zero.
    out.U32(uint32_t(uint64_t(largest) * 1000u / uint32_t(framePeriodMs)));
    out.U32(0);
    out.U32(kHasIndex);
    out.U32(uint32_t(frames.size()));
    out.U32(0);
    out.U32(1); // streams
    out.U32(largest);
    out.U32(uint32_t(width));
    out.U32(uint32_t(height));
    for (int i = 0; i < 4; ++i)
        out.U32(0);
    out.Close(avih);

    size_t strl = out.Open("LIST", "strl");
    size_t strh = out.Open("strh");
    out.Fourcc("vids");
    out.Fourcc(rle ? "mrle" : "DIB ");
    out.U32(0);         // flags
    out.U32(0);         // priority, language
    out.U32(0);         // initial frames
    out.U32(periodUs);  // scale
    out.U32(1000000);   // rate: scale / rate is the frame period in seconds
    out.U32(0);         // start
    out.U32(uint32_t(frames.size()));
    out.U32(largest);
    out.U32(0xFFFFFFFFu); // quality: default
    out.U32(0);         // sample size: varies
    out.U16(0);
    out.U16(0);
    out.U16(uint32_t(width));
    out.U16(uint32_t(height));
    out.Close(strh);
    size_t strf = out.Open("strf");
    out.U32(40);
    out.U32(uint32_t(width));
    out.U32(uint32_t(height)); // positive: bottom row first
    out.U16(1);
    out.U16(8);
    out.U32(rle ? 1 : 0);
    // Uses the same row rounding as EncodeFrame: 5 by 4 pixels give 8 * 4 = 32 bytes.
    out.U32(rle ? 0 : uint32_t(((width + 3) & ~3) * height));
    out.U32(0);
    out.U32(0);
    out.U32(256);
    out.U32(0);
    // Colours are 0xRRGGBB, so the low byte, blue, goes first as the palette format wants.
    for (uint32_t colour : palette) {
        out.bytes.push_back(uint8_t(colour));
        out.bytes.push_back(uint8_t(colour >> 8));
        out.bytes.push_back(uint8_t(colour >> 16));
        out.bytes.push_back(0);
    }
    out.Close(strf);
    out.Close(strl);
    out.Close(hdrl);

    const char* frameId = rle ? "00dc" : "00db";
    size_t movi = out.Open("LIST", "movi");
    size_t moviType = movi + 4; // index offsets count from the list type
    std::vector<uint32_t> offsets;
    for (const auto& frame : frames) {
        // Taken before Open, so it points at the chunk's id; the first frame has offset 4.
        offsets.push_back(uint32_t(out.bytes.size() - moviType));
        size_t chunk = out.Open(frameId);
        out.Bytes(frame);
        out.Close(chunk);
    }
    out.Close(movi);

    size_t idx1 = out.Open("idx1");
    for (size_t i = 0; i < frames.size(); ++i) {
        out.Fourcc(frameId);
        // Each frame is encoded whole, without reference to the one before, so all are key frames.
        out.U32(kKeyFrame);
        out.U32(offsets[i]);
        out.U32(uint32_t(frames[i].size()));
    }
    out.Close(idx1);
    out.Close(riff);

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(out.bytes.data(), 1, out.bytes.size(), file) == out.bytes.size();
    // Closing flushes buffered data, so a write error may show only here.
    if (std::fclose(file) != 0)
        written = false;
    return written;
}
