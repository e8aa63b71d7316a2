/*
 * Formats a port's messages and passes each to the shared error stream as one Line call, so
 * messages of several ports do not interleave. Tell either keeps a message or hands it to Say, and
 * Release later tells or drops those kept.
 */
#include "cli/CommandMessages.h"

#include "cli/ErrorStream.h"
#include "platform/os/LastError.h"

void CommandMessages::Tell(const std::string& text, int lastError)
{
    if (holding)
        held.emplace_back(text, lastError);
    else
        Say(text, {}, lastError);
    // The code was passed in and is kept with the message; clearing it stops a later failure from
    // reporting this one.
    SetLastError(0);
}

void CommandMessages::Release(bool tell)
{
    holding = false;
    std::vector<std::pair<std::string, int>> messages;
    messages.swap(held);
    if (tell)
        for (const auto& [text, lastError] : messages)
            Say(text, {}, lastError);
}

void CommandMessages::Say(const std::string& text, const std::vector<std::string>& details, int lastError)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Empty lines are dropped: "a\n\nb" gives "a" and "b".
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.empty())
        lines.emplace_back();
    std::string out = "corvane: " + (port.empty() ? "" : port + ": ") + lines.front();
    for (size_t i = 1; i < lines.size(); ++i)
        out += "\n  " + lines[i];
    for (const std::string& detail : details)
        out += "\n  " + detail;
    if (lastError != 0 && lastError != kErrorIoPending) {
        const std::string system = SystemErrorText(lastError);
        out += "\n  last error: " + (system.empty() ? std::string("<<No message text>>") : system);
    }
    // Set by Say alone, so a held message that is dropped does not become the first.
    if (first.empty()) {
        first = lines.front();
        for (size_t i = 1; i < lines.size(); ++i)
            first += " " + lines[i];
    }
    stream.Line(out);
}
