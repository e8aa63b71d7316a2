#pragma once

#include <string>

// Where the router's model tells what went wrong beyond a result: a page shows it as a message
// box, a command prints it. The model itself never reaches a desktop, so one router's jobs can
// run on a thread of their own.
class RouterMessages {
public:
    virtual ~RouterMessages() = default;

    // `text` is the message as worded for the user; `lastError` the thread's last error when it
    // arose (0 for none), for the system's text that follows it.
    virtual void Tell(const std::string& text, int lastError) = 0;
};
