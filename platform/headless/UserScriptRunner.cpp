/*
 * Plays the steps of a parsed script through a ScriptedUser and reports to a Transcript. Run takes
 * the steps in order and RunStep maps each verb to a call on the user, giving back an empty string
 * when it held and a reason when not. The first reason ends the run and becomes the failure text.
 * Missing, Boxed and Seen only look at the windows to word that reason, so they are called after
 * an action has failed.
 */
#include "platform/headless/UserScriptRunner.h"

#include "platform/window/ComboBoxControl.h"
#include "platform/window/Desktop.h"
#include "platform/window/Dialog.h"
#include "platform/headless/ScriptedUser.h"
#include "platform/os/TextFormat.h"
#include "platform/headless/Transcript.h"

namespace {

// The script's way to name a control, turned into the user's: by number when the script gave an
// id, else by text.
ScriptedUser::ControlName NameOf(const ScriptControl& control)
{
    if (control.byId)
        return ScriptedUser::ControlName(control.id);
    return ScriptedUser::ControlName(control.text);
}

// Whole seconds print without a fraction and others with three significant digits: 120000 gives
// "120 s", 1500 gives "1.5 s".
std::string Seconds(int64_t ms)
{
    if (ms % 1000 == 0)
        return FormatText("%lld s", static_cast<long long>(ms / 1000));
    return FormatText("%.3g s", double(ms) / 1000.0);
}

}

int UserScriptRunner::Run(const UserScript& script)
{
    failure.clear();
    for (const ScriptStep& step : script.Steps()) {
        // Written before the step runs, so the transcript names the line ahead of its outcome.
        transcript.ScriptLine(step.line, step.source);
        std::string why = RunStep(step);
        if (!why.empty()) {
            failure = FormatText("script line %d: %s: %s", step.line, step.source.c_str(), why.c_str());
            transcript.ScriptFailure(step.line, step.source, why);
            // Both ways to fail announce the teardown after the failure itself; a run that
            // succeeds does not announce it.
            transcript.TeardownFollows();
            return 0;
        }
    }
    // Holding every step is not enough: a script must also bring the program to its end.
    if (!user.ProgramEnded()) {
        failure = "the script ended while the wizard still runs; " + Seen();
        transcript.Note("FAILED: " + failure);
        transcript.TeardownFollows();
        return 0;
    }
    return 1;
}

// Each verb of ScriptVerb has its case here. A new one needs a case as well as a row in kVerbs, or
// it ends at "unknown action".
std::string UserScriptRunner::RunStep(const ScriptStep& step)
{
    const ScriptedUser::ControlName name = NameOf(step.control);
    switch (step.verb) {
    case ScriptVerb::Click:
        return user.Click(name) ? "" : Missing(step.control);
    case ScriptVerb::Type:
        return user.Type(name, step.text) ? "" : Missing(step.control);
    case ScriptVerb::Leave:
        return user.Leave(name) ? "" : Missing(step.control);
    case ScriptVerb::Select:
        // Select tells only that it failed, so the checks below find out why, from the outside in:
        // no such control, then an item that exists but could not be chosen, then an item that is
        // not in the list.
        if (user.Select(name, step.text))
            return "";
        if (!user.Find(name))
            return Missing(step.control);
        if (HasItem(name, step.text))
            return Missing(step.control); // there, but out of the user's reach
        return FormatText("%s has no item %s (selected: %s)", step.control.Describe().c_str(),
                          Transcript::Quote(step.text).c_str(),
                          Transcript::Quote(user.SelectedItem(name)).c_str());
    case ScriptVerb::Answer:
        return user.Answer(step.text) ? "" : "no button " + Transcript::Quote(step.text) + "; " + Seen();
    case ScriptVerb::File:
        return user.AnswerFile(step.text) ? "" : "no file dialog took that path; " + Seen();
    case ScriptVerb::FileCancel:
        return user.CancelFile() ? "" : "no file dialog is open; " + Seen();
    case ScriptVerb::ExpectPage: {
        std::string title;
        if (!PageTitle(title))
            return "no page is visible; " + Seen();
        // The whole title must match, unlike a message, where the start is enough.
        return title == step.text ? "" : "the page reads " + Transcript::Quote(title);
    }
    case ScriptVerb::ExpectMessage:
        if (!user.OpenMessageBox())
            return "no message box is open; " + Seen();
        // True when the message begins with the text: "Done" holds for "Done. Restart now?" but
        // not for "All Done".
        if (user.MessageText().rfind(step.text, 0) == 0)
            return "";
        return "the message box says " + Transcript::Quote(user.MessageText());
    case ScriptVerb::ExpectText: {
        Window* target = user.Find(name);
        if (!target)
            return Missing(step.control);
        // A drop-down list reads as its selected item, as the user sees it.
        std::string text = dynamic_cast<ComboBoxControl*>(target) ? user.SelectedItem(name) : user.Text(name);
        return text == step.text ? "" : step.control.Describe() + " reads " + Transcript::Quote(text);
    }
    case ScriptVerb::ExpectEnabled:
    case ScriptVerb::ExpectDisabled:
    case ScriptVerb::ExpectChecked:
    case ScriptVerb::ExpectUnchecked: {
        if (!user.Find(name))
            return Missing(step.control);
        // Four verbs share this code: `enabling` picks which state is read and `wanted` the value
        // it must have. For expect-unchecked both are false, so a checked control gives actual =
        // true and the report "is checked".
        const bool enabling = step.verb == ScriptVerb::ExpectEnabled || step.verb == ScriptVerb::ExpectDisabled;
        const bool wanted = step.verb == ScriptVerb::ExpectEnabled || step.verb == ScriptVerb::ExpectChecked;
        const bool actual = enabling ? user.IsEnabled(name) : user.IsChecked(name);
        if (actual == wanted)
            return "";
        const char* state = enabling ? (actual ? " is enabled" : " is disabled")
                                     : (actual ? " is checked" : " is unchecked");
        return step.control.Describe() + state;
    }
    case ScriptVerb::WaitUntilEnabled:
        if (user.WaitUntilEnabled(name, step.timeoutMs))
            return "";
        // An open message box is reported first, because the wait may have given up on it early
        // and "after 120 s" would then be untrue.
        if (user.OpenMessageBox())
            return Boxed();
        if (!user.Find(name))
            return "after " + Seconds(step.timeoutMs) + ": " + Missing(step.control);
        return "after " + Seconds(step.timeoutMs) + " " + step.control.Describe() +
               " is still disabled; " + Seen();
    case ScriptVerb::WaitForMessage:
        // A script line without a text passes an empty string here; hasText is not consulted.
        if (user.WaitForMessageBox(step.text, step.timeoutMs))
            return "";
        if (user.OpenMessageBox())
            return Boxed();
        return "after " + Seconds(step.timeoutMs) + " no message box is open; " + Seen();
    case ScriptVerb::WaitForWindow:
        if (user.WaitForWindow(step.text, step.timeoutMs))
            return "";
        if (user.OpenMessageBox())
            return Boxed();
        return "after " + Seconds(step.timeoutMs) + " " + Seen();
    case ScriptVerb::Wait:
        // A wait the program ends during is no failure; the next line finds nothing to act on.
        user.Wait(step.timeoutMs);
        return "";
    case ScriptVerb::About:
        return RunAbout();
    case ScriptVerb::Press:
        return user.Press(step.key) ? "" : std::string("no window takes the key; ") + Seen();
    case ScriptVerb::Close:
        return user.CloseActiveWindow() ? "" : "no window to close; " + Seen();
    }
    return "unknown action";
}

