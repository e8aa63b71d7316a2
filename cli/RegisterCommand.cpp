/*
 * Sends a registration record to the far end through a router. Prepare runs first: it checks that
 * the record file opens and loads it into the command. Run then works on a copy, ticks the call
 * until it is done, fails or is interrupted, and hangs up.
 */
#include "cli/RegisterCommand.h"

#include "cli/CommandMessages.h"
#include "cli/Interrupt.h"
#include "cli/PortJob.h"
#include "model/JobTexts.h"
#include "model/RegisterTable.h"
#include "model/RegistrationCall.h"
#include "model/RegistrationProfile.h"
#include "platform/os/LastError.h"
#include "platform/os/RegularFile.h"
#include "platform/os/TextFormat.h"

#include <unistd.h>

int RegisterCommand::Prepare(CommandMessages& messages)
{
    // A record that is not there would send empty rows without a word.
    const int fd = RegularFile::Open(recordPath);
    if (fd < 0) {
        messages.Say("cannot read the record " + recordPath, {}, GetLastError());
        return PortJob::kExitUsage;
    }
    close(fd);
    LoadRegistrationRecord(record, recordPath);
    return 0;
}

int RegisterCommand::Run(PortJob& job)
{
    // The serial number differs from job to job, so it goes into a copy and the loaded record
    // stays as it was.
    RegistrationRecord sent = record;
    sent[kRegistrationSerialNumber] = job.serialNumber.empty() ? "Unknown" : job.serialNumber;
    RegistrationCall call(job.Device());
    TerminalProgress& progress = job.Progress();
    progress.Begin(TerminalProgress::Kind::Count, "registration rows sent");
    // No router answer in these messages: the far end's dialogue may hold the password.
    auto fail = [&](int status) {
        progress.Finish();
        job.Messages().Say(FormatText(JobTexts::kRegistrationStepFailed, call.FailedStep()),
            {"step: " + std::to_string(call.FailedStep()) + " of the registration call"}, GetLastError());
        return status;
    };
    if (!call.Begin(settings, sent, "", "", &progress))
        return fail(PortJob::kExitUsage);
    int status = PortJob::kExitOk;
    for (;;) {
        // Looked at before each tick. The loop is left by break, not by return, so an interrupted
        // call still reaches the hang-up below.
        if (Interrupt::Raised()) {
            status = PortJob::kExitInterrupted;
            break;
        }
        const JobOutcome outcome = call.Tick();
        if (outcome.IsFailed()) {
            status = fail(PortJob::kExitFailed);
            break;
        }
        if (outcome.IsDone())
            break;
        progress.Update();
        PortJob::Pause(outcome.delayMs);
    }
    // After a failed tick this is the second Finish, which finds no bar left to clear.
    progress.Finish();
    std::string names;
    for (int index : call.HangUp())
        names += (names.empty() ? "" : ", ") + std::string(RegisterTable[index].name);
    if (!names.empty()) {
        job.Messages().Say(FormatText(JobTexts::kModesNotRestored, names.c_str()), {"step: hanging up"}, GetLastError());
        // Only a success turns into a failure here; an earlier failure or interrupt keeps its own
        // exit code.
        if (status == PortJob::kExitOk)
            status = PortJob::kExitFailed;
    }
    if (status == PortJob::kExitOk)
        job.summary = "registration sent";
    return status;
}
