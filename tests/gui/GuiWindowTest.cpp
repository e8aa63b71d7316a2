#include "app/PageProgressBar.h"
#include "app/WizardFrame.h"
#include "gui/ElidingComboBox.h"
#include "gui/GuiDesktop.h"
#include "gui/GuiFileDialog.h"
#include "gui/GuiMetrics.h"
#include "platform/window/Desktop.h"
#include "platform/window/Dialog.h"
#include "platform/window/ErrorReporter.h"
#include "platform/window/MessageBoxDialog.h"
#include "platform/headless/ScriptedUser.h"
#include "platform/headless/ScriptedUserHandOff.h"
#include "platform/os/Clock.h"
#include "platform/os/ProgramPaths.h"
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <thread>
#include <unistd.h>

namespace {

// The window tests run on the offscreen platform: real widgets, painted, with no screen.
class GuiWindowTest : public ::testing::Test {
protected:
    // Qt reads this variable when its application object is created, so it has to be set before a
    // test makes its GuiDesktop. The 1 replaces a value set outside.
    static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 1); }

    // The desktop given to SetBackend is a local of the test body and is gone by now, so the
    // program-wide desktop must not keep pointing to it for the next test.
    void TearDown() override
    {
        TheDesktop().Reset();
        TheDesktop().SetBackend(nullptr);
    }

    // Runs `program` on this thread (Qt's) in the window while `script` plays on another, as
    // the program does with --script.
    static void RunWithScript(GuiDesktop& desktop, ScriptedUserHandOff& handOff, const std::function<void()>& program,
        const std::function<void(ScriptedUser&)>& script)
    {
        TheDesktop().SetBackend(&desktop);
        std::thread player([&] {
            ScriptedUser user(handOff);
            handOff.WaitForTurn();
            script(user);
            // A failed ASSERT inside the script returns from the script alone. The program would
            // then wait for input that nobody gives, and the join below would never be reached, so
            // it is told to quit.
            if (!handOff.HasEnded())
                handOff.Quit();
        });
        program();
        // Announced before the join, because the script may still be waiting for the program;
        // joining first could wait for ever.
        handOff.ProgramEnded();
        player.join();
    }

    // Empties the directory on each run, so a picture from an earlier run cannot pass for a new
    // one.
    static std::string OutputDir(const char* name)
    {
        std::string dir = std::string(CORVANE_SCREENSHOT_DIR) + "/" + name;
        QDir(QString::fromStdString(dir)).removeRecursively();
        QDir().mkpath(QString::fromStdString(dir));
        return dir;
    }

    // Pixels in `area` that differ clearly from the area's first pixel.
    static int MarkedPixels(const QImage& image, const QRect& area)
    {
        // The area has to lie inside the image and begin on plain background, as its top left
        // pixel sets the grey value for all the others. With a background of 192, a pixel of 132
        // differs by 60 and is not counted, while 131 is. QRect's bottom and right are the last
        // row and column inside it, hence the inclusive loops.
        QRgb background = image.pixel(area.topLeft());
        int marked = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                QRgb p = image.pixel(x, y);
                marked += std::abs(qGray(p) - qGray(background)) > 60;
            }
        return marked;
    }

    // Qt's application object goes on using argc and argv after its construction, so they are
    // members, which outlive the desktop made in a test body. The name is an array because argv
    // needs writable text.
    int argc = 1;
    char name[16] = "gui_tests";
    char* argv[2] = {name, nullptr};
};

// The window as the program starts it: the caption and the title static it hands in.
GuiOptions WizardOptions()
{
    GuiOptions options;
    options.program.caption = WizardFrame::kCaption;
    options.program.pageTitleId = ControlId::kTitle;
    return options;
}

void RunFrame()
{
    WizardFrame frame(nullptr, {PageFactory(), Settings(), {CORVANE_CLIP_DIR}});
    frame.SetProgramPath(ProgramPaths::CurrentDirectory() + "/corvane-wizard");
    theFrame = &frame;
    frame.DoModal();
    theFrame = nullptr;
}

