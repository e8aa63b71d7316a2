#pragma once

#include "model/DialCheck.h"
#include "resources/ResourceIds.h"

#include <string>

class Dialog;
struct WizardState;

// The two dial prefixes as the test parameters and dialing-options pages ask for them: a check
// box that enables its edit while ticked, with the usual prefix proposed there; and the check
// of the ticked prefixes (DialCheck) told in the wizard's message box.
class DialPrefixes {
public:
    struct Prefix {
        int checkId;
        int editId;
        const char* proposed; // the comma is the dialling pause
        const char* fieldName;
    };
    static constexpr Prefix kOutsideLine = {ControlId::kUseOutsideLinePrefix, ControlId::kOutsideLinePrefix, "9,",
        DialCheck::kOutsideLineField};
    static constexpr Prefix kCallWaiting = {ControlId::kUseCallWaitingPrefix, ControlId::kCallWaitingPrefix, "*70,",
        DialCheck::kCallWaitingField};
    static constexpr Prefix kPrefixes[] = {kOutsideLine, kCallWaiting};

    // Both boxes unticked, the usual prefixes in their disabled edits.
    static void Propose(Dialog& page);
    // The edit of `prefix` enabled while its box is ticked.
    static void FollowCheck(Dialog& page, const Prefix& prefix);
    // The text of each ticked prefix into `state`, "" for one not ticked.
    static void Store(const Dialog& page, WizardState& state);
    // Tells through the wizard's message box when a ticked prefix of `page` cannot be dialled,
    // and gives that edit the focus with its text selected. False when it told.
    static bool CheckDialable(Dialog& page);

private:
    static std::string CheckedText(const Dialog& page, const Prefix& prefix);
};
