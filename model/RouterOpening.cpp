#include "model/RouterOpening.h"

#include "model/RouterDevice.h"

void RouterOpening::Begin()
{
    phase = Phase::FindRouter;
    registerIndex = 0;
}

JobOutcome RouterOpening::Tick(unsigned lineLimit, ProgressSink* progress)
{
    switch (phase) {
    case Phase::FindRouter:
        if (!device.ConnectRouter(link))
            return JobOutcome::Failed(JobOutcome::Reason::RouterFailed);
        phase = Phase::CheckLine;
        break;
    case Phase::CheckLine:
        device.BeginLineWait();
        phase = device.PollLineStatus(kPollsBeforePopup).IsRunning() ? Phase::WaitForLine : Phase::ReadConfiguration;
        break;
    case Phase::WaitForLine:
        if (!device.PollLineStatus(lineLimit).IsRunning())
            phase = Phase::ReadConfiguration;
        break;
    case Phase::ReadConfiguration:
        device.ReadNextRegister(registerIndex, progress);
        if (registerIndex == 0) {
            phase = Phase::Done;
            return JobOutcome::Done();
        }
        break;
    case Phase::Done:
        return JobOutcome::Done();
    }
    return JobOutcome::Running();
}
