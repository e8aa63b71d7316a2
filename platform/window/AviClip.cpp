#include "platform/window/AviClip.h"

#include "platform/os/LastError.h"
#include "platform/os/RegularFile.h"

#include <algorithm>
#include <cstring>

namespace {

// Limits past which a file is taken as damaged rather than as a clip worth playing.
constexpr int kMaxSide = 4096;
constexpr size_t kMaxFileBytes = 64u << 20;
constexpr size_t kMaxDecodedBytes = 64u << 20;
constexpr size_t kMaxFrames = 100000;
constexpr size_t kMaxHeaderChunks = 1024; // in the file's top list, its header list, a stream's list
// "rec " lists group a frame's chunks; they nest one deep in practice.
constexpr size_t kMaxListDepth = 8;
// Room in the file for headers, index and padding beyond what its frames can need.
constexpr size_t kFileSlackBytes = 1u << 20;
constexpr size_t kChunkSlackBytes = 4096;

constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionRle8 = 1;

uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Read16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

bool IsFourcc(const uint8_t* p, const char* fourcc)
{
    return std::memcmp(p, fourcc, 4) == 0;
}

struct Chunk {
    const uint8_t* id;
    std::span<const uint8_t> data;
};

// Splits the body of a RIFF list into its chunks. False when a chunk claims more bytes than its
// list holds or the list holds more chunks than a header list ever does; the pad byte after an
// odd-sized chunk may be missing at the very end.
bool SplitChunks(std::span<const uint8_t> body, std::vector<Chunk>& chunks)
{
    size_t pos = 0;
    while (pos < body.size()) {
        if (body.size() - pos < 8)
            return false;
        uint32_t size = Read32(body.data() + pos + 4);
        if (size > body.size() - pos - 8)
            return false;
        if (chunks.size() >= kMaxHeaderChunks)
            return false;
        chunks.push_back({body.data() + pos, body.subspan(pos + 8, size)});
        pos += 8 + size + (size & 1);
    }
    return true;
}

// The list type of a LIST chunk, or null when the chunk is not a list.
const uint8_t* ListType(const Chunk& chunk)
{
    if (!IsFourcc(chunk.id, "LIST") || chunk.data.size() < 4)
        return nullptr;
    return chunk.data.data();
}

struct StreamInfo {
    uint32_t microSecPerFrame = 0;
    uint32_t scale = 0;
    uint32_t rate = 0;
    int streamIndex = -1;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t compression = 0;
    std::vector<uint32_t> palette;
};

bool ReadFormat(std::span<const uint8_t> strf, StreamInfo& info)
{
    if (strf.size() < 40)
        return false;
    const uint8_t* p = strf.data();
    uint32_t headerSize = Read32(p);
    info.width = int32_t(Read32(p + 4));
    info.height = int32_t(Read32(p + 8));
    uint16_t bitCount = Read16(p + 14);
    info.compression = Read32(p + 16);
    uint32_t colours = Read32(p + 32);
    if (bitCount != 8 || (info.compression != kCompressionNone && info.compression != kCompressionRle8))
        return false;
    if (colours == 0 || colours > 256)
        colours = 256;
    if (headerSize < 40 || headerSize > strf.size() || (strf.size() - headerSize) / 4 < colours)
        return false;
    info.palette.assign(256, 0);
    for (uint32_t i = 0; i < colours; ++i) {
        const uint8_t* quad = p + headerSize + 4 * i; // blue, green, red, reserved
        info.palette[i] = uint32_t(quad[2]) << 16 | uint32_t(quad[1]) << 8 | quad[0];
    }
    return true;
}

// Reads the header list: the main header and the first video stream's header and format.
bool ReadHeaders(std::span<const uint8_t> hdrl, StreamInfo& info)
{
    std::vector<Chunk> chunks;
    if (!SplitChunks(hdrl, chunks))
        return false;
    int streamIndex = 0;
    for (const Chunk& chunk : chunks) {
        if (IsFourcc(chunk.id, "avih") && chunk.data.size() >= 4) {
            info.microSecPerFrame = Read32(chunk.data.data());
            continue;
        }
        const uint8_t* type = ListType(chunk);
        if (!type || !IsFourcc(type, "strl"))
            continue;
        int thisStream = streamIndex++;
        if (info.streamIndex >= 0)
            continue;
        std::vector<Chunk> parts;
        if (!SplitChunks(chunk.data.subspan(4), parts))
            return false;
        const Chunk* strh = nullptr;
        const Chunk* strf = nullptr;
        for (const Chunk& part : parts) {
            if (IsFourcc(part.id, "strh"))
                strh = &part;
            else if (IsFourcc(part.id, "strf"))
                strf = &part;
        }
        if (!strh || strh->data.size() < 28 || !IsFourcc(strh->data.data(), "vids"))
            continue;
        if (!strf || !ReadFormat(strf->data, info))
            return false;
        info.scale = Read32(strh->data.data() + 20);
        info.rate = Read32(strh->data.data() + 24);
        info.streamIndex = thisStream;
    }
    return info.streamIndex >= 0;
}

// Collects the video stream's frame chunks from the movie list, including those grouped in
// "rec " lists. Walked with a stack of its own, bounded in depth and in frames, so that no file
// can exhaust the program's stack or memory.
bool CollectFrames(std::span<const uint8_t> movi, int streamIndex, std::vector<std::span<const uint8_t>>& frames)
{
    const char tag[2] = {char('0' + streamIndex / 10 % 10), char('0' + streamIndex % 10)};
    std::vector<std::span<const uint8_t>> open{movi}; // the unread rest of each list entered
    while (!open.empty()) {
        std::span<const uint8_t>& body = open.back();
        if (body.empty()) {
            open.pop_back();
            continue;
        }
        if (body.size() < 8)
            return false;
        uint32_t size = Read32(body.data() + 4);
        if (size > body.size() - 8)
            return false;
        Chunk chunk{body.data(), body.subspan(8, size)};
        body = body.subspan(std::min(body.size(), size_t(8) + size + (size & 1)));
        if (const uint8_t* type = ListType(chunk)) {
            if (IsFourcc(type, "rec ")) {
                if (open.size() > kMaxListDepth)
                    return false;
                open.push_back(chunk.data.subspan(4)); // invalidates `body`, no longer used
            }
            continue;
        }
        if (std::memcmp(chunk.id, tag, 2) == 0 && chunk.id[2] == 'd' && (chunk.id[3] == 'b' || chunk.id[3] == 'c')) {
            if (frames.size() >= kMaxFrames)
                return false;
            frames.push_back(chunk.data);
        }
    }
    return true;
}

// An uncompressed frame: rows padded to four bytes, bottom row first unless the height is
// negative.
bool DecodeUncompressed(std::span<const uint8_t> data, int width, int height, bool bottomUp, uint8_t* out)
{
    size_t stride = (size_t(width) + 3) & ~size_t(3);
    if (data.size() < stride * size_t(height))
        return false;
    for (int row = 0; row < height; ++row) {
        int target = bottomUp ? height - 1 - row : row;
        std::memcpy(out + size_t(target) * width, data.data() + stride * row, width);
    }
    return true;
}

// An RLE8 frame, drawn over the previous frame's pixels (runs and deltas leave the rest as it
// was). Only the part of a run inside the frame is drawn, so pixels outside it cost nothing; a
// code cut off by the end of the data is damage.
bool DecodeRle8(std::span<const uint8_t> data, int width, int height, uint8_t* out)
{
    long x = 0, y = 0; // y counts rows from the bottom; both only grow, by at most 255 a code
    auto draw = [&](const uint8_t* literal, uint8_t value, long count) {
        if (y < height && x < width) {
            size_t inside = size_t(std::min(count, long(width) - x));
            uint8_t* at = out + size_t(height - 1 - y) * size_t(width) + size_t(x);
            if (literal)
                std::memcpy(at, literal, inside);
            else
                std::memset(at, value, inside);
        }
        x += count;
    };
    size_t pos = 0;
    while (pos + 2 <= data.size()) {
        uint8_t count = data[pos];
        uint8_t value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            draw(nullptr, value, count);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of frame
            return true;
        } else if (value == 2) { // move right and up
            if (data.size() - pos < 2)
                return false;
            x += data[pos];
            y += data[pos + 1];
            pos += 2;
        } else { // a literal run, padded to an even length
            size_t padded = value + (value & 1u);
            if (data.size() - pos < value)
                return false;
            draw(data.data() + pos, 0, value);
            pos += padded;
        }
    }
    return pos >= data.size();
}

} // namespace

