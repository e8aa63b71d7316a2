#pragma once

#include "link/RouterMessages.h"

#include <string>
#include <vector>

class ErrorStream;

// What one port's job tells on standard error: `corvane: MESSAGE`, on a bench `corvane: PORT:
// MESSAGE`; a message's further lines, then its details (the step, the router's answer) and the
// last error, each indented on a line of its own. The search's message is held back while the
// router is looked for: a failed search is told with its findings instead.
class CommandMessages : public RouterMessages {
public:
    // `stream` is not owned; `port` is "" for a job on one port.
    CommandMessages(ErrorStream& stream, std::string port) : stream(stream), port(std::move(port)) {}

    void Tell(const std::string& text, int lastError) override;
    // `text`, then each of `details` ("step: ..."), then the last error unless it is 0.
    void Say(const std::string& text, const std::vector<std::string>& details, int lastError);
    // While held, Tell keeps its messages; Release(true) tells them, Release(false) drops them.
    void Hold() { holding = true; }
    void Release(bool tell);
    // The first message told, on one line, for the bench's JSON; "" when none was.
    const std::string& First() const { return first; }

private:
    ErrorStream& stream; // not owned: the run's
    std::string port;
    bool holding = false;
    std::vector<std::pair<std::string, int>> held;
    std::string first;
};
