#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

class Clock;

// The serial dialogue of one port as a support request needs it: one line for each change of
// direction (and after a pause of a second), the seconds since the log began, ">" for what was sent or "<" for what came back,
// and the bytes with C escapes. What is typed after a password prompt shows as ********; an
// XMODEM block shows as one line ("> block 17, 1024 bytes") and the transfer's control bytes by
// name ("< ACK").
class DialogueLog {
public:
    // `out` (not owned) must stay open while the log lives; `clock` (not owned) gives the times,
    // counted from `startMs` on it. A non-empty `prefix` (the port, when several share one file)
    // begins every line. Each line goes out in one write, so logs of several threads may share
    // `out`.
    DialogueLog(std::FILE* out, const Clock& clock, int64_t startMs, std::string prefix = {});
    ~DialogueLog(); // writes the line in progress
    DialogueLog(const DialogueLog&) = delete;
    DialogueLog& operator=(const DialogueLog&) = delete;

    void Sent(std::string_view bytes);
    void Received(std::string_view bytes);
    // Writes the line in progress.
    void Flush();

private:
    enum class Direction { None, Sent, Received };
    void Begin(Direction direction);
    void Append(std::string_view text);
    // Whether the far end's last words ask for a password.
    bool PromptsForPassword() const;
    // A whole XMODEM block as one write: its line; false for anything else.
    bool LogBlock(std::string_view bytes);
    // A write or read made only of a transfer's control bytes, named; false for anything else.
    bool LogControlBytes(Direction side, std::string_view bytes);

    std::FILE* out; // not owned
    const Clock& clock;
    std::string prefix;
    int64_t startMs;
    int64_t lastByteMs = 0;
    Direction direction = Direction::None;
    std::string line;
    size_t headerLength = 0; // the time and direction at the start of `line`
    // The tail of what came back since we last sent, for the password prompt.
    std::string farEndTail;
    bool hidingSecret = false;
    bool secretShown = false;
    // The running block count: the wire carries it modulo 256.
    unsigned blockCount = 0;
    int lastWireBlock = -1;
};
