#pragma once

#include "gui/GuiBackend.h"
#include "gui/WidgetMirror.h"
#include "platform/window/DesktopBackend.h"
#include "platform/window/WeakWindowRef.h"

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

class Dialog;
class FileDialog;

// The Qt desktop: shows the window model in real windows on the program's one thread. The model's
// loop owns the program; when it has nothing to do it calls WaitForInput, which brings the
// widgets up to date and then blocks in Qt's event processing until the user does something or
// the next model timer is due. Qt only ever queues what the user did (intents); the model hears
// of it through DesktopInput, one intent per wait, as it would hear of a keystroke.
class GuiDesktop : public QObject, public DesktopBackend {
public:
    GuiDesktop(int& argc, char** argv, const GuiOptions& options);
    ~GuiDesktop() override;

    void WaitForInput(int64_t deadlineMs) override;
    bool StartsPrograms() const override { return true; }

    void WindowCreated(Window& window) override { mirror.Created(window); }
    void WindowChanged(Window& window, WindowChange change) override;
    void WindowDestroyed(Window& window) override { mirror.Destroyed(window); }
    void FocusChanged(Window*) override { mirror.FocusChanged(); }
    void PageShown(Dialog& page) override;
    void MessageBoxOpened(Dialog& box, const std::string& caption, const std::string& text) override;
    void FileDialogOpened(FileDialog& dialog) override;
    void FileDialogClosed(FileDialog& dialog, int result) override;
    void WaitCursorChanged(bool shown) override;

    // What a window looks like now, after the pending changes are shown (tests, screenshots).
    QImage Grab(Window& window);
    QWidget* WidgetOf(const Window* window) const { return mirror.WidgetOf(window); }
    // The PNG files written for pages shown and for popups opened, in order.
    const std::vector<std::string>& Screenshots() const { return screenshots; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Intent = WidgetMirror::Intent;

    void Post(Intent intent) { intents.push_back(std::move(intent)); }
    bool RunOneIntent();
    void Flush();
    void SettleScreenshot(int64_t deadlineMs);
    void TakeScreenshot();
    void PopupShown(Dialog& popup);
    void TakePopupScreenshot();
    void SavePicture(const QImage& image, const std::string& name);
    void ShowSystemMenu(Window& topLevel, const QPoint& at);
    bool IsMirroredWindow(const QObject* object) const;

    std::unique_ptr<QApplication> ownApplication; // null when one existed already
    WidgetMirror mirror;
    std::deque<Intent> intents;
    QTimer wake;
    ScriptedUserHandOff* handOff; // not owned: the script runner's
    std::string screenshotsDir;
    std::function<void(const std::string&)> screenshotFailed;
    int pageTitleId; // names the page in each screenshot's file name
    int screenshotCount = 0;
    std::vector<std::string> screenshots;
    WeakWindowRef<Dialog> pendingScreenshot;
    int64_t screenshotRequestedMs = 0;
    // A popup, message box or dialog that opened: photographed over its owner once settled.
    WeakWindowRef<Dialog> pendingPopupShot;
    int64_t popupShotRequestedMs = 0;
    struct OpenFile {
        QPointer<QFileDialog> widget;
        bool answered = false; // the user answered; the model has not yet taken the answer
    };
    std::unordered_map<FileDialog*, OpenFile> fileDialogs;
    QPointer<QMenu> systemMenu;
    bool waitCursor = false;
};
