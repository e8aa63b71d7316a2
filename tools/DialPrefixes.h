#pragma once

#include "resources/ResourceIds.h"

#include <string>

class Dialog;
struct WizardState;

// The two dial prefixes as the test parameters and dialing-options pages ask for them: a check
// box that enables its edit while ticked, with the usual prefix proposed there; and the check
// that tells the user which field holds what cannot be dialled.
class DialPrefixes {
public:
    struct Prefix {
        int checkId;
        int editId;
        const char* proposed; // the comma is the dialling pause
        const char* fieldName;
    };
    static constexpr Prefix kOutsideLine = {ControlId::kUseOutsideLinePrefix, ControlId::kOutsideLinePrefix, "9,",
        "outside-line prefix"};
    static constexpr Prefix kCallWaiting = {ControlId::kUseCallWaitingPrefix, ControlId::kCallWaitingPrefix, "*70,",
        "call-waiting prefix"};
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
    // "" when the prefixes and `number` can be dialled; else what to tell: the first field that
    // cannot, and what a dial string may hold.
    static std::string Refusal(
        const std::string& outsideLinePrefix, const std::string& callWaitingPrefix, const std::string& number);

private:
    static std::string CheckedText(const Dialog& page, const Prefix& prefix);
    static std::string FieldRefusal(const char* fieldName, const std::string& text);
};
