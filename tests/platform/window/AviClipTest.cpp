/*
 * Checks that AviClip decodes the program's own clips and those made by AviWriter, and refuses
 * damaged, oversized or special files. Most tests build bytes, by writing a clip or patching a
 * good one, then give them to Parse or Load and compare the frames' palette indices, which run
 * from the top row down. RLE8 data is stored from the bottom row up and may change only part of
 * the previous frame, so the expected pictures depend on the order of the frames. A refused clip
 * is expected to have no frames.
 */
#include "platform/window/AviClip.h"
#include "platform/os/LastError.h"
#include "resources/clips/AviWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, so callers that need its contents have
    // to check the size.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ctest runs each test in a process of its own, side by side: every process writes its own files.
std::string TempPath(const char* name)
{
    return std::string(::testing::TempDir()) + "/" + std::to_string(getpid()) + "-" + name;
}

// Offset of the first occurrence of a four-character code, or npos.
size_t Find(const std::vector<uint8_t>& bytes, const char* fourcc, size_t from = 0)
{
    // Adding 4 to the position, not subtracting it from the size, keeps the test from wrapping
    // round when there are fewer than four bytes.
    for (size_t i = from; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, fourcc, 4) == 0)
            return i;
    return std::string::npos;
}

// RIFF numbers are little-endian: 0x7FFFFFF0 is stored as F0 FF FF 7F. The four bytes must already
// exist, since the vector is not extended.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(value >> (8 * i));
}

// The parameter is a file name inside CORVANE_CLIP_DIR.
class BuiltClip : public ::testing::TestWithParam<const char*> {};

TEST_P(BuiltClip, EveryFrameDecodesAndTheClipMoves)
{
    AviClip clip;
    ASSERT_TRUE(AviClip::Load(std::string(CORVANE_CLIP_DIR) + "/" + GetParam(), clip));
    EXPECT_EQ(clip.Width(), 153);
    EXPECT_EQ(clip.Height(), 89);
    EXPECT_GE(clip.FramePeriodMs(), 20);
    ASSERT_GT(clip.FrameCount(), 1);
    // Frame 0 is compared with each later frame, so its indices must stay valid while others are
    // fetched.
    auto first = clip.FrameIndices(0);
    int changed = 0;
    for (int frame = 0; frame < clip.FrameCount(); ++frame) {
        auto indices = clip.FrameIndices(frame);
        ASSERT_EQ(indices.size(), size_t(153 * 89)) << frame;
        changed += !std::equal(indices.begin(), indices.end(), first.begin());
    }
    // More than half of the frames must differ from frame 0, which itself never counts as changed.
    EXPECT_GT(changed, clip.FrameCount() / 2);
    EXPECT_TRUE(clip.FrameIndices(clip.FrameCount()).empty());

    // Transparent playing drops the corner's colour and keeps the drawing.
    std::vector<uint32_t> argb = clip.FrameArgb(0, true);
    EXPECT_EQ(argb[0] >> 24, 0u);
    // With the background removed, more than a tenth of the pixels must stay opaque, but not all
    // of them.
    size_t opaque = std::count_if(argb.begin(), argb.end(), [](uint32_t p) { return p >> 24 == 0xFF; });
    EXPECT_GT(opaque, argb.size() / 10);
    EXPECT_LT(opaque, argb.size());
    EXPECT_EQ(clip.FrameArgb(0, false)[0], 0xFF000000u | clip.BackgroundColour());
}

INSTANTIATE_TEST_SUITE_P(Clips, BuiltClip, ::testing::Values("Busy.avi", "Idle.avi"));

// A 13 × 7 picture (odd width, padded rows) with runs, short and long literals.
std::vector<uint8_t> Pattern()
{
    std::vector<uint8_t> indices(13 * 7);
    // In the top three rows, six equal values make a run and the seven after them rise by 7, as in
    // 42, 49 up to 84, which makes a long literal. The lower rows mix short runs and singles, for
    // example 3, 4, 2, 2, 4 at the start of row 3. Indices may exceed the five palette entries
    // because the test compares indices, not colours.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            indices[y * 13 + x] = uint8_t(y < 3 ? (x < 6 ? y : x * 7 + y) : (x * x + y) % 5);
    return indices;
}

