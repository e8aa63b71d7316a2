#pragma once

#include "model/ConfigurationChoices.h"
#include "model/ConfigurationWrites.h"
#include "model/JobOutcome.h"

#include <string>

class RouterDevice;

// The manual configuration as one job, for a router whose registers have been read and whose
// configuration values confirmed (as the options page leaves it before a flow writes). It writes
// what the manual flow's pages write for the same choices, in their order and one step a tick:
// the switch type, each channel's number and SPID, the phone ports, the operating mode and the
// store command. Each value is written only where it differs from the router's, under the rule
// of ConfigurationWrites; without a chosen mode, a router in Auto Select is moved as the mode
// page moves it on opening. The first refused write ends the job, and nothing after it is sent.
class ManualConfiguration {
public:
    enum Step {
        kSwitchType,
        kChannel1Number,
        kChannel1Spid,
        kChannel2Number,
        kChannel2Spid,
        kPhonePort1,
        kPhonePort2,
        kOperatingMode,
        kSave,
        kFinished,
    };

    explicit ManualConfiguration(RouterDevice& device) : device(device), writes(device) {}

    void Begin(const ConfigurationChoices& choices);
    // One step: Running until the last, then Done; Failed (RouterFailed) at a refused write.
    JobOutcome Tick();
    // After a failure: the step that failed and the words for it (the last error holds the
    // system's reason).
    Step FailedStep() const { return step; }
    const std::string& Failure() const { return writes.Failure(); }

private:
    bool RunStep();
    bool WriteChannelStep(int channel, ConfigurationWrites::ChannelField field);
    bool WritePortStep(int port);
    bool WriteModeStep();

    RouterDevice& device; // not owned: the caller's
    ConfigurationWrites writes;
    ConfigurationChoices choices;
    Step step = kFinished;
};
