#include "tools/DialPrefixes.h"

#include "app/PageControls.h"
#include "app/WizardFrame.h"
#include "platform/os/LastError.h"
#include "platform/os/TextFormat.h"
#include "platform/serial/DialString.h"
#include "platform/window/Dialog.h"
#include "platform/window/ErrorReporter.h"
#include "setup/WizardState.h"

#include <algorithm>
#include <utility>

namespace {
// What DialString admits, in words.
constexpr const char* kDialableText = "A dial string holds only digits, the letters A to D, W, P and T, the "
                                      "characters * # , ! @ - ( ) . and spaces.";
}

void DialPrefixes::Propose(Dialog& page)
{
    for (const Prefix& prefix : kPrefixes) {
        page.CheckDlgButton(prefix.checkId, 0);
        page.SetDlgItemText(prefix.editId, prefix.proposed);
        FollowCheck(page, prefix);
    }
}

void DialPrefixes::FollowCheck(Dialog& page, const Prefix& prefix)
{
    if (Window* edit = page.GetDlgItem(prefix.editId))
        edit->EnableWindow(page.IsDlgButtonChecked(prefix.checkId) != 0);
}

std::string DialPrefixes::CheckedText(const Dialog& page, const Prefix& prefix)
{
    return page.IsDlgButtonChecked(prefix.checkId) ? page.GetDlgItemText(prefix.editId) : std::string();
}

void DialPrefixes::Store(const Dialog& page, WizardState& state)
{
    state.outsideLinePrefix = CheckedText(page, kOutsideLine);
    state.callWaitingPrefix = CheckedText(page, kCallWaiting);
}

bool DialPrefixes::CheckDialable(Dialog& page)
{
    for (const Prefix& prefix : kPrefixes) {
        std::string refusal = FieldRefusal(prefix.fieldName, CheckedText(page, prefix));
        if (refusal.empty())
            continue;
        ErrorReporter reporter;
        reporter.Format("%s", refusal.c_str());
        SetLastError(0); // the user's text, not the system, is at fault
        reporter.ShowLastError(theFrame);
        if (page.IsWindow())
            FocusEdit(page, prefix.editId);
        return false;
    }
    return true;
}

std::string DialPrefixes::Refusal(
    const std::string& outsideLinePrefix, const std::string& callWaitingPrefix, const std::string& number)
{
    for (const auto& [prefix, text] : {std::pair {kOutsideLine, &outsideLinePrefix}, std::pair {kCallWaiting, &callWaitingPrefix}}) {
        std::string refusal = FieldRefusal(prefix.fieldName, *text);
        if (!refusal.empty())
            return refusal;
    }
    if (number.empty())
        return "There is no phone number to dial.";
    return FieldRefusal("phone number", number);
}

std::string DialPrefixes::FieldRefusal(const char* fieldName, const std::string& text)
{
    size_t refused = DialString::FirstRefused(text);
    if (refused == std::string::npos)
        return {};
    auto isControl = [](unsigned char c) { return c < 0x20 || c == 0x7F; };
    const unsigned char c = static_cast<unsigned char>(text[refused]);
    std::string what = isControl(c) ? FormatText("a control character (code %u)", c)
        : c >= 0x80                 ? std::string("a character outside ASCII")
                                    : FormatText("\"%c\"", c);
    // A line end shown as it stands would break the message: such a text is not quoted.
    bool printable = std::none_of(text.begin(), text.end(), [&](char b) { return isControl(static_cast<unsigned char>(b)); });
    std::string shown = printable ? " \"" + text + "\"" : std::string();
    return "The " + std::string(fieldName) + shown + " holds " + what + ", which cannot be dialled.\n\n" + kDialableText;
}