TEST(AviClip, WrittenFramesReadBackInBothEncodings)
{
    for (auto encoding : {AviWriter::Encoding::Uncompressed, AviWriter::Encoding::Rle8}) {
        std::vector<uint32_t> palette = {0x102030, 0x405060, 0xFF0000, 0x00FF00, 0x0000FF};
        AviWriter writer(13, 7, 40, palette, encoding);
        // The second frame is the first turned by half a circle, so rows or columns read in the
        // wrong direction would show.
        std::vector<uint8_t> first = Pattern(), second(first.rbegin(), first.rend());
        writer.AddFrame(first);
        writer.AddFrame(second);
        std::string path = TempPath("roundtrip.avi");
        ASSERT_TRUE(writer.Save(path));

        AviClip clip;
        ASSERT_TRUE(AviClip::Load(path, clip));
        EXPECT_EQ(clip.Width(), 13);
        EXPECT_EQ(clip.Height(), 7);
        EXPECT_EQ(clip.FramePeriodMs(), 40);
        ASSERT_EQ(clip.FrameCount(), 2);
        auto a = clip.FrameIndices(0), b = clip.FrameIndices(1);
        EXPECT_EQ(std::vector<uint8_t>(a.begin(), a.end()), first);
        EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.end()), second);
        EXPECT_EQ(clip.Palette()[2], 0xFF0000u);
        // The background is the colour of the first frame's top left pixel: index 0, thus
        // 0x102030.
        EXPECT_EQ(clip.BackgroundColour(), palette[first[0]]);
    }
}

TEST(AviClip, Rle8FramesDrawOverThePreviousFrame)
{
    AviWriter writer(4, 3, 100, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, AviWriter::Encoding::Rle8);
    // Rows from the bottom: a run, a padded literal then a single, two runs and the end of frame.
    writer.AddEncodedFrame({4, 1, 0, 0, 0, 3, 5, 6, 7, 0, 1, 8, 0, 0, 2, 2, 2, 3, 0, 1});
    writer.AddEncodedFrame({0, 2, 1, 1, 1, 9, 0, 1}); // move to (1, 1 from the bottom), one pixel
    writer.AddEncodedFrame({});                         // an empty frame repeats the last
    // The move goes up two rows to the top one, where nine pixels of 4 are cut to the four that
    // fit and do not wrap into another row.
    writer.AddEncodedFrame({0, 2, 0, 2, 9, 4, 0, 1});   // a run past the row's end is cut
    std::string path = TempPath("delta.avi");
    ASSERT_TRUE(writer.Save(path));

    AviClip clip;
    ASSERT_TRUE(AviClip::Load(path, clip));
    ASSERT_EQ(clip.FrameCount(), 4);
    auto frame = [&](int i) {
        auto span = clip.FrameIndices(i);
        return std::vector<uint8_t>(span.begin(), span.end());
    };
    EXPECT_EQ(frame(0), (std::vector<uint8_t>{2, 2, 3, 3, 5, 6, 7, 8, 1, 1, 1, 1}));
    EXPECT_EQ(frame(1), (std::vector<uint8_t>{2, 2, 3, 3, 5, 9, 7, 8, 1, 1, 1, 1}));
    EXPECT_EQ(frame(2), frame(1));
    EXPECT_EQ(frame(3), (std::vector<uint8_t>{4, 4, 4, 4, 5, 9, 7, 8, 1, 1, 1, 1}));
}

TEST(AviClip, MissingFileIsNoClip)
{
    AviClip clip;
    SetLastError(0);
    EXPECT_FALSE(AviClip::Load(TempPath("no-such-clip.avi"), clip));
    EXPECT_EQ(GetLastError(), ENOENT);
}

