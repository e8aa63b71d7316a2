#pragma once

#include "model/RegistrationRecord.h"

#include <string>

class RouterDevice;

// The wizard-wide state. It lives in the options page (setup/OptionsPage.h), which holds it as
// its own members; the pages below that page reach it through theWizardState, so that none of
// them includes the page that opened it.
struct WizardState {
    int automaticMode = 0;
    int channelEnabled1 = 1;
    int channelEnabled2 = 1;
    std::string phoneNumber1;
    std::string phoneNumber2;
    std::string spid1;
    std::string spid2;
    int switchType = 0;
    int portEnabled1 = 0;
    int portEnabled2 = 0;
    RegistrationRecord registrationFields;
    std::string testNumber;
    int callConnected = 0;
    std::string outsideLinePrefix;
    std::string callWaitingPrefix;

    // Takes the switch type and both B channels (number, SPID, in use) as the router holds them.
    void ReadIsdnChannels(RouterDevice& device);
    // The same in the order of the options page's first reading: both numbers, both SPIDs, then
    // the switch type, which judges whether each channel is in use.
    void LoadIsdnChannels(RouterDevice& device);
};

// The options page's state while that page exists (set and cleared with theOptionsPage), else
// null. Not owned.
extern WizardState* theWizardState;