TEST_F(GuiWindowTest, WelcomePageScreenshotShowsTheFrameWithItsTitle)
{
    ScriptedUserHandOff handOff;
    GuiOptions options = WizardOptions();
    options.screenshotsDir = OutputDir("welcome");
    options.handOff = &handOff;
    GuiDesktop desktop(argc, argv, options);
    bool exited = false;
    RunWithScript(desktop, handOff, RunFrame, [&](ScriptedUser& user) {
        EXPECT_TRUE(user.WaitUntilEnabled("Start", 5000));
        exited = user.Click("Exit");
    });
    EXPECT_TRUE(exited);

    ASSERT_EQ(desktop.Screenshots().size(), 1u);
    const std::string& path = desktop.Screenshots()[0];
    EXPECT_EQ(path, options.screenshotsDir + "/001-Welcome_to_the_Corvane_Setup_Wizard.png");
    QImage shot(QString::fromStdString(path));
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(551, 416));
    // The page sits at x = 116; its title at (7, 7, 236, 21) inside it.
    QRect title = GuiMetrics::ToPixels({116 + 7, 7, 236, 21});
    EXPECT_GT(MarkedPixels(shot, title), 100);
    QRect belowButtons = GuiMetrics::ToPixels({116 + 7, 250, 236, 5});
    EXPECT_EQ(MarkedPixels(shot, belowButtons), 0);
    QRect picture = GuiMetrics::ToPixels({31, 31, 65, 88});
    EXPECT_GT(MarkedPixels(shot, picture), picture.width() * picture.height() / 4);
}

// A shot that cannot be written is reported, never dropped in silence.
TEST_F(GuiWindowTest, ScreenshotThatCannotBeWrittenIsReported)
{
    ScriptedUserHandOff handOff;
    GuiOptions options = WizardOptions();
    options.screenshotsDir = OutputDir("gone");
    std::vector<std::string> failures;
    options.screenshotFailed = [&](const std::string& message) { failures.push_back(message); };
    options.handOff = &handOff;
    GuiDesktop desktop(argc, argv, options);
    QDir(QString::fromStdString(options.screenshotsDir)).removeRecursively();
    RunWithScript(desktop, handOff, RunFrame, [&](ScriptedUser& user) {
        EXPECT_TRUE(user.WaitUntilEnabled("Start", 5000));
        EXPECT_TRUE(user.Click("Exit"));
    });
    EXPECT_TRUE(desktop.Screenshots().empty());
    EXPECT_EQ(failures, std::vector<std::string>{"cannot write the screenshot " + options.screenshotsDir +
                                                 "/001-Welcome_to_the_Corvane_Setup_Wizard.png"});
}

// A window that opens over the frame is photographed where it is, over the frame it belongs to.
TEST_F(GuiWindowTest, PopupScreenshotShowsItOverItsFrame)
{
    ScriptedUserHandOff handOff;
    GuiOptions options = WizardOptions();
    options.screenshotsDir = OutputDir("popup-over-frame");
    options.handOff = &handOff;
    GuiDesktop desktop(argc, argv, options);
    std::string about;
    RunWithScript(desktop, handOff, RunFrame, [&](ScriptedUser& user) {
        EXPECT_TRUE(user.WaitUntilEnabled("Start", 5000));
        EXPECT_TRUE(user.ChooseSystemMenu(WizardFrame::kAboutCommand));
        about = user.ActiveCaption();
        EXPECT_TRUE(user.Wait(500));
        EXPECT_TRUE(user.PressEnter());
        EXPECT_TRUE(user.Click("Exit"));
    });

    ASSERT_EQ(desktop.Screenshots().size(), 2u);
    const std::string& path = desktop.Screenshots()[1];
    EXPECT_NE(path.find("/002-"), std::string::npos) << path;
    QImage shot(QString::fromStdString(path));
    ASSERT_FALSE(shot.isNull());
    // The frame (551 x 416) is all in the picture, the box centred over it.
    EXPECT_GE(shot.width(), 551);
    EXPECT_GE(shot.height(), 416);
    // Over the page (where nothing moves by itself) the box's texts and button make a clear
    // difference.
    QImage frame(QString::fromStdString(desktop.Screenshots()[0]));
    ASSERT_EQ(shot.size(), frame.size());
    const QRect page = GuiMetrics::ToPixels({116, 0, 250, 255}) & shot.rect();
    int changed = 0;
    for (int y = page.top(); y <= page.bottom(); ++y)
        for (int x = page.left(); x <= page.right(); ++x)
            changed += std::abs(qGray(shot.pixel(x, y)) - qGray(frame.pixel(x, y))) > 60;
    EXPECT_GT(changed, 1000);
    QRect picture = GuiMetrics::ToPixels({31, 31, 65, 88});
    EXPECT_GT(MarkedPixels(shot, picture), picture.width() * picture.height() / 4);
}