// Damaged copies of the busy clip: each must be refused without harm and leave no frames.
TEST(AviClip, DamagedFilesAreNoClip)
{
    const std::vector<uint8_t> good = ReadBytes(std::string(CORVANE_CLIP_DIR) + "/Busy.avi");
    ASSERT_GT(good.size(), 1000u);
    // Eight bytes skip the tag and the chunk size, so strf is the start of the bitmap header:
    // width is at 4, height at 8, planes and bit count at 12, and compression at 16.
    size_t strf = Find(good, "strf") + 8;
    size_t firstFrame = Find(good, "00dc");
    ASSERT_NE(strf, std::string::npos);
    ASSERT_NE(firstFrame, std::string::npos);

    struct Damage {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> cases;
    // Every patched case starts from a fresh copy of the good clip, so only the four bytes named
    // can be the cause of a refusal.
    auto patched = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        Put32(bytes, at, value);
        return bytes;
    };
    cases.push_back({"empty file", {}});
    cases.push_back({"not a RIFF file", patched(0, 0x46464952 + 1)});
    // The RIFF size does not count its own eight-byte header, so the full file size is eight too
    // many.
    cases.push_back({"RIFF size past the end", patched(4, uint32_t(good.size()))});
    cases.push_back({"frame chunk size past the end", patched(firstFrame + 4, 0x7FFFFFF0)});
    cases.push_back({"absurd width", patched(strf + 4, 100000)});
    cases.push_back({"zero width", patched(strf + 4, 0)});
    cases.push_back({"absurd negative height", patched(strf + 8, 0x80000000u)});
    // Two 16-bit fields share this word: one plane in the low half and 24 bits per pixel in the
    // high half.
    cases.push_back({"24-bit pixels", patched(strf + 12, 1 | 24u << 16)});
    cases.push_back({"unknown compression", patched(strf + 16, 0x34363248)});
    std::vector<uint8_t> noFrames = good;
    // Renaming the tags leaves all sizes intact, so the file is still well formed and lacks only
    // frames.
    for (size_t at = Find(noFrames, "00dc"); at != std::string::npos; at = Find(noFrames, "00dc", at + 4))
        std::memcpy(noFrames.data() + at, "JUNK", 4);
    cases.push_back({"zero frames", noFrames});
    std::vector<uint8_t> brokenCode = good; // a literal run that claims more bytes than the frame holds
    // The frame's data starts eight bytes after its tag. The code asks for 255 literal bytes,
    // while the chunk size of 4 leaves only two after it.
    brokenCode[firstFrame + 8] = 0;
    brokenCode[firstFrame + 9] = 255;
    Put32(brokenCode, firstFrame + 4, 4);
    cases.push_back({"cut RLE8 code", brokenCode});
    // The odd step makes the cuts fall on both odd and even offsets, inside headers as well as
    // frame data.
    for (size_t length = 0; length < good.size(); length += 509)
        cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + length)});

    for (const Damage& damage : cases) {
        AviClip clip;
        EXPECT_FALSE(AviClip::Parse(damage.bytes, clip)) << damage.what << " (" << damage.bytes.size() << " bytes)";
        EXPECT_EQ(clip.FrameCount(), 0) << damage.what;
        EXPECT_TRUE(clip.FrameIndices(0).empty()) << damage.what;
    }

    std::string path = TempPath("truncated.avi");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(good.data()), 2000);
    AviClip clip;
    EXPECT_FALSE(AviClip::Load(path, clip));
}

// A one-pixel RLE8 clip whose frames are the given codes, as the file's bytes.
std::vector<uint8_t> TinyRle8Clip(const std::vector<std::vector<uint8_t>>& codes)
{
    AviWriter writer(1, 1, 100, {0x000000, 0x111111, 0x222222, 0x333333}, AviWriter::Encoding::Rle8);
    for (const std::vector<uint8_t>& code : codes)
        writer.AddEncodedFrame(code);
    std::string path = TempPath("tiny.avi");
    EXPECT_TRUE(writer.Save(path));
    return ReadBytes(path);
}

// The clip with its movie list's contents wrapped in `depth` nested "rec " lists.
std::vector<uint8_t> NestedInRecLists(const std::vector<uint8_t>& clip, size_t depth)
{
    size_t movi = Find(clip, "movi");
    // A list's size counts its four-byte type, so the contents start at movi + 4 and end at movi +
    // moviSize.
    uint32_t moviSize = uint32_t(clip[movi - 4] | clip[movi - 3] << 8 | clip[movi - 2] << 16 | clip[movi - 1] << 24);
    std::vector<uint8_t> body(clip.begin() + movi + 4, clip.begin() + movi + moviSize);
    std::vector<uint8_t> nested;
    nested.reserve(12 * depth + body.size());
    for (size_t level = 0; level < depth; ++level) {
        size_t at = nested.size();
        nested.resize(at + 12);
        std::memcpy(nested.data() + at, "LIST", 4);
        // Each level holds its own type, the 12-byte headers of the levels inside it and the body.
        // With depth 3 and a body of 20 bytes the sizes are 48, 36 and 24.
        Put32(nested, at + 4, uint32_t(4 + 12 * (depth - level - 1) + body.size()));
        std::memcpy(nested.data() + at + 8, "rec ", 4);
    }
    nested.insert(nested.end(), body.begin(), body.end());
    std::vector<uint8_t> result(clip.begin(), clip.begin() + movi + 4);
    result.insert(result.end(), nested.begin(), nested.end());
    result.insert(result.end(), clip.begin() + movi + moviSize, clip.end());
    // The movie list and the whole file grow by 12 bytes a level, and both sizes must agree with
    // that or the clip would be refused for another reason.
    Put32(result, movi - 4, uint32_t(moviSize + 12 * depth));
    Put32(result, 4, uint32_t(result.size() - 8));
    return result;
}

