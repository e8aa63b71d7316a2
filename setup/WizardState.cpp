#include "setup/WizardState.h"

#include "model/SwitchType.h"

bool WizardState::ChannelInUse(int switchType, const std::string& phoneNumber, const std::string& spid)
{
    if (switchType == SwitchType::AttPointToPoint)
        return !phoneNumber.empty();
    return !spid.empty();
}