// Every popup the wizard shows, and a message box, photographed over a frame for review.
TEST_F(GuiWindowTest, PopupsAndMessageBoxesArePaintedAtTheirTemplateSize)
{
    ScriptedUserHandOff handOff;
    GuiOptions options = WizardOptions();
    options.handOff = &handOff;
    GuiDesktop desktop(argc, argv, options);
    std::string dir = OutputDir("popups");
    QImage box;
    RunWithScript(desktop, handOff,
        [&] {
            Dialog frame(DialogTemplates::Find(140), nullptr);
            ASSERT_TRUE(frame.Create());
            for (int id : {100, 132, 141, 174, 191, 201, 202, 203, 204, 205, 236}) {
                Dialog popup(DialogTemplates::Find(id), &frame);
                ASSERT_TRUE(popup.Create()) << id;
                popup.ShowWindow(kShow);
                QImage image = desktop.Grab(popup);
                const DialogTemplate* layout = DialogTemplates::Find(id);
                EXPECT_EQ(image.size(), GuiMetrics::ToPixels({0, 0, layout->w, layout->h}).size()) << id;
                EXPECT_GT(MarkedPixels(image, image.rect()), 500) << id;
                EXPECT_TRUE(image.save(QString::fromStdString(dir + "/popup-" + std::to_string(id) + ".png")));
                popup.DestroyWindow();
            }
            MessageBoxDialog::Show(&frame, "Unable to open the file CV7.cfg.\n\nLast error:\nNo such file or directory",
                "Corvane Setup Wizard", MessageBoxKind::kError);
            frame.DestroyWindow();
        },
        [&](ScriptedUser& user) {
            ASSERT_TRUE(user.WaitForMessageBox("Unable to open", 5000));
            user.Inspect([&] { box = desktop.Grab(*user.OpenMessageBox()); });
            EXPECT_EQ(user.ActiveCaption(), "Corvane Setup Wizard");
            EXPECT_TRUE(user.Answer("OK"));
        });
    ASSERT_FALSE(box.isNull());
    EXPECT_GT(box.width(), 150);
    EXPECT_GT(MarkedPixels(box, box.rect()), 300);
    EXPECT_TRUE(box.save(QString::fromStdString(dir + "/message-box.png")));
}

// Each box shows the platform style's icon of its kind: a failure told through the reporter, a
// warning, and a page's notice.
TEST_F(GuiWindowTest, MessageBoxesShowTheIconOfTheirKind)
{
    ScriptedUserHandOff handOff;
    GuiOptions options = WizardOptions();
    options.handOff = &handOff;
    GuiDesktop desktop(argc, argv, options);
    const struct {
        const char* text;
        QStyle::StandardPixmap icon;
    } boxes[] = {
        {"Unable to open", QStyle::SP_MessageBoxCritical},
        {"No modem", QStyle::SP_MessageBoxWarning},
        {"Saved.", QStyle::SP_MessageBoxInformation},
    };
    RunWithScript(desktop, handOff,
        [&] {
            Dialog frame(DialogTemplates::Find(140), nullptr);
            ASSERT_TRUE(frame.Create());
            ErrorReporter reporter;
            reporter.Format("%s", boxes[0].text);
            reporter.ShowError(&frame, ENOENT);
            MessageBoxDialog::Show(&frame, boxes[1].text, "Add Modem", MessageBoxKind::kWarning);
            frame.MessageBox(boxes[2].text, "Save");
            frame.DestroyWindow();
        },
        [&](ScriptedUser& user) {
            for (const auto& box : boxes) {
                ASSERT_TRUE(user.WaitForMessageBox(box.text, 5000)) << box.text;
                user.Inspect([&] {
                    desktop.Grab(*user.OpenMessageBox());
                    QWidget* widget = desktop.WidgetOf(user.OpenMessageBox());
                    QImage shown;
                    for (QLabel* label : widget->findChildren<QLabel*>())
                        if (!label->pixmap().isNull())
                            shown = label->pixmap().toImage();
                    int size = widget->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, widget);
                    QImage expected = widget->style()->standardIcon(box.icon, nullptr, widget).pixmap(size).toImage();
                    ASSERT_FALSE(expected.isNull());
                    EXPECT_EQ(shown, expected) << box.text;
                });
                EXPECT_TRUE(user.Answer("OK"));
            }
        });
}

