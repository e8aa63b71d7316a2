/*
 * Plays short user scripts against a small test wizard on a desktop without a screen, and compares
 * the transcript and the failure text with what is expected. The wizard is a modal frame holding
 * one page, whose buttons each bring about one kind of event: a message box, a file dialog, a
 * program start, a popup or the end. Play runs one script from parsing to teardown, and the tests
 * look only at the outcome it returns. Both the scripts and the expected texts rely on the control
 * numbers and captions in the templates.
 */
#include "platform/window/Desktop.h"
#include "platform/window/Dialog.h"
#include "platform/window/FileDialog.h"
#include "platform/headless/HeadlessDesktop.h"
#include "platform/os/ProgramLauncher.h"
#include "platform/headless/ScriptedUser.h"
#include "platform/headless/Transcript.h"
#include "platform/headless/UserScriptRunner.h"

#include <gtest/gtest.h>

namespace {

// The order matters as well as the numbers, because Tab and Shift+Tab walk the controls in this
// order. From "Option" (23), Tab passes over the disabled 24 and 25 and lands on "Popup" (26),
// while Shift+Tab goes back to "Launch" (22). A control put in between would change what the key
// test presses.
constexpr ControlTemplate kPageControls[] = {
    {1037, ControlKind::Static, "Test Page", 7, 7, 236, 21},
    {20, ControlKind::PushButton, "Message", 7, 40, 50, 14},
    {21, ControlKind::PushButton, "File", 7, 60, 50, 14},
    {22, ControlKind::PushButton, "Launch", 7, 80, 50, 14},
    {23, ControlKind::CheckBox, "Option", 7, 100, 80, 10, ControlFlag::kAutoCheck},
    {24, ControlKind::PushButton, "Later", 7, 120, 50, 14, ControlFlag::kDisabled},
    {25, ControlKind::ComboBox, "", 7, 140, 80, 60, ControlFlag::kDisabled},
    {26, ControlKind::PushButton, "Popup", 7, 160, 50, 14},
    {27, ControlKind::PushButton, "Shut", 7, 180, 50, 14},
    {1062, ControlKind::PushButton, "Exit", 193, 234, 50, 14},
};
constexpr DialogTemplate kPageTemplate = {
    9200, "", 116, 0, 250, 255, DialogStyle::kChild | DialogStyle::kVisible, "MS Sans Serif", 8, kPageControls};
// Escape closes the popup through this button, which is why the transcript gives "Cancel" as the
// way it closed.
constexpr ControlTemplate kPopupControls[] = {
    {kIdCancel, ControlKind::PushButton, "Cancel", 7, 7, 50, 14, ControlFlag::kDefault},
};
constexpr DialogTemplate kPopupTemplate = {
    9202, "Test Popup", 0, 0, 100, 40, DialogStyle::kPopup | DialogStyle::kVisible, "MS Sans Serif", 8, kPopupControls};
// Has no controls of its own; what the scripts click and read sits on the child page.
constexpr DialogTemplate kFrameTemplate = {
    9201, "Test Frame", 0, 0, 367, 256, DialogStyle::kCaption | DialogStyle::kVisible, "MS Sans Serif", 8, {}};

// The page with a handler for each event the scripts need. Its handlers capture this, so the page
// has to live as long as its window can be clicked.
class TestPage : public Dialog {
public:
    TestPage(Dialog* frame) : Dialog(&kPageTemplate, frame), frame(frame)
    {
        // Two lines on purpose: expect-message "Line one" shows that part of the text is enough,
        // and the record has to write the line break as \n.
        MapClicked(20, [this](int) { MessageBox("Line one\nline two", "Corvane Setup Wizard"); });
        MapClicked(21, [this](int) {
            FileDialog dialog(true, "cfg", "CV7.cfg", FileDialogFlag::kHideReadOnly,
                              "Config Files (*.cfg)|*.cfg||", this);
            // The result is not used; the transcript itself tells whether a path was given or the
            // dialog was cancelled.
            dialog.DoModal();
        });
        // Nothing is started on the headless desktop; the transcript gets a "would start" line
        // with the path and arguments joined by blanks.
        MapClicked(22, [](int) { TheDesktop().StartProgram("/usr/bin/setup-tool", {"--modem"}); });
        MapClicked(26, [this](int) {
            // Held in a member because Create returns while the popup is still open; a local
            // object would be gone when the handler ends. A second click replaces the object of
            // the popup closed before.
            popup = std::make_unique<Dialog>(&kPopupTemplate, this->frame);
            popup->Create();
        });
        MapClicked(27, [this](int) {
            // Null until "Popup" has been clicked. Destroying the window without any button is
            // what the transcript records as closed "by the program".
            if (popup)
                popup->DestroyWindow();
        });
        // Ends the frame's DoModal with 1062, the number shown in the record's "ended" line. The
        // frame is ended, not the page, because the frame is the modal window.
        MapClicked(1062, [this](int) { this->frame->EndDialog(1062); });
    }

protected:
    bool OnInitDialog() override
    {
        // Filled although the box is disabled, so that the failure cases can read its selected
        // item, and can tell a missing item from a disabled control.
        GetComboBox(25)->AddString("ISDN");
        GetComboBox(25)->SetCurSel(0);
        return true;
    }

private:
    Dialog* frame; // not owned
    std::unique_ptr<Dialog> popup;
};

class TestFrame : public Dialog {
public:
    TestFrame() : Dialog(&kFrameTemplate, nullptr) {}

protected:
    bool OnInitDialog() override
    {
        // The page is made here and not in the constructor, because as a child it needs the
        // frame's window to exist.
        page = std::make_unique<TestPage>(this);
        page->Create();
        return true;
    }

private:
    std::unique_ptr<TestPage> page;
};

// What is left of a run after the desktop is gone. In held, 1 means the script held and 0 that it
// failed; -1 stays if the runner never set it.
struct Outcome {
    int held = -1;
    std::string failure;
    std::string transcript;
};

// Runs one script against a fresh wizard, so no state passes from one case to the next. A script
// that does not parse is reported with its error as a test failure, but the run still goes on.
Outcome Play(const std::string& text)
{
    UserScript script;
    EXPECT_TRUE(script.Parse(text)) << script.Error();
    // 1037 is the static control whose text the transcript records as the page's title.
    Transcript transcript(1037);
    Outcome run;
    {
        HeadlessDesktop desktop;
        // Added before the wizard starts, or the first "window" and "page" lines would be missing
        // from the record.
        TheDesktop().AddObserver(&transcript);
        // DoModal returns only when the frame ends, and the runner has to act while it is still
        // running.
        desktop.Start([] {
            TestFrame frame;
            frame.DoModal();
        });
        ScriptedUser user(desktop);
        UserScriptRunner runner(user, transcript);
        run.held = runner.Run(script);
        run.failure = runner.Failure();
        // Finish comes before the observer is removed, so that what happens while the wizard is
        // closed down is still recorded.
        desktop.Finish();
        TheDesktop().RemoveObserver(&transcript);
    }
    run.transcript = transcript.Text();
    return run;
}

TEST(UserScriptRunnerTest, RecordsBoxesFileDialogsAndProgramsAndHoldsWhenTheProgramEnds)
{
    // The first "click 21" is answered with a path and the second with cancel. The file dialog's
    // own line appears after the script line that answers it, while a message box is recorded as
    // soon as it opens, before its expect-message line.
    Outcome run = Play("expect-page \"Test Page\"\n"
                   "click \"Message\"\n"
                   "expect-message \"Line one\"\n"
                   "answer \"OK\"\n"
                   "click 21\n"
                   "file \"/tmp/saved.cfg\"\n"
                   "click 21\n"
                   "file cancel\n"
                   "click \"Launch\"\n"
                   "click \"Option\"\n"
                   "expect-checked 23\n"
                   "expect-disabled \"Later\"\n"
                   "click \"Exit\"\n");
    EXPECT_EQ(run.held, 1) << run.failure;
    EXPECT_EQ(run.transcript,
              "window \"Test Frame\"\n"
              "page \"Test Page\"\n"
              "script 1: expect-page \"Test Page\"\n"
              "script 2: click \"Message\"\n"
              "message \"Corvane Setup Wizard\" \"Line one\\nline two\"\n"
              "script 3: expect-message \"Line one\"\n"
              "script 4: answer \"OK\"\n"
              "closed \"Corvane Setup Wizard\": \"OK\"\n"
              "script 5: click 21\n"
              "script 6: file \"/tmp/saved.cfg\"\n"
              "file-dialog open \"/tmp/saved.cfg\"\n"
              "script 7: click 21\n"
              "script 8: file cancel\n"
              "file-dialog open cancel\n"
              "script 9: click \"Launch\"\n"
              "would start \"/usr/bin/setup-tool --modem\"\n"
              "script 10: click \"Option\"\n"
              "script 11: expect-checked 23\n"
              "script 12: expect-disabled \"Later\"\n"
              "script 13: click \"Exit\"\n"
              "ended 1062 after \"Exit\"\n");
}

// Keys go to the focused control of the active window, whether or not they do anything; the
// record says how each popup closed and how the run ended.
TEST(UserScriptRunnerTest, KeysAndTheCloseBoxAndHowWindowsClosed)
{
    // The focus decides what each key does. Clicking "Option" checks it and gives it the focus,
    // and Space unchecks it again. Shift+Tab moves to "Launch", where Enter starts the program;
    // two Tabs then go by way of "Option" to "Popup", which Space presses. The popup is closed in
    // both ways: by Escape and by "Shut".
    Outcome run = Play("click \"Popup\"\n"
                   "press Escape\n"
                   "click \"Popup\"\n"
                   "click \"Shut\"\n"
                   "click \"Option\"\n"
                   "press Space\n"
                   "expect-unchecked 23\n"
                   "press Shift+Tab\n"
                   "press Enter\n"
                   "press Tab\n"
                   "press Tab\n"
                   "press Space\n"
                   "press Escape\n"
                   "expect-page \"Test Page\"\n"
                   "close\n");
    EXPECT_EQ(run.held, 1) << run.failure;
    EXPECT_EQ(run.transcript,
              "window \"Test Frame\"\n"
              "page \"Test Page\"\n"
              "script 1: click \"Popup\"\n"
              "window \"Test Popup\"\n"
              "script 2: press Escape\n"
              "closed \"Test Popup\": \"Cancel\"\n"
              "script 3: click \"Popup\"\n"
              "window \"Test Popup\"\n"
              "script 4: click \"Shut\"\n"
              "closed \"Test Popup\": by the program\n"
              "script 5: click \"Option\"\n"
              "script 6: press Space\n"
              "script 7: expect-unchecked 23\n"
              "script 8: press Shift+Tab\n"
              "script 9: press Enter\n"
              "would start \"/usr/bin/setup-tool --modem\"\n"
              "script 10: press Tab\n"
              "script 11: press Tab\n"
              "script 12: press Space\n" // Popup, skipping the disabled controls
              "window \"Test Popup\"\n"
              "script 13: press Escape\n"
              "closed \"Test Popup\": \"Cancel\"\n"
              "script 14: expect-page \"Test Page\"\n"
              "script 15: close\n"
              "ended 2 after the close box\n");
}

// Each failing line stops the run and says what was there instead.
TEST(UserScriptRunnerTest, FailuresNameTheLineAndWhatWasSeen)
{
    struct Case {
        const char* script;
        const char* failure;
    };
    // The order of checks shows here: selecting "ISDN" in box 25 fails because the box is
    // disabled, but "Modem" fails because there is no such item, so the item is looked for first.
    // A script that runs out of lines while the wizard is still open has failed too.
    const Case cases[] = {
        {"click 4242\n", "script line 1: click 4242: no control 4242; the active window is \"Test Frame\", "
                         "the page reads \"Test Page\""},
        {"click \"Later\"\n", "script line 1: click \"Later\": \"Later\" is disabled; "},
        {"select 25 \"ISDN\"\n", "script line 1: select 25 \"ISDN\": 25 is disabled; "},
        {"select 25 \"Modem\"\n", "script line 1: select 25 \"Modem\": 25 has no item \"Modem\""},
        // A drop-down list reads as its selected item.
        {"expect-text 25 \"ISDN\"\nexpect-text 25 \"Modem\"\n",
         "script line 2: expect-text 25 \"Modem\": 25 reads \"ISDN\""},
        {"expect-unchecked 23\nclick 23\nexpect-unchecked 23\n",
         "script line 3: expect-unchecked 23: 23 is checked"},
        {"expect-message \"Line\"\n", "script line 1: expect-message \"Line\": no message box is open"},
        {"click 20\nexpect-message \"Other\"\n",
         "script line 2: expect-message \"Other\": the message box says \"Line one\\nline two\""},
        {"wait-for-message 30\n", "script line 1: wait-for-message 30: after 30 s no message box is open"},
        {"wait-until-enabled 24 2.5\n",
         "script line 1: wait-until-enabled 24 2.5: after 2.5 s 24 is still disabled"},
        {"wait-for-window \"Waiting for Reboot\" 1\n",
         "script line 1: wait-for-window \"Waiting for Reboot\" 1: after 1 s the active window is \"Test Frame\""},
        // A box only the user can close ends a wait at once.
        {"click 20\nwait-until-enabled 24 60\n", "script line 2: wait-until-enabled 24 60: a message box is open that "
                                                "only the user can close: it says \"Line one\\nline two\""},
        {"click 20\nwait-for-message \"Other\" 60\n", "script line 2: wait-for-message \"Other\" 60: a message box "
                                                      "is open that only the user can close: it says \"Line one"},
        {"click 20\nwait-for-window \"Waiting for Reboot\" 60\n",
         "script line 2: wait-for-window \"Waiting for Reboot\" 60: a message box is open that only the user can close"},
        {"answer \"OK\"\n", "script line 1: answer \"OK\": no button \"OK\""},
        {"file cancel\n", "script line 1: file cancel: no file dialog is open"},
        {"about\n", "script line 1: about: the active window has no About item"},
        {"expect-page \"Test Page\"\n", "the script ended while the wizard still runs; the active window is "
                                        "\"Test Frame\", the page reads \"Test Page\""},
        {"click \"Exit\"\nclick \"Exit\"\n", "script line 2: click \"Exit\": no \"Exit\": the wizard has ended"},
    };
    for (const Case& c : cases) {
        Outcome run = Play(c.script);
        EXPECT_EQ(run.held, 0) << c.script;
        // Compares only the start, so a case may leave out the description of the window and page
        // that follows.
        EXPECT_EQ(run.failure.rfind(c.failure, 0), 0u) << c.script << "\n" << run.failure;
        EXPECT_NE(run.transcript.find("FAILED"), std::string::npos) << c.script;
        // Windows closed after the failure are recorded as teardown, which must not come before
        // the FAILED line. A run without a teardown line passes as well, because npos is larger
        // than any position.
        EXPECT_GT(run.transcript.find("\nteardown: "), run.transcript.find("FAILED")) << c.script;
    }
}

}
