#pragma once

#include "app/WaitPopup.h"
#include "model/BoundedPoll.h"
#include "platform/window/WeakWindowRef.h"

class RouterDevice;

// Where a page keeps the waiting popup of one of its waits: opened over the frame, its Cancel
// aborts the device's wait; the page closes it when the wait is over or its window goes, so that
// the Cancel of a popup outliving the page never reaches a device that is gone. The popup
// belongs to the frame and deletes itself; the slot only finds it while it is open.
class WaitPopupSlot {
public:
    // The poll limit of a wait that only the user ends: the bounded poll's own.
    static constexpr unsigned kNoPollLimit = BoundedPoll::kNoLimit;

    // A slot for the popup on `templateId`; a wait that runs without its popup (it could not be
    // shown) ends after `pollLimitWithoutPopup` polls.
    WaitPopupSlot(int templateId, unsigned pollLimitWithoutPopup);

    // Opens the popup, whose Cancel calls device.AbortWait(). The wait's poll limit follows
    // from it: none while the popup is up (its Cancel ends the wait), else the limit without
    // popup; a Cancel later leaves the limit as it was. False when the popup could not be shown.
    bool Open(RouterDevice& device);
    // Closes the popup if it is open; calls no callback.
    void Close();
    bool IsOpen() const { return bool(popup); }
    // The poll limit of the wait the last Open began (the limit without popup before any).
    unsigned PollLimit() const { return pollLimit; }

private:
    int templateId;
    unsigned pollLimitWithoutPopup;
    unsigned pollLimit;
    WeakWindowRef<WaitPopup> popup;
};