// A port name too long for the Connector list is shown by both ends, the whole name as the
// tooltip of the list and of its item; a name that fits is shown as it is, with no tooltip.
TEST_F(GuiWindowTest, ConnectorListElidesALongPortNameInTheMiddle)
{
    GuiDesktop desktop(argc, argv, WizardOptions());
    TheDesktop().SetBackend(&desktop);
    const std::string longName = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    Dialog dialog(DialogTemplates::Find(TemplateId::kSerialSettings), nullptr);
    ASSERT_TRUE(dialog.Create());
    ComboBoxControl* connectors = dialog.GetComboBox(ControlId::kConnector);
    // The list is sorted: the long name comes first.
    const int longItem = connectors->AddString(longName);
    const int shortItem = connectors->AddString("/dev/ttyS0");
    connectors->SetCurSel(longItem);
    desktop.Grab(dialog);
    auto* list = dynamic_cast<ElidingComboBox*>(desktop.WidgetOf(connectors));
    ASSERT_NE(list, nullptr);

    EXPECT_EQ(list->currentText().toStdString(), longName);
    const QString shown = list->ShownText();
    EXPECT_LT(list->fontMetrics().horizontalAdvance(shown), list->width());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/dev/"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("port0"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_EQ(list->toolTip().toStdString(), longName);
    EXPECT_EQ(list->itemData(longItem, Qt::ToolTipRole).toString().toStdString(), longName);
    EXPECT_TRUE(list->itemData(shortItem, Qt::ToolTipRole).toString().isEmpty());

    connectors->SetCurSel(shortItem);
    desktop.Grab(dialog);
    EXPECT_EQ(list->ShownText().toStdString(), "/dev/ttyS0");
    EXPECT_TRUE(list->toolTip().isEmpty());
    dialog.DestroyWindow();
}

// A page's progress bar fills its placeholder to the pixel, wherever the placeholder's edges fall.
TEST_F(GuiWindowTest, ProgressBarsAreDrawnWholeInsideTheirPages)
{
    GuiDesktop desktop(argc, argv, WizardOptions());
    TheDesktop().SetBackend(&desktop);
    const struct {
        int page;
        int placeholder;
    } bars[] = {
        {TemplateId::kFirmwarePage, ControlId::kFirmwareProgress},
        {TemplateId::kSearchPage, ControlId::kSearchProgress},
        {TemplateId::kRegSendPage, ControlId::kSendProgress},
    };
    Dialog frame(DialogTemplates::Find(140), nullptr);
    ASSERT_TRUE(frame.Create());
    for (const auto& row : bars) {
        Dialog page(DialogTemplates::Find(row.page), &frame);
        ASSERT_TRUE(page.Create()) << row.page;
        PageProgressBar bar;
        ASSERT_TRUE(bar.Create(page, row.placeholder)) << row.page;
        desktop.Grab(page);
        Window* placeholder = page.GetDlgItem(row.placeholder);
        ASSERT_EQ(placeholder->Children().size(), 1u);
        QWidget* holder = desktop.WidgetOf(placeholder);
        QWidget* drawn = desktop.WidgetOf(placeholder->Children()[0]);
        ASSERT_TRUE(holder && drawn) << row.page;
        EXPECT_EQ(drawn->geometry(), holder->rect()) << row.page;
        EXPECT_TRUE(desktop.WidgetOf(&page)->rect().contains(holder->geometry())) << row.page;
        page.DestroyWindow();
    }
    frame.DestroyWindow();
}

