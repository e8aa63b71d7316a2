#pragma once

#include <string>

// Where the link and the router's model tell what went wrong beyond a result: a page shows it
// as a message box (MessageBoxes), a command prints it. Neither the link nor the model reaches a
// desktop themselves, so one router's jobs can run on a thread of their own.
class RouterMessages {
public:
    virtual ~RouterMessages() = default;

    // `text` is the message as worded for the user; `lastError` the thread's last error when it
    // arose (0 for none), for the system's text that follows it. The last error is 0 afterwards,
    // as after a message box.
    virtual void Tell(const std::string& text, int lastError) = 0;
};
