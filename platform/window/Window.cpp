/*
 * Keeps the state of a window and its place in the tree, and reports changes to the desktop's
 * observers. CreateWindowAs links a window to its parent and announces it; until then, setters
 * store their values silently, because NotifyChanged does nothing without a window. Destruction
 * goes through DestroyTree, which takes owned windows and children down first, then unlinks the
 * window and tells the desktop. The `life` pointer made at creation is cleared there, which is how
 * WeakWindowRef learns that the window is gone.
 */
#include "platform/window/Window.h"

#include "platform/window/Desktop.h"
#include "platform/window/Dialog.h"
#include "platform/window/MessageBoxDialog.h"

#include <algorithm>

Window::Window() = default;

Window::~Window()
{
    // By now the derived parts are gone, so the window's own destroy handler is left out.
    DestroyTree(false);
}

Window* Window::GetTopLevel()
{
    Window* window = this;
    while (window->parent)
        window = window->parent;
    return window;
}

Dialog* Window::GetParentDialog()
{
    for (Window* window = this; window; window = window->parent)
        if (window->IsDialog())
            return static_cast<Dialog*>(window);
    return nullptr;
}

Window* Window::GetDlgItem(int childId) const
{
    for (Window* child : children)
        if (child->id == childId)
            return child;
    return nullptr;
}

void Window::SetWindowText(const std::string& newText)
{
    if (text == newText)
        return;
    text = newText;
    NotifyChanged(WindowChange::Text);
}

void Window::EnableWindow(bool enable)
{
    if (enabled == enable)
        return;
    enabled = enable;
    NotifyChanged(WindowChange::Enabled);
}

void Window::ShowWindow(int command)
{
    // Every command other than kHide counts as show.
    bool show = command != kHide;
    if (visible == show)
        return;
    visible = show;
    NotifyChanged(WindowChange::Visible);
    if (!created || !show)
        return;
    if (!parent)
        TheDesktop().Activate(this);
    // A child dialog is a page. It is announced only if its ancestors are visible too, so showing
    // a page inside a hidden parent reports no PageShown.
    if (IsDialog() && parent && IsWindowVisible()) {
        Dialog& page = *static_cast<Dialog*>(this);
        TheDesktop().Notify([&](DesktopObserver& observer) { observer.PageShown(page); });
    }
}

bool Window::IsWindowVisible() const
{
    for (const Window* window = this; window; window = window->parent)
        if (!window->created || !window->visible)
            return false;
    return true;
}

bool Window::AcceptsInput() const
{
    for (const Window* window = this; window; window = window->parent)
        if (!window->created || !window->visible || !window->IsWindowEnabled())
            return false;
    return true;
}

void Window::SetFocus()
{
    if (created)
        TheDesktop().SetFocus(this);
}

bool Window::HasFocus() const
{
    return created && TheDesktop().GetFocus() == this;
}

void Window::SetFont(const Font& newFont)
{
    font = newFont;
    NotifyChanged(WindowChange::Font);
}

void Window::MoveWindow(const Rect& newRect)
{
    if (rect == newRect)
        return;
    rect = newRect;
    NotifyChanged(WindowChange::Place);
}

int Window::SetTimer(int timerId, int periodMs)
{
    if (!created)
        return 0;
    TheDesktop().Timers().Set(this, timerId, periodMs);
    return timerId;
}

bool Window::KillTimer(int timerId)
{
    return TheDesktop().Timers().Kill(this, timerId);
}

bool Window::DestroyWindow()
{
    if (!created)
        return false;
    DestroyTree(true);
    return true;
}

void Window::DestroyFromDestructor()
{
    DestroyTree(false);
}

void Window::DestroyTree(bool runOwnHandlers)
{
    // `created` stays true while handlers and children are being dealt with, so `destroying` is
    // what stops a handler that calls DestroyWindow on its own window from starting the teardown
    // again.
    if (!created || destroying)
        return;
    destroying = true;
    if (runOwnHandlers)
        OnWindowDestroying();

    // Owned top-level windows go with their owner, then the child windows, innermost first.
    Desktop& desktop = TheDesktop();
    std::vector<Window*> owned;
    for (Window* window : desktop.TopLevelWindows())
        if (window->owner == this)
            owned.push_back(window);
    for (Window* window : owned)
        window->DestroyWindow();
    // Works on a copy because each child removes itself from `children` through DetachChild as it
    // is destroyed.
    std::vector<Window*> doomed = children;
    for (Window* child : doomed)
        child->DestroyWindow();

    // Comes after the handlers and the children, so a timer set during the teardown is removed as
    // well; once `created` is false, SetTimer refuses new ones.
    desktop.Timers().KillAll(this);
    created = false;
    destroying = false;
    // Clearing the pointee as well as dropping the reference matters to code that has locked
    // `life` at this moment: its shared_ptr stays valid but now reads null.
    if (life) {
        *life = nullptr;
        life.reset();
    }
    if (parent)
        parent->DetachChild(this);
    parent = nullptr;
    owner = nullptr;
    desktop.WindowDestroyed(this);
    // On the destructor path the object is already being deleted, so scheduling another delete
    // would free it twice.
    if (deleteSelf && runOwnHandlers)
        desktop.Loop().ScheduleDelete(this);
}

int Window::MessageBox(const std::string& boxText, const std::string& caption)
{
    return MessageBoxDialog::Show(this, boxText, caption);
}

Window::HandlerScope::HandlerScope(Window& window) : window(window)
{
    // A depth rather than a flag, since a handler can run a nested loop that dispatches to the
    // same window again.
    ++window.handlerDepth;
}

Window::HandlerScope::~HandlerScope()
{
    --window.handlerDepth;
}

void Window::AddModalDisable()
{
    // Modal loops can nest, so they are counted. Observers hear about the first one only, and only
    // if the window was enabled, because otherwise IsWindowEnabled gives the same answer as
    // before.
    if (++modalDisables == 1 && enabled)
        NotifyChanged(WindowChange::Enabled);
}

void Window::RemoveModalDisable()
{
    if (modalDisables > 0 && --modalDisables == 0 && enabled)
        NotifyChanged(WindowChange::Enabled);
}

void Window::CreateWindowAs(Window* parentWindow, Window* ownerWindow, int controlId,
    const std::string& initialText, const Rect& place, bool initiallyVisible)
{
    id = controlId;
    text = initialText;
    rect = place;
    visible = initiallyVisible;
    parent = parentWindow;
    // A child window drops the owner it was given; only top-level windows keep one. `enabled` and
    // `font` are not reset here, so values set before creation carry over.
    owner = parentWindow ? nullptr : ownerWindow;
    modalDisables = 0;
    created = true;
    life = std::make_shared<Window*>(this);
    if (parent)
        parent->AttachChild(this);
    TheDesktop().WindowCreated(this);
    if (visible && !parent)
        TheDesktop().Activate(this);
}

void Window::NotifyChanged(WindowChange change)
{
    if (!created)
        return;
    TheDesktop().Notify([&](DesktopObserver& observer) { observer.WindowChanged(*this, change); });
}

void Window::AttachChild(Window* child)
{
    children.push_back(child);
}

void Window::DetachChild(Window* child)
{
    children.erase(std::remove(children.begin(), children.end(), child), children.end());
}