// A small form: a numeric field limited to 5 characters, a text field, OK (the default button)
// and a button that opens a message box. No Cancel button, so Escape does nothing.
constexpr ControlTemplate kFormControls[] = {
    {1068, ControlKind::Edit, "", 10, 10, 60, 12, ControlFlag::kNumeric | ControlFlag::kTabStop, 0, 5},
    {1069, ControlKind::Edit, "", 10, 30, 60, 12, ControlFlag::kTabStop},
    {kIdOk, ControlKind::PushButton, "OK", 10, 50, 50, 14, ControlFlag::kDefault | ControlFlag::kTabStop},
    {1070, ControlKind::PushButton, "Check", 70, 50, 50, 14, ControlFlag::kTabStop},
};
constexpr DialogTemplate kForm = {9001, "Form", 0, 0, 130, 70,
    DialogStyle::kPopup | DialogStyle::kCaption | DialogStyle::kSysMenu | DialogStyle::kVisible, "MS Sans Serif", 8,
    kFormControls};

// Records its events in the order they arrive, so that the test can check the order as well as the
// events themselves.
class FormDialog : public Dialog {
public:
    FormDialog() : Dialog(&kForm, nullptr)
    {
        // The note includes the field's text at that moment, which shows that the typed digits
        // were in the model before the focus left.
        MapEditLostFocus(1068, [this](int) { heard.push_back("left 1068 with " + GetDlgItemText(1068)); });
        MapClicked(1070, [this](int) {
            // Noted before the message box opens, as MessageBox does not return until it is
            // answered; the script reads the list while the box is still up.
            heard.push_back("check");
            MessageBox("Checked.", "Form");
        });
    }
    std::vector<std::string> heard;
};

// Keys, clicks and the close box given to the Qt widgets reach the model as the headless
// desktop gives them: digits only, the length limit, tab order, text in UTF-8, lost focus before the click,
// Enter on the default button, Escape nowhere without Cancel, the close box as cancel.
TEST_F(GuiWindowTest, QtInputReachesTheModelAsADesktopGivesIt)
{
    ScriptedUserHandOff handOff;
    GuiOptions options = WizardOptions();
    options.handOff = &handOff;
    GuiDesktop desktop(argc, argv, options);
    FormDialog* form = nullptr;
    int result = 0;
    auto widget = [&](int id) { return desktop.WidgetOf(form->GetDlgItem(id)); };
    auto focusId = [&] { return TheDesktop().GetFocus() ? TheDesktop().GetFocus()->GetDlgCtrlID() : 0; };
    RunWithScript(desktop, handOff,
        [&] {
            FormDialog dialog;
            form = &dialog;
            result = dialog.DoModal();
        },
        [&](ScriptedUser& user) {
            int focus = 0;
            user.Inspect([&] {
                QTest::mouseClick(widget(1068), Qt::LeftButton);
                QTest::keyClicks(widget(1068), "12a345678");
            });
            ASSERT_TRUE(user.Wait(50));
            EXPECT_EQ(user.Text(1068), "12345");
            user.Inspect([&] {
                QTest::keyClick(widget(1068), Qt::Key_Tab);
                QTest::keyClicks(widget(1069), "x&y ");
                // What a keyboard layout gives for keys beyond ASCII: the text, no key code.
                for (QChar c : QString::fromUtf8("\u00e9\u20ac\u00e8")) {
                    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                    QApplication::sendEvent(widget(1069), &key);
                }
                QTest::keyClick(widget(1069), Qt::Key_Backspace);
            });
            ASSERT_TRUE(user.Wait(50));
            user.Inspect([&] { focus = focusId(); });
            EXPECT_EQ(focus, 1069);
            // Characters beyond Latin-1 reach the model in UTF-8, as headless typing gives them.
            EXPECT_EQ(user.Text(1069), "x&y \u00e9\u20ac");

            user.Inspect([&] { QTest::mouseClick(widget(1068), Qt::LeftButton); });
            ASSERT_TRUE(user.Wait(50));
            user.Inspect([&] { QTest::mouseClick(widget(1070), Qt::LeftButton); });
            ASSERT_TRUE(user.WaitForMessageBox("Checked.", 2000));
            // Tab left the field once, the click on Check a second time, before its click.
            std::vector<std::string> heard;
            user.Inspect([&] { heard = form->heard; });
            EXPECT_EQ(heard, (std::vector<std::string>{"left 1068 with 12345", "left 1068 with 12345", "check"}));
            user.Inspect([&] { QTest::keyClick(desktop.WidgetOf(user.OpenMessageBox()), Qt::Key_Return); });
            ASSERT_TRUE(user.Wait(50));
            EXPECT_EQ(user.OpenMessageBox(), nullptr);

            user.Inspect([&] { QTest::keyClick(widget(1068), Qt::Key_Escape); });
            ASSERT_TRUE(user.Wait(50));
            EXPECT_EQ(user.ActiveCaption(), "Form");
            user.Inspect([&] { desktop.WidgetOf(form)->close(); });
            user.Wait(50);
        });
    EXPECT_EQ(result, kIdCancel);
}

