/*
 * Ties a popup's Cancel to the device's wait and picks the poll limit to match.
 */
#include "app/WaitPopupSlot.h"

#include "app/OpenWindow.h"
#include "app/WizardFrame.h"
#include "model/RouterDevice.h"

#include <memory>

WaitPopupSlot::WaitPopupSlot(int templateId, unsigned pollLimitWithoutPopup)
    : templateId(templateId), pollLimitWithoutPopup(pollLimitWithoutPopup), pollLimit(pollLimitWithoutPopup)
{
}

bool WaitPopupSlot::Open(RouterDevice& device)
{
    // The callback keeps this bare pointer, so Close must run before the device goes.
    RouterDevice* waiting = &device;
    popup = OpenWindow(std::make_unique<WaitPopup>(
        WaitPopupParams {theFrame, templateId, true, [waiting] { waiting->AbortWait(); }}));
    // Made with a limit of 30, a failed Open gives 30 polls, a successful one kNoPollLimit.
    pollLimit = popup ? kNoPollLimit : pollLimitWithoutPopup;
    return bool(popup);
}

void WaitPopupSlot::Close()
{
    if (WaitPopup* open = popup.Get())
        open->Close();
    popup = nullptr;
}