bool AviClip::Load(const std::string& path, AviClip& clip)
{
    clip = AviClip();
    std::string bytes;
    if (!RegularFile::Read(path, kMaxFileBytes, bytes))
        return false;
    return Parse(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), clip);
}

bool AviClip::Parse(std::span<const uint8_t> bytes, AviClip& clip)
{
    clip = AviClip();
    auto damaged = [] {
        SetLastError(EINVAL);
        return false;
    };
    if (bytes.size() < 12 || !IsFourcc(bytes.data(), "RIFF") || !IsFourcc(bytes.data() + 8, "AVI "))
        return damaged();
    uint32_t riffSize = Read32(bytes.data() + 4);
    if (riffSize < 4 || riffSize > bytes.size() - 8)
        return damaged();
    std::vector<Chunk> chunks;
    if (!SplitChunks(bytes.subspan(12, riffSize - 4), chunks))
        return damaged();

    StreamInfo info;
    std::span<const uint8_t> movi;
    bool haveHeaders = false, haveMovie = false;
    for (const Chunk& chunk : chunks) {
        const uint8_t* type = ListType(chunk);
        if (!type)
            continue;
        if (IsFourcc(type, "hdrl") && !haveHeaders) {
            if (!ReadHeaders(chunk.data.subspan(4), info))
                return damaged();
            haveHeaders = true;
        } else if (IsFourcc(type, "movi") && !haveMovie) {
            movi = chunk.data.subspan(4);
            haveMovie = true;
        }
    }
    if (!haveHeaders || !haveMovie)
        return damaged();

    bool bottomUp = info.height > 0;
    long width = info.width;
    long height = bottomUp ? long(info.height) : -long(info.height);
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide)
        return damaged();
    if (!bottomUp && info.compression == kCompressionRle8)
        return damaged();

    std::vector<std::span<const uint8_t>> frames;
    if (!CollectFrames(movi, info.streamIndex, frames) || frames.empty())
        return damaged();
    size_t frameBytes = size_t(width) * size_t(height);
    if (frames.size() > kMaxDecodedBytes / frameBytes)
        return damaged();
    // The most a frame can take: RLE8 at its worst spends two bytes a pixel and two a row, an
    // uncompressed frame pads each row to four bytes. More is no clip but a file made to cost.
    size_t stride = (size_t(width) + 3) & ~size_t(3);
    size_t frameLimit = 2 * (stride + 1) * size_t(height) + kChunkSlackBytes;
    for (std::span<const uint8_t> frame : frames) {
        if (frame.size() > frameLimit)
            return damaged();
    }
    if (bytes.size() > kFileSlackBytes + frames.size() * (frameLimit + kChunkSlackBytes))
        return damaged();

    AviClip result;
    result.width = int(width);
    result.height = int(height);
    result.palette = std::move(info.palette);
    result.pixels.assign(frameBytes * frames.size(), 0);
    for (size_t i = 0; i < frames.size(); ++i) {
        uint8_t* out = result.pixels.data() + frameBytes * i;
        if (i > 0) // an empty chunk repeats the previous frame; RLE draws over it
            std::memcpy(out, out - frameBytes, frameBytes);
        if (frames[i].empty())
            continue;
        bool decoded = info.compression == kCompressionRle8
            ? DecodeRle8(frames[i], result.width, result.height, out)
            : DecodeUncompressed(frames[i], result.width, result.height, bottomUp, out);
        if (!decoded)
            return damaged();
    }
    result.frameCount = int(frames.size());

    uint64_t periodUs = info.microSecPerFrame;
    if (periodUs == 0 && info.rate != 0)
        periodUs = uint64_t(info.scale) * 1000000u / info.rate;
    uint64_t periodMs = periodUs == 0 ? 100 : (periodUs + 500) / 1000;
    result.framePeriodMs = int(periodMs < 1 ? 1 : periodMs > 60000 ? 60000 : periodMs);

    clip = std::move(result);
    return true;
}

std::span<const uint8_t> AviClip::FrameIndices(int frame) const
{
    if (frame < 0 || frame >= frameCount)
        return {};
    size_t frameBytes = size_t(width) * size_t(height);
    return std::span<const uint8_t>(pixels).subspan(frameBytes * frame, frameBytes);
}

std::vector<uint32_t> AviClip::FrameArgb(int frame, bool transparent) const
{
    std::span<const uint8_t> indices = FrameIndices(frame);
    std::vector<uint32_t> argb(indices.size());
    uint32_t background = BackgroundColour();
    for (size_t i = 0; i < indices.size(); ++i) {
        uint32_t colour = palette[indices[i]];
        argb[i] = transparent && colour == background ? 0u : 0xFF000000u | colour;
    }
    return argb;
}

uint32_t AviClip::BackgroundColour() const
{
    return pixels.empty() ? 0 : palette[pixels[0]];
}