// A step machine that arms its next tick before each step and works longer than the period, as
// the firmware page does while it sends blocks or polls the rebooting router: a tick is always due
// when the loop asks for input. Stop ends it; it ends by itself after kTickLimit ticks.
constexpr ControlTemplate kTickingControls[] = {
    {1070, ControlKind::PushButton, "Stop", 10, 10, 50, 14, ControlFlag::kTabStop},
};
constexpr DialogTemplate kTicking = {9003, "Ticking", 0, 0, 70, 34,
    DialogStyle::kPopup | DialogStyle::kCaption | DialogStyle::kVisible, "MS Sans Serif", 8, kTickingControls};

class TickingDialog : public Dialog {
public:
    static constexpr int kTickLimit = 200;

    TickingDialog() : Dialog(&kTicking, nullptr)
    {
        MapTimer([this](int) {
            SetTimer(1, 1);
            TheClock().SleepMs(2);
            if (++ticks == kTickLimit)
                EndDialog(kIdOk);
        });
        MapClicked(1070, [this](int) { EndDialog(kIdCancel); });
    }
    int ticks = 0;

protected:
    bool OnInitDialog() override
    {
        SetTimer(1, 1);
        return true;
    }
};

// The script gets its turn whenever the loop asks for input, also while a timer is always due
// (as headless): a wait sees what it waits for while the machine runs, and a click ends it.
TEST_F(GuiWindowTest, ScriptGetsItsTurnWhileATimerIsAlwaysDue)
{
    ScriptedUserHandOff handOff;
    GuiOptions options;
    options.handOff = &handOff;
    GuiDesktop desktop(argc, argv, options);
    TickingDialog ticking;
    int result = 0;
    RunWithScript(desktop, handOff, [&] { result = ticking.DoModal(); }, [&](ScriptedUser& user) {
        EXPECT_TRUE(user.WaitUntil([&] { return ticking.ticks >= 3; }, 60000));
        EXPECT_TRUE(user.Click("Stop"));
    });
    EXPECT_EQ(result, kIdCancel);
    EXPECT_LT(ticking.ticks, TickingDialog::kTickLimit);
}

// Two choices in one group, a field the program fills and selects, and a button.
constexpr ControlTemplate kChoiceControls[] = {
    {1080, ControlKind::RadioButton, "Alpha", 10, 10, 60, 10, ControlFlag::kAutoCheck | ControlFlag::kGroup | ControlFlag::kTabStop},
    {1081, ControlKind::RadioButton, "Beta", 10, 22, 60, 10, ControlFlag::kAutoCheck},
    {1068, ControlKind::Edit, "", 10, 36, 60, 12, ControlFlag::kGroup | ControlFlag::kTabStop},
    {1070, ControlKind::PushButton, "Refuse", 70, 50, 50, 14, ControlFlag::kTabStop},
};
constexpr DialogTemplate kChoices = {9002, "Choices", 0, 0, 130, 70,
    DialogStyle::kPopup | DialogStyle::kCaption | DialogStyle::kSysMenu | DialogStyle::kVisible, "MS Sans Serif", 8,
    kChoiceControls};

// Refuse puts a value back and selects it, as a page does after a refused write.
class ChoiceDialog : public Dialog {
public:
    ChoiceDialog() : Dialog(&kChoices, nullptr)
    {
        MapClicked(1070, [this](int) {
            SetDlgItemText(1068, "12345");
            GetDlgItem(1068)->SetFocus();
            GetEdit(1068)->SetSel(0, 5);
        });
    }
};

