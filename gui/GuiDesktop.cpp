#include "gui/GuiDesktop.h"

#include "gui/GuiFileDialog.h"
#include "gui/GuiMetrics.h"
#include "gui/GuiText.h"
#include "platform/os/Clock.h"
#include "platform/window/Desktop.h"
#include "platform/window/DesktopInput.h"
#include "platform/window/Dialog.h"
#include "platform/window/FileDialog.h"
#include "platform/headless/ScriptedUserHandOff.h"
#include "platform/window/WindowTimers.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QContextMenuEvent>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

#include <cstdio>
#include <optional>

namespace {

// A page counts as settled when no timer is due this soon, or at the latest this long after it
// was shown.
constexpr int64_t kSettledMs = 50;
constexpr int64_t kSettleLimitMs = 300;

// A title as a file name: letters, digits, '-' and '.', spaces as '_'.
std::string FileNameOf(const std::string& title)
{
    // Other characters are dropped, path separators and non-ASCII bytes included, so "Ready?
    // Go/Stop" becomes "Ready_GoStop". A title with nothing left becomes "page".
    std::string name;
    for (char c : title) {
        if (c == ' ')
            name += '_';
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.')
            name += c;
    }
    return name.empty() ? "page" : name;
}

bool IsUserFocusReason(Qt::FocusReason reason)
{
    // Focus that moves for other reasons, such as window activation or a call from code, is not
    // reported to the model as a user action.
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::ShortcutFocusReason;
}

// The model's key for a Tab or an arrow (on a button) the user pressed, if it is one.
std::optional<Key> FocusKey(const QKeyEvent& key, bool onButton)
{
    const Qt::KeyboardModifiers others = key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (others)
        return std::nullopt;
    switch (key.key()) {
    case Qt::Key_Tab:
        return key.modifiers() & Qt::ShiftModifier ? Key::ShiftTab : Key::Tab;
    case Qt::Key_Backtab:
        return Key::ShiftTab;
    case Qt::Key_Up:
        return onButton ? std::optional(Key::Up) : std::nullopt;
    case Qt::Key_Down:
        return onButton ? std::optional(Key::Down) : std::nullopt;
    case Qt::Key_Left:
        return onButton ? std::optional(Key::Left) : std::nullopt;
    case Qt::Key_Right:
        return onButton ? std::optional(Key::Right) : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

GuiDesktop::GuiDesktop(int& argc, char** argv, const GuiOptions& options)
    : ownApplication(QApplication::instance() ? nullptr : std::make_unique<QApplication>(argc, argv)),
      mirror([this](Intent intent) { Post(std::move(intent)); }, options.mnemonics),
      handOff(options.handOff),
      screenshotsDir(options.screenshotsDir),
      screenshotFailed(options.screenshotFailed),
      pageTitleId(options.program.pageTitleId)
{
    QApplication::setApplicationName(GuiText::FromModel(options.program.caption));
    QGuiApplication::setDesktopFileName(GuiText::FromModel(options.program.desktopEntry));
    // The desktop's style and palette (a dark theme stays dark); Qt falls back to its own where
    // the desktop sets none. The dialog font is the templates'.
    GuiMetrics::InstallFontSubstitutions();
    QApplication::setFont(GuiMetrics::DialogFont("MS Sans Serif", 8));
    QApplication::setQuitOnLastWindowClosed(false);
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    qApp->installEventFilter(this);
    if (!screenshotsDir.empty())
        QDir().mkpath(GuiText::PathFromModel(screenshotsDir));
}

GuiDesktop::~GuiDesktop()
{
    // The filter goes first, so that deleting the dialogs below cannot post new intents through
    // it.
    qApp->removeEventFilter(this);
    intents.clear();
    for (auto& [model, open] : fileDialogs)
        delete open.widget.data();
    // The override cursor belongs to the application, which may outlive this object when it was
    // created elsewhere.
    if (waitCursor)
        QGuiApplication::restoreOverrideCursor();
}

void GuiDesktop::WaitForInput(int64_t deadlineMs)
{
    Flush();
    SettleScreenshot(deadlineMs);
    if (RunOneIntent())
        return;
    // The script's turn comes even when a timer is due, as a keystroke would: a step machine whose
    // steps outlast its period has a tick due at every wait, and a script waiting for a popup of
    // the machine would otherwise never see it before it closed.
    if (handOff) {
        deadlineMs = handOff->ProgramIdle(deadlineMs);
        Flush();
        if (TheDesktop().Loop().HasInput()) {
            QCoreApplication::processEvents(); // paint what the script changed
            return;
        }
    }
    for (;;) {
        int64_t now = TheClock().NowMs();
        if (deadlineMs != WindowTimers::kNoDeadline && now >= deadlineMs) {
            QCoreApplication::processEvents();
            RunOneIntent();
            return;
        }
        if (deadlineMs != WindowTimers::kNoDeadline)
            wake.start(int(std::min<int64_t>(deadlineMs - now, 24 * 3600 * 1000)));
        // Blocks (no CPU) until an event came: input, a repaint, a clip frame or the wake-up.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        wake.stop();
        if (RunOneIntent())
            return;
    }
}

bool GuiDesktop::RunOneIntent()
{
    if (intents.empty())
        return false;
    // Taken off the queue before it runs, so an intent that leads to another wait does not find
    // itself there and run twice.
    Intent intent = std::move(intents.front());
    intents.pop_front();
    intent();
    return true;
}

void GuiDesktop::Flush()
{
    mirror.Flush();
    for (auto& [model, open] : fileDialogs) // an answer the model refused: ask again
        if (open.widget && !open.answered && model->IsOpen() && !open.widget->isVisible())
            open.widget->open();
    // processEvents does not carry out deleteLater on its own when no Qt event loop is running, so
    // hidden file dialogs are freed here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void GuiDesktop::SettleScreenshot(int64_t deadlineMs)
{
    // A page or popup is photographed once it has settled: its first quick timer steps have run
    // (the welcome page enables Start on its first tick), or it keeps working past a short while.
    int64_t now = TheClock().NowMs();
    // For a page shown at 1000 with a timer due at 1020, a wait at 1000 is busy and postpones the
    // picture. It is taken at the first wait whose next timer is at least 50 ms away, or from 1300
    // on regardless.
    bool busy = deadlineMs - now < kSettledMs;
    if (pendingScreenshot && !(busy && now - screenshotRequestedMs < kSettleLimitMs))
        TakeScreenshot();
    if (pendingPopupShot && !(busy && now - popupShotRequestedMs < kSettleLimitMs))
        TakePopupScreenshot();
}

// The mirror hears of every change; the rest looks for screenshots. A top-level window that became
// visible is a popup if it is a dialog with an owner. Without an owner it is a frame, and its
// visible child dialogs count as pages.
void GuiDesktop::WindowChanged(Window& window, WindowChange change)
{
    mirror.Changed(window, change);
    // A page made while its frame was still hidden appears when the frame does.
    if (change != WindowChange::Visible || window.GetParent() || !window.IsWindowVisible())
        return;
    if (window.GetOwner()) {
        if (window.IsDialog())
            PopupShown(static_cast<Dialog&>(window));
        return;
    }
    for (Window* child : window.Children())
        if (child->IsDialog() && child->HasVisibleStyle())
            PageShown(*static_cast<Dialog*>(child));
}

void GuiDesktop::PageShown(Dialog& page)
{
    // The same page can be reported twice, by the model and by its frame appearing. The repeat is
    // ignored so that it does not restart the settling time.
    if (screenshotsDir.empty() || pendingScreenshot.Get() == &page)
        return;
    if (pendingScreenshot) // the page before went by quickly: take it as it was
        TakeScreenshot();
    pendingScreenshot = &page;
    screenshotRequestedMs = TheClock().NowMs();
}

void GuiDesktop::TakeScreenshot()
{
    Dialog* page = pendingScreenshot.Get();
    pendingScreenshot = nullptr;
    if (!page || !page->IsWindowVisible())
        return;
    SavePicture(Grab(*page->GetTopLevel()), page->GetDlgItemText(pageTitleId));
}

void GuiDesktop::PopupShown(Dialog& popup)
{
    if (screenshotsDir.empty() || pendingPopupShot.Get() == &popup)
        return;
    if (pendingPopupShot) // the one before went by quickly: take it as it was
        TakePopupScreenshot();
    pendingPopupShot = &popup;
    popupShotRequestedMs = TheClock().NowMs();
}

// The popup as the user sees it: over its owner (the frame with its page), both where they are
// on the screen.
void GuiDesktop::TakePopupScreenshot()
{
    Dialog* popup = pendingPopupShot.Get();
    pendingPopupShot = nullptr;
    if (!popup || !popup->IsWindowVisible())
        return;
    QImage popupImage = Grab(*popup);
    QWidget* popupWidget = mirror.WidgetOf(popup);
    Window* owner = popup->GetOwner();
    QWidget* ownerWidget = owner ? mirror.WidgetOf(owner) : nullptr;
    // Without a visible owner there is nothing to compose, so the popup is saved alone.
    if (!popupWidget || !ownerWidget || !ownerWidget->isVisible()) {
        SavePicture(popupImage, popup->GetWindowText());
        return;
    }
    QImage ownerImage = Grab(*owner);
    const QRect ownerPlace = ownerWidget->geometry();
    const QRect popupPlace = popupWidget->geometry();
    const QRect both = ownerPlace.united(popupPlace);
    // The picture spans both windows, in device pixels. An owner at (100, 100) of 400 × 300 and a
    // popup at (300, 350) of 300 × 100 unite to 500 × 350, with the popup drawn at (200, 250). At
    // a pixel ratio of 2 the image is 1000 × 700. Areas outside both windows stay transparent.
    QImage picture(both.size() * ownerImage.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ownerImage.devicePixelRatio());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawImage(ownerPlace.topLeft() - both.topLeft(), ownerImage);
    painter.drawImage(popupPlace.topLeft() - both.topLeft(), popupImage);
    painter.end();
    SavePicture(picture, popup->GetWindowText());
}

void GuiDesktop::SavePicture(const QImage& image, const std::string& name)
{
    char number[16];
    // The number keeps files in order and tells equal titles apart: a third picture titled
    // "Welcome" is 003-Welcome.png. A failed save uses up its number too.
    std::snprintf(number, sizeof number, "%03d-", ++screenshotCount);
    std::string path = screenshotsDir + "/" + number + FileNameOf(name) + ".png";
    if (image.save(GuiText::PathFromModel(path), "PNG")) {
        screenshots.push_back(path);
        return;
    }
    const std::string message = "cannot write the screenshot " + path;
    if (screenshotFailed)
        screenshotFailed(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}

QImage GuiDesktop::Grab(Window& window)
{
    // Pending model changes must reach the widgets before Qt processes the resulting events. User
    // input arriving during that processing is queued, not run. A window without a widget gives a
    // null image.
    mirror.Flush();
    QWidget* widget = mirror.WidgetOf(&window);
    if (!widget)
        return {};
    QCoreApplication::processEvents();
    return widget->grab().toImage();
}

void GuiDesktop::MessageBoxOpened(Dialog& box, const std::string&, const std::string&)
{
    mirror.MessageBoxOpened(box);
}

void GuiDesktop::FileDialogOpened(FileDialog& dialog)
{
    Window* owner = dialog.Parent() ? dialog.Parent()->GetTopLevel() : nullptr;
    QWidget* parent = owner ? mirror.WidgetOf(owner) : mirror.MainWidget();
    QFileDialog* widget = GuiFileDialog::Create(dialog, parent);
    FileDialog* model = &dialog;
    connect(widget, &QFileDialog::finished, this, [this, model, widget](int result) {
        // The model pointer serves as a key until the lookup succeeds, because the dialog may have
        // been closed before this signal came.
        auto found = fileDialogs.find(model);
        if (found == fileDialogs.end())
            return;
        // Qt has hidden the widget by now while the answer waits in the queue; this mark stops
        // Flush from opening it again in between.
        found->second.answered = true;
        std::string path = GuiText::PathToModel(widget->selectedFiles().value(0));
        // Accepting without a selected file counts as Cancel.
        bool accepted = result == QDialog::Accepted && !path.empty();
        Post([this, model, accepted, path] {
            auto open = fileDialogs.find(model);
            if (open == fileDialogs.end())
                return; // answered by other means meanwhile
            // Reset before the model gets the answer, since FileDialogClosed erases this entry and
            // would leave open dangling. If the model stays open instead, the next Flush finds an
            // unanswered, hidden widget and shows it again.
            open->second.answered = false;
            DesktopInput::AnswerFileDialog(*model, accepted ? kIdOk : kIdCancel, path, 0);
        });
    });
    // Registered before it opens, so the finished handler can find the entry.
    fileDialogs[model].widget = widget;
    widget->open();
}

void GuiDesktop::FileDialogClosed(FileDialog& dialog, int)
{
    auto found = fileDialogs.find(&dialog);
    if (found == fileDialogs.end())
        return;
    if (QFileDialog* widget = found->second.widget.data()) {
        widget->hide();
        // Deletion is deferred because this can be reached while Qt is still working with the
        // widget. Erasing the entry makes answers still queued for it do nothing.
        widget->deleteLater();
    }
    fileDialogs.erase(found);
}

void GuiDesktop::WaitCursorChanged(bool shown)
{
    // Qt stacks override cursors, so a repeated call must not push or pop a second time.
    if (shown == waitCursor)
        return;
    waitCursor = shown;
    if (shown)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

bool GuiDesktop::IsMirroredWindow(const QObject* object) const
{
    auto* widget = qobject_cast<const QWidget*>(object);
    return widget && mirror.WindowOf(widget) != nullptr;
}

bool GuiDesktop::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsMirroredWindow(watched))
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    Window* window = mirror.WindowOf(widget);
    WeakWindowRef<> ref(window);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab and the arrows on a button move the focus as the model's dialogs do (a group of
        // radio buttons is one stop; the arrows choose within it), so the window and the headless
        // desktop agree; the arrows in an edit or a list stay theirs.
        if (std::optional<Key> moving = FocusKey(*key, qobject_cast<QAbstractButton*>(widget) != nullptr)) {
            Post([ref, moving] {
                if (Window* target = ref.Get())
                    DesktopInput::PressKey(*target->GetTopLevel(), *moving);
            });
            return true;
        }
        bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        bool escape = key->key() == Qt::Key_Escape;
        if ((!enter && !escape) || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        // Enter presses the default (or focused) button, Escape the dialog's Cancel button
        // where it has one; neither does anything else (a main window never closes on Escape).
        Post([ref, enter] {
            Window* target = ref.Get();
            Dialog* dialog = target ? target->GetParentDialog() : nullptr;
            if (dialog && enter)
                DesktopInput::PressEnter(*dialog);
            else if (dialog)
                DesktopInput::PressEscape(*dialog);
        });
        return true;
    }
    case QEvent::Close:
        if (!widget->isWindow())
            return false;
        event->ignore();
        Post([ref] {
            if (Window* target = ref.Get())
                DesktopInput::SystemCommand(*target, kCloseCommand);
        });
        return true;
    case QEvent::FocusIn: {
        auto* focus = static_cast<QFocusEvent*>(event);
        if (mirror.IsMirroring() || !IsUserFocusReason(focus->reason()) || TheDesktop().GetFocus() == window)
            return false;
        Post([ref] {
            if (Window* target = ref.Get(); target && TheDesktop().GetFocus() != target)
                DesktopInput::Focus(*target);
        });
        return false;
    }
    case QEvent::ContextMenu:
        if (!window->IsDialog())
            return false;
        ShowSystemMenu(*window->GetTopLevel(), static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    default:
        return false;
    }
}

// The system menu of a top-level window, opened from its background: the items the program
// appended (About) and Close.
void GuiDesktop::ShowSystemMenu(Window& topLevel, const QPoint& at)
{
    if (!topLevel.IsDialog())
        return;
    // The previous menu is kept until the next one opens. The QPointer is null if its parent
    // widget has already deleted it.
    delete systemMenu.data();
    systemMenu = new QMenu(mirror.WidgetOf(&topLevel));
    WeakWindowRef<> ref(&topLevel);
    auto add = [&](int command, const std::string& text) {
        QAction* action = systemMenu->addAction(GuiText::FromModel(text));
        connect(action, &QAction::triggered, this, [this, ref, command] {
            Post([ref, command] {
                if (Window* target = ref.Get())
                    DesktopInput::SystemCommand(*target, command);
            });
        });
    };
    add(kCloseCommand, "&Close");
    for (const MenuItem& item : static_cast<Dialog&>(topLevel).SystemMenuItems()) {
        // An item with id 0 stands for a separator.
        if (item.id == 0)
            systemMenu->addSeparator();
        else
            add(item.id, item.text);
    }
    // popup returns at once, unlike exec, so no nested event loop runs; the choice arrives later
    // as an intent.
    systemMenu->popup(at);
}
