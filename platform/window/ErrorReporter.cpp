/*
 * Gathers message text over several calls, then shows it in one modal error box. Both public ways
 * to show it add the system's words for a code to the same string. Both end in Show, the one place
 * that empties it.
 */
#include "platform/window/ErrorReporter.h"

#include "platform/os/LastError.h"
#include "platform/window/Desktop.h"
#include "platform/window/MessageBoxDialog.h"

#include <cstdarg>
#include <cstdio>

void ErrorReporter::Format(const char* fmt, ...)
{
    char buffer[kFormatBufferSize];
    va_list args;
    va_start(args, fmt);
    vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    buffer[sizeof buffer - 1] = '\0';
    message += buffer;
}

void ErrorReporter::ShowLastError(Window* owner)
{
    int code = GetLastError();
    SetLastError(0);
    if (code != 0 && code != kErrorIoPending)
        AppendErrorText(code);
    Show(owner);
}

void ErrorReporter::ShowError(Window* owner, int code)
{
    AppendErrorText(code);
    Show(owner);
}

void ErrorReporter::AppendErrorText(int code)
{
    std::string systemText = SystemErrorText(code);
    message += "\n\nLast error:\n";
    message += systemText.empty() ? "<<No message text>>" : systemText;
}

void ErrorReporter::Show(Window* owner)
{
    std::string text;
    // Emptied before the box opens: a handler run by its modal loop may report another failure,
    // which must start from an empty message.
    text.swap(message);
    MessageBoxDialog::Show(owner, text, TheDesktop().ApplicationName(), MessageBoxKind::kError);
}
