#pragma once

#include "cli/CommandMessages.h"
#include "cli/TerminalProgress.h"
#include "link/LinkOptions.h"
#include "model/RouterDevice.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class ErrorStream;

// One port's run of a command: its own router device (so one a thread works), the messages and
// progress of that port, the opening of the router, and what the job came to.
class PortJob {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailed = 1;
    static constexpr int kExitUsage = 2;
    static constexpr int kExitNoRouter = 3;
    static constexpr int kExitInterrupted = 130;

    // The job searches as `link` says; `port` is the bench's port ("" for a job on one port),
    // which prefixes its messages and progress lines.
    PortJob(ErrorStream& stream, TerminalProgress::Style style, const std::string& port, LinkOptions link);

    RouterDevice& Device() { return device; }
    CommandMessages& Messages() { return messages; }
    TerminalProgress& Progress() { return progress; }
    const LinkOptions& Link() const { return link; }

    // Finds the router, waits for its line and reads every register, as the search page does.
    // kExitOk; kExitNoRouter with every port tried and why told; kExitInterrupted.
    int Open();
    // Tells a failed step: `text`, the step, what the router answered to the last line sent,
    // and `lastError`. kExitFailed.
    int Fail(const std::string& text, const std::string& step, int lastError);
    // Sleeps what a job's tick asked for before the next.
    static void Pause(int delayMs);

    // What the job came to, for the output.
    std::string portName;     // where the router answered (the bench's port before that)
    std::string serialNumber; // "" while unknown
    std::string noRouterReason; // after kExitNoRouter: why the (first) port gave no router
    std::string summary;      // the line (or text) standard output shows on success
    nlohmann::ordered_json fields = nlohmann::ordered_json::object(); // the command's own JSON fields

private:
    LinkOptions link;
    CommandMessages messages;
    TerminalProgress progress;
    RouterDevice device {messages};
};
