/*
 * Runs the router's detection in ticks, then settles the switch type and both SPIDs, one value a
 * tick. The detection's outcome is kept and decides at each settle step whether the router's value
 * is read or the held one is written back. The caller sees that outcome only from the tick that
 * settles the second SPID; further ticks repeat it until Begin starts a new run.
 */
#include "model/AutoConfiguration.h"

#include "model/RouterDevice.h"
#include "platform/os/Clock.h"
#include "platform/os/TextFormat.h"

void AutoConfiguration::Begin(int64_t timeLimitMs)
{
    device.BeginAutoConfigure();
    phase = Phase::Detect;
    // Kept as a point on the clock: a limit of 5000 set at 20000 ends the detection at the first
    // tick at or after 25000.
    deadlineMs = timeLimitMs == kNoTimeLimit ? kNoTimeLimit : TheClock().NowMs() + timeLimitMs;
    detection = JobOutcome::Running();
    failedChannel = 0;
    settled = {};
}

JobOutcome AutoConfiguration::Tick(unsigned stepLimit, const DetectionChoices& choices, const Held& held)
{
    switch (phase) {
    case Phase::Detect:
        return Detect(stepLimit, choices);
    case Phase::SwitchType:
        SettleSwitchType(held.switchType);
        phase = Phase::Spid1;
        return JobOutcome::Running();
    case Phase::Spid1:
        SettleSpid(1, held.spids[0]);
        phase = Phase::Spid2;
        return JobOutcome::Running();
    case Phase::Spid2:
        SettleSpid(2, held.spids[1]);
        phase = Phase::Ended;
        break;
    case Phase::Ended:
        break;
    }
    return detection;
}

JobOutcome AutoConfiguration::Detect(unsigned stepLimit, const DetectionChoices& choices)
{
    // The deadline is looked at first, so once it is reached the device gets no further step.
    JobOutcome outcome = deadlineMs != kNoTimeLimit && TheClock().NowMs() >= deadlineMs
        ? JobOutcome::Failed(JobOutcome::Reason::LimitReached)
        : device.AutoConfigureStep(stepLimit, choices);
    if (outcome.IsRunning())
        return outcome;
    detection = outcome;
    // The wait is passed on once by the return below; the final result must not ask for it again.
    detection.delayMs = 0;
    failedChannel = device.AutoConfigureFailedChannel();
    phase = Phase::SwitchType;
    // A step that ends the run may still have asked for its wait.
    return JobOutcome::Running(outcome.delayMs);
}

void AutoConfiguration::SettleSwitchType(int held)
{
    settled.switchType = held;
    if (detection.IsDone()) {
        settled.switchType = device.GetSwitchType();
    } else if (!device.SetSwitchType(held)) {
        // Nothing to write back (no switch type was known), so the router keeps its last guess:
        // hold that rather than a type the router does not hold.
        int kept = device.RefreshSwitchType();
        // Neither of these two is a type to hold, so the held value stays in that case.
        if (kept != SwitchType::Unknown && kept != SwitchType::AutoSpid)
            settled.switchType = kept;
    }
}

void AutoConfiguration::SettleSpid(int channel, const std::string& held)
{
    // Channels count from 1, the array from 0.
    std::string& spid = settled.spids[channel - 1];
    spid = held;
    if (detection.IsDone())
        device.GetSpid(channel, spid);
    else
        device.SetSpid(channel, held);
}

std::string AutoConfiguration::FailedChannelText(int channel)
{
    return FormatText("The SPID for ISDN B Channel %ld could not be automatically determined.\n\n"
                      "Please check the corresponding phone number.",
        long(channel));
}

int AutoConfiguration::Guess() const
{
    return device.Detection().Guess();
}

int64_t AutoConfiguration::WindowElapsedSeconds() const
{
    return device.Detection().WindowElapsedSeconds();
}
