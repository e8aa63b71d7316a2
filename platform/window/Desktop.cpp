/*
 * Keeps the window state the whole program shares and tells the backend and the observers as it
 * changes. Windows enter through WindowCreated and leave through WindowDestroyed, which also drops
 * the pointers kept to them. Which window is active follows from the order of the top-level list,
 * and modal runs form a stack that is searched from its innermost end.
 */
#include "platform/window/Desktop.h"

#include "platform/os/Clock.h"
#include "platform/window/Dialog.h"
#include "platform/window/EditControl.h"
#include "platform/window/MessageBoxDialog.h"
#include "platform/os/ProgramLauncher.h"

#include <algorithm>

Desktop& TheDesktop()
{
    static Desktop desktop;
    return desktop;
}

void Desktop::AddObserver(DesktopObserver* observer)
{
    if (std::find(observers.begin(), observers.end(), observer) == observers.end())
        observers.push_back(observer);
}

void Desktop::RemoveObserver(DesktopObserver* observer)
{
    observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
}

void Desktop::Notify(const std::function<void(DesktopObserver&)>& call)
{
    if (backend)
        call(*backend);
    // Walks a copy, since an observer may add or remove observers while it is being called. One
    // removed during the round is still called, so it has to exist until the round ends.
    std::vector<DesktopObserver*> listening = observers;
    for (DesktopObserver* observer : listening)
        call(*observer);
}

Window* Desktop::ActiveWindow() const
{
    // Searches from the most recently activated window. With A, B, C in the list, C hidden and B
    // disabled by a modal run, A is the active one.
    for (auto it = topLevels.rbegin(); it != topLevels.rend(); ++it)
        if ((*it)->IsWindowVisible() && (*it)->IsWindowEnabled())
            return *it;
    return nullptr;
}

void Desktop::Activate(Window* window)
{
    auto it = std::find(topLevels.begin(), topLevels.end(), window);
    if (it == topLevels.end())
        return;
    topLevels.erase(it);
    topLevels.push_back(window);
}

void Desktop::SetFocus(Window* window)
{
    if (window == focus)
        return;
    // The new focus is stored before anyone is told, so code called from here already reads it
    // from GetFocus, and a nested call for the same window returns at once.
    Window* previous = focus;
    focus = window;
    Notify([&](DesktopObserver& observer) { observer.FocusChanged(window); });
    if (Dialog* dialog = previous ? previous->GetParentDialog() : nullptr)
        dialog->UpdateDefaultLook();
    if (Dialog* dialog = window ? window->GetParentDialog() : nullptr)
        dialog->UpdateDefaultLook();
    // The lost focus is reported last, when the new focus and the default buttons are settled. An
    // edit whose window is gone by then reports nothing.
    if (auto* edit = dynamic_cast<EditControl*>(previous); edit && edit->IsWindow())
        edit->NotifyParent(Notification::EditLostFocus);
}

void Desktop::PopModal()
{
    if (!modals.empty())
        modals.pop_back();
}

FileDialog* Desktop::OpenFileDialog() const
{
    for (auto it = modals.rbegin(); it != modals.rend(); ++it)
        if (it->fileDialog)
            return it->fileDialog;
    return nullptr;
}

Dialog* Desktop::OpenMessageBox() const
{
    for (auto it = modals.rbegin(); it != modals.rend(); ++it)
        if (dynamic_cast<MessageBoxDialog*>(it->dialog))
            return it->dialog;
    return nullptr;
}

void Desktop::BeginWaitCursor()
{
    if (++waitCursors == 1)
        Notify([](DesktopObserver& observer) { observer.WaitCursorChanged(true); });
}

void Desktop::EndWaitCursor()
{
    // Begin and End calls nest, and only the outermost pair notifies. An End without a Begin is
    // ignored, so the count stays at zero or above.
    if (waitCursors > 0 && --waitCursors == 0)
        Notify([](DesktopObserver& observer) { observer.WaitCursorChanged(false); });
}

void Desktop::WindowCreated(Window* window)
{
    if (!window->GetParent())
        topLevels.push_back(window);
    Notify([&](DesktopObserver& observer) { observer.WindowCreated(*window); });
}

void Desktop::WindowDestroyed(Window* window)
{
    topLevels.erase(std::remove(topLevels.begin(), topLevels.end(), window), topLevels.end());
    if (mainWindow == window)
        mainWindow = nullptr;
    if (focus == window) {
        focus = nullptr;
        Notify([](DesktopObserver& observer) { observer.FocusChanged(nullptr); });
    }
    Notify([&](DesktopObserver& observer) { observer.WindowDestroyed(*window); });
}

int Desktop::StartProgram(const std::string& path, const std::vector<std::string>& arguments)
{
    Notify([&](DesktopObserver& observer) { observer.ProgramStarted(path, arguments); });
    if (backend && !backend->StartsPrograms())
        return 1;
    return ProgramLauncher::Spawn(path, arguments) != 0;
}

void Desktop::Remark(const std::string& remark)
{
    Notify([&](DesktopObserver& observer) { observer.Remark(remark); });
}

void Desktop::WaitForInput(int64_t deadlineMs)
{
    if (backend) {
        backend->WaitForInput(deadlineMs);
        return;
    }
    // Without a backend no input can come: with no timer left nothing can ever happen.
    if (deadlineMs == WindowTimers::kNoDeadline) {
        loop.Quit();
        return;
    }
    TheClock().SleepMs(deadlineMs - TheClock().NowMs());
}

void Desktop::Reset()
{
    // Ends because destroying a window takes it off the list through WindowDestroyed. The loop,
    // timers and modal stack are cleared afterwards, so that whatever destroy handlers still queue
    // or set is forgotten too.
    while (!topLevels.empty())
        topLevels.back()->DestroyWindow();
    loop.Reset();
    timers.Clear();
    modals.clear();
    focus = nullptr;
    mainWindow = nullptr;
    waitCursors = 0;
    refusedTemplates.clear();
    lastUserCommand = {};
}

bool Desktop::IsTemplateRefused(int templateId) const
{
    return std::find(refusedTemplates.begin(), refusedTemplates.end(), templateId) != refusedTemplates.end();
}
