/*
 * Configures an opened router, either from the choices given or by letting it detect the line
 * first. Run reads the router's present values, and with --auto Detect uses them to fill in what
 * the command line left out, then drives the detection to its end. Write then makes the remaining
 * writes, runs the test call if there is one, and stores last, so that a failed call leaves the
 * new values unstored. Each stage returns a nonzero status to stop the ones after it. The loops
 * advance by ticks and look for an interrupt between them.
 */
#include "cli/ConfigureCommand.h"

#include "cli/CommandMessages.h"
#include "cli/Interrupt.h"
#include "cli/PortJob.h"
#include "model/AutoConfiguration.h"
#include "model/BoundedPoll.h"
#include "model/ConfigurationChoices.h"
#include "model/ConfigurationWrites.h"
#include "model/FlowStart.h"
#include "model/ManualConfiguration.h"
#include "model/RegisterCache.h"
#include "platform/os/LastError.h"
#include "platform/os/TextFormat.h"

ConfigureCommand::ConfigureCommand(const CliOptions::Configure& options, const std::string& testNumber)
    : options(options)
{
    // The test call exists only when asked for, and the rest of the class tests its presence
    // rather than the option. The number given with the option wins over the default.
    if (options.testCall)
        testCall.emplace(options.testNumber.value_or(testNumber), "", "");
}

int ConfigureCommand::Prepare(CommandMessages& messages)
{
    return testCall ? testCall->Prepare(messages) : 0;
}

const char* ConfigureCommand::StepName(int step)
{
    switch (step) {
    case ManualConfiguration::kSwitchType: return "writing the switch type";
    case ManualConfiguration::kChannel1Number: return "writing the phone number of channel 1";
    case ManualConfiguration::kChannel1Spid: return "writing the SPID of channel 1";
    case ManualConfiguration::kChannel2Number: return "writing the phone number of channel 2";
    case ManualConfiguration::kChannel2Spid: return "writing the SPID of channel 2";
    case ManualConfiguration::kPhonePort1: return "enabling or disabling phone port 1";
    case ManualConfiguration::kPhonePort2: return "enabling or disabling phone port 2";
    case ManualConfiguration::kOperatingMode: return "setting the operating mode";
    case ManualConfiguration::kSave: return "storing the configuration (AT&W0)";
    default: return "configuring";
    }
}

// Options that were not given stay unset here instead of becoming defaults, so that "not
// mentioned" remains distinct from "off".
ConfigurationChoices ConfigureCommand::Choices() const
{
    ConfigurationChoices choices;
    choices.switchType = options.switchType;
    choices.channels[0] = {options.number1, options.spid1, options.channel1};
    choices.channels[1] = {options.number2, options.spid2, options.channel2};
    choices.phonePortOn[0] = options.phonePort1;
    choices.phonePortOn[1] = options.phonePort2;
    choices.mode = options.mode;
    choices.save = !options.noSave;
    return choices;
}

int ConfigureCommand::Run(PortJob& job)
{
    RouterDevice& device = job.Device();
    FlowStart start;
    // The flows write only what differs from the router's values: confirm them first, as the
    // options page does; a value that cannot be confirmed stays as it was read.
    FlowStart::Read(device, options.automatic, start);
    ConfigurationChoices choices = Choices();
    if (options.automatic) {
        if (int status = Detect(job, start))
            return status;
        // The detection has written the switch type, the numbers and the SPIDs.
        choices.switchType.reset();
        // Clears each channel's number, SPID and on/off choice together, leaving the phone ports,
        // the mode and the store for Write.
        for (ConfigurationChoices::Channel& channel : choices.channels)
            channel = {};
    }
    return Write(job, choices);
}

