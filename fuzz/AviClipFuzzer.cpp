// The AVI reader: a clip read has sane dimensions and every frame whole; what is refused leaves
// no clip; reading is deterministic.
#include "fuzz/FuzzSupport.h"

#include "platform/window/AviClip.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8_t> bytes(data, size);
    AviClip clip;
    if (!AviClip::Parse(bytes, clip)) {
        // Frame 0 is asked for although the count must be 0: an index without a frame has to give
        // an empty result, so nothing of a half-read clip can be reached.
        FUZZ_CHECK(clip.FrameCount() == 0 && clip.FrameIndices(0).empty(), "a refused clip kept frames");
        return 0;
    }
    FUZZ_CHECK(clip.Width() >= 1 && clip.Width() <= 4096 && clip.Height() >= 1 && clip.Height() <= 4096,
               "a clip of " + std::to_string(clip.Width()) + " x " + std::to_string(clip.Height()));
    FUZZ_CHECK(clip.FrameCount() >= 1, "a clip without frames");
    FUZZ_CHECK(clip.FramePeriodMs() >= 1 && clip.FramePeriodMs() <= 60000, "a frame period out of range");
    FUZZ_CHECK(clip.Palette().size() == 256, "a palette of other than 256 entries");
    // One palette index per pixel. The largest picture allowed, 4096 x 4096, has 16777216 of them,
    // so the bound below (67108864) admits four such frames and a fifth fails.
    const size_t frameBytes = size_t(clip.Width()) * size_t(clip.Height());
    // The decoded clip is bounded by what the file holds: no file makes the reader spend more.
    FUZZ_CHECK(frameBytes * size_t(clip.FrameCount()) <= (64u << 20), "more decoded than the reader allows");
    for (int frame = 0; frame < clip.FrameCount(); ++frame)
        FUZZ_CHECK(clip.FrameIndices(frame).size() == frameBytes, "frame " + std::to_string(frame) + " is not whole");
    FUZZ_CHECK(clip.FrameIndices(clip.FrameCount()).empty(), "a frame past the last");
    std::vector<uint32_t> argb = clip.FrameArgb(0, true);
    FUZZ_CHECK(argb.size() == frameBytes, "the first frame's pixels are not whole");
    // The top byte is alpha. Reading element 0 relies on the checks above: both dimensions are at
    // least 1 and the pixel count matches them.
    FUZZ_CHECK(argb[0] >> 24 == 0, "the background pixel of a transparent frame is opaque");

    AviClip again;
    FUZZ_CHECK(AviClip::Parse(bytes, again), "the same bytes read once as a clip and once not");
    // The four-iterator std::equal below compares lengths too, so last frames of different sizes
    // also count as a difference.
    auto last = clip.FrameIndices(clip.FrameCount() - 1), lastAgain = again.FrameIndices(again.FrameCount() - 1);
    FUZZ_CHECK(again.FrameCount() == clip.FrameCount() && std::equal(last.begin(), last.end(), lastAgain.begin(), lastAgain.end()),
               "the same bytes read as two different clips");
    return 0;
}