std::string UserScriptRunner::RunAbout()
{
    // 0 stands for "not found", which is why items with id 0 are passed over below. The lambda
    // stores its result here, and the choice is made only after Inspect has returned.
    int command = 0;
    user.Inspect([&] {
        Window* active = TheDesktop().ActiveWindow();
        if (!active || !active->IsDialog())
            return;
        for (const MenuItem& item : static_cast<Dialog*>(active)->SystemMenuItems())
            if (item.id != 0 && item.text.find("About") != std::string::npos)
                command = item.id;
    });
    if (command == 0)
        return "the active window has no About item in its system menu; " + Seen();
    return user.ChooseSystemMenu(command) ? "" : "the About item takes no input; " + Seen();
}

// False also when the control is absent or is no combo box, as the cast then gives null.
bool UserScriptRunner::HasItem(const ScriptedUser::ControlName& list, const std::string& item) const
{
    bool found = false;
    user.Inspect([&] {
        auto* box = dynamic_cast<ComboBoxControl*>(user.Find(list));
        found = box && box->FindStringExact(-1, item) != ComboBoxControl::kError;
    });
    return found;
}

bool UserScriptRunner::PageTitle(std::string& title) const
{
    bool found = false;
    user.Inspect([&] {
        const std::vector<Window*>& windows = TheDesktop().TopLevelWindows();
        // Goes from the last top-level window to the first and takes the first visible dialog that
        // is a child of a visible window. A message box without such a child is passed over, so
        // the page behind it is still found.
        for (auto it = windows.rbegin(); it != windows.rend() && !found; ++it) {
            if (!(*it)->IsWindowVisible())
                continue;
            for (Window* child : (*it)->Children()) {
                if (child->IsDialog() && child->IsWindowVisible()) {
                    // The title is the text of one fixed control, whose id the transcript
                    // supplies. `title` is left as it was when no page is found.
                    title = static_cast<Dialog*>(child)->GetDlgItemText(transcript.PageTitleId());
                    found = true;
                    break;
                }
            }
        }
    });
    return found;
}

std::string UserScriptRunner::Boxed() const
{
    return "a message box is open that only the user can close: it says " + Transcript::Quote(user.MessageText());
}

std::string UserScriptRunner::Seen() const
{
    // Tested first, so that no window is asked about once the program has ended.
    if (user.ProgramEnded())
        return "the wizard has ended";
    std::string seen = "the active window is " + Transcript::Quote(user.ActiveCaption());
    std::string title;
    if (PageTitle(title))
        seen += ", the page reads " + Transcript::Quote(title);
    if (user.OpenMessageBox())
        seen += ", a message box says " + Transcript::Quote(user.MessageText());
    if (user.OpenFileDialog())
        seen += ", a file dialog is open";
    return seen;
}

// Words why an action on a control failed, testing in the order absent, hidden, disabled. A
// control that passes all three is there but did not accept the action, hence "takes no input".
std::string UserScriptRunner::Missing(const ScriptControl& control) const
{
    if (user.ProgramEnded())
        return "no " + control.Describe() + ": the wizard has ended";
    const ScriptedUser::ControlName name = NameOf(control);
    if (user.Find(name)) {
        if (!user.IsVisible(name))
            return control.Describe() + " is hidden; " + Seen();
        if (!user.IsEnabled(name))
            return control.Describe() + " is disabled; " + Seen();
        return control.Describe() + " takes no input; " + Seen();
    }
    return "no control " + control.Describe() + "; " + Seen();
}
