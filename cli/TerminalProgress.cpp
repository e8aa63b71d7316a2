/*
 * Shows the phases of a job as a bar or as plain lines. Begin or BeginClock resets the phase
 * through Start, SetRange and SetPos move it, and Update decides whether anything is written. The
 * silent first second counts from construction and so covers the whole job, while elapsed time and
 * rate count from the start of the phase.
 */
#include "cli/TerminalProgress.h"

#include "cli/ErrorStream.h"
#include "platform/os/Clock.h"
#include "platform/os/TextFormat.h"

#include <algorithm>

namespace {

// Drops the part of a second and takes a negative time as zero: 67900 ms gives "1:07".
std::string Minutes(int64_t ms)
{
    const int64_t seconds = std::max<int64_t>(ms, 0) / 1000;
    return FormatText("%lld:%02lld", static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
}

}

TerminalProgress::TerminalProgress(ErrorStream& stream, Style style, std::string prefix, const Clock& clock)
    : stream(stream), style(style), prefix(std::move(prefix)), clock(clock), jobStartMs(clock.NowMs())
{
}

void TerminalProgress::Begin(Kind phaseKind, std::string phaseLabel, int phaseUnitBytes, int64_t phaseTotalBytes)
{
    Start(phaseKind, std::move(phaseLabel), phaseUnitBytes, phaseTotalBytes, 0);
}

void TerminalProgress::BeginClock(std::string phaseLabel, int64_t lengthMs)
{
    Start(Kind::Clock, std::move(phaseLabel), 0, 0, lengthMs);
}

void TerminalProgress::Start(Kind phaseKind, std::string phaseLabel, int phaseUnitBytes, int64_t phaseTotalBytes,
    int64_t lengthMs)
{
    kind = phaseKind;
    label = std::move(phaseLabel);
    unitBytes = phaseUnitBytes;
    totalBytes = phaseTotalBytes;
    clockLengthMs = lengthMs;
    // Equal bounds mean that no range is known yet, so a Count phase stays silent until SetRange.
    lower = upper = position = 0;
    phaseStartMs = clock.NowMs();
    // Lets the new phase write its first line without waiting out the five seconds since the last
    // one.
    lineShown = false;
    Update();
}

void TerminalProgress::SetRange(int rangeLower, int rangeUpper)
{
    lower = rangeLower;
    upper = rangeUpper;
}

void TerminalProgress::SetPos(int newPosition)
{
    position = newPosition;
    Update();
}

void TerminalProgress::Update()
{
    const int64_t now = clock.NowMs();
    // A count means nothing before its range is known.
    const bool countless = kind == Kind::Count && upper <= lower;
    // Finish empties the label, so an Update that comes after it shows nothing.
    if (style == Style::Quiet || label.empty() || countless || now - jobStartMs < kSilentStartMs)
        return;
    if (style == Style::Bar) {
        std::string text = Text(true);
        if (text != lastBar)
            stream.Bar(text);
        lastBar = text;
        return;
    }
    if (lineShown && now - lastLineMs < kLineEveryMs)
        return;
    stream.Line(prefix + Text(false));
    lineShown = true;
    lastLineMs = now;
}

void TerminalProgress::Finish()
{
    if (!lastBar.empty())
        stream.ClearBar();
    lastBar.clear();
    label.clear();
}

std::string TerminalProgress::Text(bool withBar) const
{
    const int64_t elapsed = clock.NowMs() - phaseStartMs;
    switch (kind) {
    case Kind::Count: {
        // Both bounds are included: 0 to 43 is 44 steps, and position 11 shows as 12/44. Position
        // -1 shows as 0. Update lets a Count through only with upper above lower, so the division
        // below never meets a zero.
        const int total = upper - lower + 1;
        const int done = std::clamp(position - lower + 1, 0, total);
        std::string text = label + " " + std::to_string(done) + "/" + std::to_string(total);
        return withBar ? text + " " + BarOf(double(done) / total) : text;
    }
    case Kind::Bytes: {
        // Widened to 64 bits before the multiplication. A position whose last block reaches past
        // the end is held at the total.
        const int64_t sent = std::clamp<int64_t>(int64_t(position - lower) * unitBytes, 0, totalBytes);
        // What was sent rounds down and the total rounds up: 1500 of 3000 bytes shows as 1/3 KiB.
        std::string text = label + " " + std::to_string(sent / 1024) + "/" + std::to_string((totalBytes + 1023) / 1024) + " KiB";
        if (withBar && totalBytes > 0)
            text += " " + BarOf(double(sent) / double(totalBytes));
        // A rate needs a second of sending behind it; the first block alone says nothing.
        if (sent > 0 && elapsed >= kRateAfterMs) {
            // 20480 bytes in 4000 ms are 5.12 a millisecond, shown as 5.0 KiB/s; 10240 bytes still
            // to send then give "0:02 left".
            const double perMs = double(sent) / double(elapsed);
            text += withBar ? " " : ", ";
            text += FormatText("%.1f KiB/s, ", perMs * 1000 / 1024) + Minutes(int64_t(double(totalBytes - sent) / perMs)) + " left";
        }
        return text;
    }
    case Kind::Clock:
        return label + " " + Minutes(elapsed) + (clockLengthMs > 0 ? " of " + Minutes(clockLengthMs) : "");
    }
    return label;
}

std::string TerminalProgress::BarOf(double done) const
{
    // 12 of 44 gives 5 of the 20 cells: five "=", the ">" and 14 spaces. A full bar has no ">".
    const int filled = std::clamp(int(done * kBarWidth), 0, kBarWidth);
    std::string bar = "[" + std::string(size_t(filled), '=');
    if (filled < kBarWidth)
        bar += ">" + std::string(size_t(kBarWidth - filled - 1), ' ');
    return bar + "]";
}