// Keys in the window move as the headless desktop's do: Tab stops once at the group, at its chosen
// button; the arrows choose within it; a text the program selects, or Tab reaches, is replaced by
// what the user types.
TEST_F(GuiWindowTest, RadioGroupsAndSelectedTextTakeTheKeyboardAsHeadless)
{
    ScriptedUserHandOff handOff;
    GuiOptions options;
    options.handOff = &handOff;
    GuiDesktop desktop(argc, argv, options);
    Dialog* dialog = nullptr;
    auto widget = [&](int id) { return desktop.WidgetOf(dialog->GetDlgItem(id)); };
    auto focusId = [&] { return TheDesktop().GetFocus() ? TheDesktop().GetFocus()->GetDlgCtrlID() : 0; };
    RunWithScript(desktop, handOff,
        [&] {
            ChoiceDialog choices;
            dialog = &choices;
            choices.DoModal();
        },
        [&](ScriptedUser& user) {
            int focus = 0;
            QWidget* qtFocus = nullptr;
            auto key = [&](int id, Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
                user.Inspect([&] { QTest::keyClick(widget(id), pressed, modifiers); });
                ASSERT_TRUE(user.Wait(50));
                user.Inspect([&] {
                    focus = focusId();
                    qtFocus = QApplication::focusWidget();
                });
            };
            user.Inspect([&] { QTest::mouseClick(widget(1080), Qt::LeftButton); });
            ASSERT_TRUE(user.Wait(50));
            key(1080, Qt::Key_Down);
            EXPECT_EQ(focus, 1081);
            EXPECT_TRUE(user.IsChecked(1081));
            EXPECT_FALSE(user.IsChecked(1080));
            user.Inspect([&] { EXPECT_EQ(qtFocus, widget(1081)); });

            key(1081, Qt::Key_Tab);
            EXPECT_EQ(focus, 1068);
            key(1068, Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_EQ(focus, 1081) << "back at the chosen button";

            user.Inspect([&] { QTest::mouseClick(widget(1070), Qt::LeftButton); });
            ASSERT_TRUE(user.Wait(50));
            user.Inspect([&] {
                auto* edit = qobject_cast<QLineEdit*>(widget(1068));
                EXPECT_EQ(QApplication::focusWidget(), edit);
                EXPECT_EQ(edit->selectedText(), QStringLiteral("12345"));
                QTest::keyClicks(edit, "9");
            });
            ASSERT_TRUE(user.Wait(50));
            EXPECT_EQ(user.Text(1068), "9");

            key(1068, Qt::Key_Tab);
            key(1070, Qt::Key_Tab);
            key(1080, Qt::Key_Tab);
            EXPECT_EQ(focus, 1068);
            user.Inspect([&] {
                QTest::keyClicks(widget(1068), "7");
            });
            ASSERT_TRUE(user.Wait(50));
            EXPECT_EQ(user.Text(1068), "7") << "Tab selected the field's text";
            user.Inspect([&] { desktop.WidgetOf(dialog)->close(); });
            user.Wait(50);
        });
}

constexpr ControlTemplate kWizardButtons[] = {
    {1039, ControlKind::PushButton, "< Previous", 10, 10, 50, 14, ControlFlag::kTabStop},
    {1040, ControlKind::PushButton, "Next >", 70, 10, 50, 14, ControlFlag::kDefault | ControlFlag::kTabStop},
};
constexpr DialogTemplate kWizardStep = {9003, "Step", 0, 0, 130, 40,
    DialogStyle::kPopup | DialogStyle::kCaption | DialogStyle::kSysMenu | DialogStyle::kVisible, "MS Sans Serif", 8,
    kWizardButtons};

class StepDialog : public Dialog {
public:
    StepDialog() : Dialog(&kWizardStep, nullptr)
    {
        MapClicked(1039, [this](int) { heard.push_back("previous"); });
        MapClicked(1040, [this](int) { heard.push_back("next"); });
    }
    std::vector<std::string> heard;
};

// Alt+N and Alt+B press Next and Previous as in desktop wizards: N is marked in "Next >", B works
// unshown; the model's texts stay as they are.
TEST_F(GuiWindowTest, AltKeysPressTheWizardButtons)
{
    ScriptedUserHandOff handOff;
    GuiOptions options;
    options.handOff = &handOff;
    options.mnemonics = Mnemonics();
    GuiDesktop desktop(argc, argv, options);
    StepDialog* step = nullptr;
    RunWithScript(desktop, handOff,
        [&] {
            StepDialog dialog;
            step = &dialog;
            dialog.DoModal();
        },
        [&](ScriptedUser& user) {
            QWidget* window = nullptr;
            user.Inspect([&] {
                window = desktop.WidgetOf(step);
                EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "shortcuts go to the active window only";
                EXPECT_EQ(qobject_cast<QPushButton*>(desktop.WidgetOf(step->GetDlgItem(1040)))->text(),
                    QStringLiteral("&Next >"));
                QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);
            });
            // Qt animates the click before the button is pressed.
            ASSERT_TRUE(user.WaitUntil([&] { return step->heard.size() == 1; }, 5000));
            user.Inspect([&] { QTest::keyClick(window, Qt::Key_B, Qt::AltModifier); });
            ASSERT_TRUE(user.WaitUntil([&] { return step->heard.size() == 2; }, 5000));
            std::vector<std::string> heard;
            user.Inspect([&] { heard = step->heard; });
            EXPECT_EQ(heard, (std::vector<std::string>{"next", "previous"}));
            EXPECT_EQ(user.Text(1040), "Next >");
            user.Inspect([&] { window->close(); });
            user.Wait(50);
        });
}