int ConfigureCommand::Detect(PortJob& job, const FlowStart& start)
{
    RouterDevice& device = job.Device();
    // What the command line omits comes from the router: with only --number1 given, channel 2
    // keeps the number and the in-use state just read.
    DetectionChoices detection {options.channel1.value_or(start.channels[0].inUse),
        options.number1.value_or(start.channels[0].phoneNumber), options.channel2.value_or(start.channels[1].inUse),
        options.number2.value_or(start.channels[1].phoneNumber)};
    // The phone numbers page's rules: a whole number for every channel in use, and two numbers
    // that differ.
    if (!detection.NumbersComplete()) {
        job.Messages().Say(FormatText("Each B channel in use needs its whole phone number (%zu digits or more): give "
                                      "--number1 and --number2, or turn a channel off with --channel1 off or "
                                      "--channel2 off.", DetectionChoices::kNumberLength),
            {}, 0);
        return PortJob::kExitUsage;
    }
    if (detection.SameNumbers()) {
        job.Messages().Say(std::string(DetectionChoices::kSameNumbersText) + " Give each channel its own with --number1 and --number2.", {}, 0);
        return PortJob::kExitUsage;
    }
    // The switch type and SPIDs read at the start, handed to the run at each tick along with the
    // choices.
    AutoConfiguration::Held held;
    held.switchType = start.switchType;
    held.spids[0] = start.channels[0].spid;
    held.spids[1] = start.channels[1].spid;

    // --timeout is in seconds and the run's limit in milliseconds, so 90 becomes 90000. The value
    // is widened to 64 bits before multiplying, so a large one does not overflow an int.
    AutoConfiguration run(device);
    // Unattended, the run has an end of its own; Ctrl-C is the popup's Cancel.
    run.Begin(options.timeoutSeconds ? int64_t(*options.timeoutSeconds) * 1000 : AutoConfiguration::kAllGuessesMs);
    TerminalProgress& progress = job.Progress();
    // Stands for no guess shown yet, so the first one is announced.
    int shownGuess = -1;
    bool interrupted = false;
    JobOutcome outcome;
    do {
        // The wait is aborted once, and the loop goes on ticking until the run itself reports its
        // end instead of returning in the middle of the detection.
        if (!interrupted && Interrupt::Raised()) {
            interrupted = true;
            device.AbortWait();
        }
        // The progress begins anew only when the guess changes; doing so at each tick would
        // restart its clock.
        if (run.NextPhase() == AutoConfiguration::Phase::Detect && run.Guess() != shownGuess) {
            shownGuess = run.Guess();
            // With no particular type being tried the clock simply runs; a named guess has a
            // window of kWindowSeconds to count against.
            if (shownGuess == SwitchType::Unknown)
                progress.Begin(TerminalProgress::Kind::Clock, "detecting the switch type");
            else
                progress.BeginClock(FormatText("detecting: trying %s,", RegisterCache::SwitchTypeName(shownGuess)),
                    AutoConfiguration::kWindowSeconds * 1000);
        }
        outcome = run.Tick(BoundedPoll::kNoLimit, detection, held);
        progress.Update();
        if (outcome.IsRunning())
            PortJob::Pause(outcome.delayMs);
    } while (outcome.IsRunning());
    progress.Finish();
    // Told whatever the outcome, ahead of the interrupt and failure messages below.
    if (int channel = run.FailedChannel(); channel > 0)
        job.Messages().Say(AutoConfiguration::FailedChannelText(channel), {}, 0);
    // Looked at before the outcome, so a run ended by Ctrl-C is not reported as a failed
    // detection.
    if (interrupted)
        return PortJob::kExitInterrupted;
    if (outcome.IsFailed()) {
        const char* why = outcome.reason == JobOutcome::Reason::LimitReached
            ? "The router did not find the line's switch type and SPIDs in time; the values it held are put back."
            : "The router could not detect the line's switch type and SPIDs; the values it held are put back.";
        // Fail adds the router's last reply and the last error, which explain the failure only
        // when the router itself refused. The other reasons get the step alone.
        if (outcome.reason == JobOutcome::Reason::RouterFailed)
            return job.Fail(why, "detecting the switch type and SPIDs", GetLastError());
        // Not the router's no: its last answer would only mislead.
        job.Messages().Say(why, {"step: detecting the switch type and SPIDs"}, 0);
        return PortJob::kExitFailed;
    }
    const AutoConfiguration::Held& found = run.Settled();
    job.fields["switch_type"] = {{"value", found.switchType}, {"name", RegisterCache::SwitchTypeName(found.switchType)}};
    job.fields["spids"] = {found.spids[0], found.spids[1]};
    return PortJob::kExitOk;
}

int ConfigureCommand::Write(PortJob& job, ConfigurationChoices choices)
{
    RouterDevice& device = job.Device();
    // The test call comes after the mode page and before the store, as in the flows.
    const bool save = choices.save;
    // The store is taken out of the writes and made below once the call has succeeded; `save`
    // remembers what was asked.
    if (testCall)
        choices.save = false;
    ManualConfiguration writes(device);
    writes.Begin(choices);
    JobOutcome outcome;
    // An interrupt is noticed between ticks, so a tick under way is finished first.
    do {
        if (Interrupt::Raised())
            return PortJob::kExitInterrupted;
        outcome = writes.Tick();
    } while (outcome.IsRunning());
    if (outcome.IsFailed())
        return job.Fail(writes.Failure(), StepName(writes.FailedStep()), GetLastError());
    if (testCall) {
        // A failed or interrupted call returns here, before anything is stored.
        if (int status = testCall->Run(job))
            return status;
        if (save) {
            ConfigurationWrites store(device);
            if (!store.SaveToNvram())
                return job.Fail(store.Failure(), StepName(ManualConfiguration::kSave), GetLastError());
        }
    }
    // Uses `save`, since choices.save was cleared if there was a test call.
    job.summary = save ? "configured" : "configured, not stored";
    job.fields["stored"] = save;
    return PortJob::kExitOk;
}
