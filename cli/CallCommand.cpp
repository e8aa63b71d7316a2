/*
 * Dials one test call on the job's router and turns the outcome into an exit status. Prepare
 * checks both prefixes and the number before Run joins them: prefixes 9 and 70 with number 5551234
 * give 9705551234.
 */
#include "cli/CallCommand.h"

#include "cli/CommandMessages.h"
#include "cli/Interrupt.h"
#include "cli/PortJob.h"
#include "model/DialCheck.h"
#include "model/JobTexts.h"
#include "platform/os/LastError.h"
#include "platform/os/TextFormat.h"

int CallCommand::Prepare(CommandMessages& messages)
{
    const std::string refusal = DialCheck::Refusal(outsideLinePrefix, callWaitingPrefix, number);
    if (refusal.empty())
        return 0;
    messages.Say(FormatText(JobTexts::kTestCallFailed, number.c_str()) + "\n\n" + refusal, {}, 0);
    return PortJob::kExitUsage;
}

int CallCommand::Run(PortJob& job)
{
    job.Progress().Begin(TerminalProgress::Kind::Clock, "calling " + number);
    const bool connected = job.Device().TestCall(outsideLinePrefix + callWaitingPrefix + number);
    // Ended before the outcome is looked at, so no way out leaves the clock running.
    job.Progress().Finish();
    // Ctrl-C cut the wait for the call's answer short; the call has been hung up.
    if (Interrupt::Raised())
        return PortJob::kExitInterrupted;
    if (!connected)
        return job.Fail(FormatText(JobTexts::kTestCallFailed, number.c_str()), "the test call", GetLastError());
    job.summary = "call to " + number + " connected";
    job.fields["number"] = number;
    return PortJob::kExitOk;
}
