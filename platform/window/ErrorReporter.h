#pragma once

#include <string>

class Window;

// The one way the program tells the user about a failure: collects a message printf-style,
// adds the system's text for an error code and shows it in a message box with the wizard's
// caption (the desktop's application name). Empty again after every display. Layers below the
// pages show their messages with the desktop's main window as owner.
class ErrorReporter {
public:
    static constexpr int kFormatBufferSize = 1024;

    // Formats like printf and appends the result; one call adds at most 1023 characters.
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // Appends `text` whole, however long (a message already worded elsewhere).
    void Append(const std::string& text) { message += text; }

    // Shows the message with the thread's last error appended (unless it is 0 or the pending
    // code), resets the last error to 0 and clears the message. `owner` may be null (no window
    // yet, or a test).
    void ShowLastError(Window* owner);
    // Shows the message with the system text of `code` appended, also when `code` is 0.
    void ShowError(Window* owner, int code);

    // The message collected so far.
    const std::string& Text() const { return message; }

private:
    void AppendErrorText(int code);
    void Show(Window* owner);

    std::string message;
};
