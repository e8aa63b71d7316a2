#pragma once

#include "model/RegistrationRecord.h"

#include <string>

// The wizard-wide state, held by the options page and reached by every page below it through
// theOptionsPage.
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

    // Whether a B channel is in use, judged from what the router holds. A channel is in use
    // when the router has an SPID for it; an AT&T point-to-point line needs no SPIDs, so there
    // a channel is in use when it has a phone number.
    static bool ChannelInUse(int switchType, const std::string& phoneNumber, const std::string& spid);
};
