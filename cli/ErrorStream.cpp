/*
 * Writes and flushes under one lock, so threads do not mix their output, and remembers whether a
 * bar must be erased before the next line.
 */
#include "cli/ErrorStream.h"

void ErrorStream::Line(const std::string& text)
{
    std::lock_guard hold(lock);
    ClearBarLocked();
    std::fputs((text + "\n").c_str(), out);
    std::fflush(out);
}

void ErrorStream::Bar(const std::string& text)
{
    std::lock_guard hold(lock);
    // Carriage return, the text, and the rest of the line erased.
    std::fputs(("\r" + text + "\033[K").c_str(), out);
    std::fflush(out);
    barShown = true;
}

void ErrorStream::ClearBar()
{
    std::lock_guard hold(lock);
    ClearBarLocked();
}

// The caller must hold the lock: std::mutex is not recursive, so Line cannot call ClearBar.
void ErrorStream::ClearBarLocked()
{
    if (!barShown)
        return;
    std::fputs("\r\033[K", out);
    std::fflush(out);
    barShown = false;
}