TEST(AviClip, FramesInRecListsPlayAndDeepNestingIsRefused)
{
    // Each frame is a run of one pixel and an end code, so the second frame shows index 3.
    const std::vector<uint8_t> clip = TinyRle8Clip({{1, 2, 0, 1}, {1, 3, 0, 1}});
    for (size_t depth : {0, 1, 3}) {
        AviClip read;
        ASSERT_TRUE(AviClip::Parse(NestedInRecLists(clip, depth), read)) << depth;
        ASSERT_EQ(read.FrameCount(), 2) << depth;
        EXPECT_EQ(read.FrameIndices(1)[0], 3) << depth;
    }
    // 1.2 MB of nested lists once overflowed the stack.
    for (size_t depth : {size_t(9), size_t(100000)}) {
        AviClip read;
        EXPECT_FALSE(AviClip::Parse(NestedInRecLists(clip, depth), read)) << depth;
        EXPECT_EQ(read.FrameCount(), 0);
    }
}

TEST(AviClip, RunsOutsideTheFrameAreSkippedAndAFrameFarLargerThanItNeedsIsRefused)
{
    // Runs past the row's end and above the top row leave the one pixel as drawn.
    std::vector<uint8_t> outside = {255, 2, 255, 3, 0, 0, 255, 1, 0, 0, 7, 3, 0, 1};
    AviClip read;
    ASSERT_TRUE(AviClip::Parse(TinyRle8Clip({outside}), read));
    EXPECT_EQ(read.FrameIndices(0)[0], 2);

    // Megabytes of runs that all fall outside a 1 × 1 frame: refused before any is decoded.
    std::vector<uint8_t> costly;
    // Each round adds four bytes, 4 MiB in all, for a frame of a single pixel. The good first
    // frame does not save the clip.
    for (int i = 0; i < 1 << 20; ++i)
        costly.insert(costly.end(), {255, 1, 0, 0});
    EXPECT_FALSE(AviClip::Parse(TinyRle8Clip({{1, 2, 0, 1}, costly}), read));
    EXPECT_EQ(GetLastError(), EINVAL);

    // Neither may a small clip hide in a file padded far past what its frames need.
    std::vector<uint8_t> padded = TinyRle8Clip({{1, 2, 0, 1}});
    size_t riffEnd = padded.size();
    // The padding is a proper chunk with a matching RIFF size, so the refusal is due to the length
    // alone.
    padded.resize(riffEnd + 8 + (2u << 20));
    std::memcpy(padded.data() + riffEnd, "JUNK", 4);
    Put32(padded, riffEnd + 4, 2u << 20);
    Put32(padded, 4, uint32_t(padded.size() - 8));
    EXPECT_FALSE(AviClip::Parse(padded, read));
}

TEST(AviClip, WhatIsNoRegularFileIsNeitherOpenedNorRead)
{
    std::string fifo = TempPath("clip-fifo.avi");
    // mkfifo fails if the name exists, so a FIFO left by an interrupted run is removed first.
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        int error;
    } cases[] = {{fifo, kErrorIsFifo}, {"/dev/zero", kErrorIsDevice}, {::testing::TempDir(), EISDIR}};
    for (const Case& c : cases) {
        AviClip clip;
        EXPECT_FALSE(AviClip::Load(c.path, clip)) << c.path; // a FIFO without a writer once hung here
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
    std::remove(fifo.c_str());
}

} // namespace
