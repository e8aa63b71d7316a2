#pragma once

class CommandMessages;
class PortJob;

// A job of `corvane` on a router: its inputs checked once before any port opens, then the job
// on each port whose router the opening found.
class Command {
public:
    virtual ~Command() = default;

    // 0, or PortJob::kExitUsage with the message told to `messages` (an unreadable or
    // malformed input file, a number that cannot be dialled).
    virtual int Prepare(CommandMessages& messages) { return 0; }
    // The job on the open router of `job`: the exit status; on success the job's summary and
    // fields are set.
    virtual int Run(PortJob& job) = 0;
};
