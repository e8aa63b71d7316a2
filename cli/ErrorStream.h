#pragma once

#include <cstdio>
#include <mutex>
#include <string>

// Standard error as the jobs of one run share it: whole lines from any thread, and at most one
// progress bar redrawn in place, cleared before a line is written over it.
class ErrorStream {
public:
    // `out` is not owned; `terminal` says whether it is one (the bar is drawn only there).
    ErrorStream(std::FILE* out, bool terminal) : out(out), terminal(terminal) {}

    bool IsTerminal() const { return terminal; }
    // Writes `text` and a line end, the bar cleared first.
    void Line(const std::string& text);
    // Draws `text` as the bar, over the one drawn before.
    void Bar(const std::string& text);
    void ClearBar();

private:
    void ClearBarLocked();

    std::FILE* out; // not owned
    bool terminal;
    std::mutex lock;
    bool barShown = false;
};