TEST(GuiFileDialogFilters, LabelsKeepTheirNamesAndAllFilesMatchesNamesWithoutADot)
{
    // The filter text holds pairs of label and pattern separated by "|" and ends with "||". Qt
    // separates patterns by spaces, so ";" becomes a space, and it takes "*.*" literally, as a
    // name with a dot in it, so that pattern becomes "*".
    std::vector<FileDialog::Filter> filters = FileDialog::ParseFilter(
        "Config Files (*.cfg)|*.cfg|Firmware (*.cv7;*.bin)|*.cv7;*.bin|All Files (*.*)|*.*||");
    QStringList expected = {"Config Files (*.cfg)", "Firmware (*.cv7 *.bin)", "All Files (*)"};
    EXPECT_EQ(GuiFileDialog::NameFilters(filters), expected);
}

// Names from the other desktop come in any case: the filter matches CV7.CFG as well as a.cfg,
// and "All Files" also lists a name without a dot.
TEST_F(GuiWindowTest, FileDialogListsUpperCaseExtensionsAndNamesWithoutADot)
{
    GuiOptions options = WizardOptions();
    GuiDesktop desktop(argc, argv, options);
    QTemporaryDir dir;
    for (const char* file : {"a.cfg", "CV7.CFG", "notes.txt", "README"})
        QFile(dir.filePath(file)).open(QIODevice::WriteOnly);
    FileDialog model(
        true, "cfg", "", FileDialogFlag::kFileMustExist, "Config Files (*.cfg)|*.cfg|All Files (*.*)|*.*||");
    std::unique_ptr<QFileDialog> widget(GuiFileDialog::Create(model, nullptr));
    auto* files = widget->findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    bool loaded = false;
    QObject::connect(files, &QFileSystemModel::directoryLoaded, [&] { loaded = true; });
    widget->setDirectory(dir.path());
    widget->show();
    for (int i = 0; i < 500 && !loaded; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(loaded);
    auto listed = [&](const QString& filter) {
        widget->selectNameFilter(filter);
        QCoreApplication::processEvents();
        QModelIndex root = files->index(dir.path());
        QStringList names;
        for (int row = 0; row < files->rowCount(root); ++row) {
            QModelIndex index = files->index(row, 0, root);
            if (files->flags(index) & Qt::ItemIsEnabled)
                names << files->fileName(index);
        }
        names.sort();
        return names;
    };
    EXPECT_EQ(listed("Config Files (*.cfg)"), (QStringList{"CV7.CFG", "a.cfg"}));
    EXPECT_EQ(listed("All Files (*)"), (QStringList{"CV7.CFG", "README", "a.cfg", "notes.txt"}));
}

} // namespace
