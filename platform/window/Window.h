#pragma once

#include "platform/window/Font.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Dialog;
enum class WindowChange;

// A rectangle in dialog units, relative to the parent's client area (top-level windows: to the
// screen, which backends interpret).
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

// Show commands, as the program passes them to ShowWindow.
constexpr int kHide = 0;
constexpr int kShow = 5;

// The system commands the window model knows: the close box, and the first id free for items
// that a program appends to a system menu.
constexpr int kCloseCommand = 0xF060;

// Common dialog results and button ids.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

// A window of the window model: a dialog, a page, a control. The object and its window are two
// things, as on the desktop platform we stand in for: the object exists from construction until
// it is deleted, its window from Create until DestroyWindow. The model owns all observable state;
// a backend only mirrors it.
//
// Windows form a tree: a parent keeps plain pointers to its child windows (ownership of the child
// objects lies with whoever created them: a dialog owns its template controls, a page owns
// itself) and a child keeps a back pointer to its parent. Top-level windows (popups, message
// boxes) have no parent but may have an owner; they are destroyed with their owner.
class Window {
public:
    Window();
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // True from creation until the window is destroyed.
    bool IsWindow() const { return created; }
    virtual bool IsDialog() const { return false; }

    int GetDlgCtrlID() const { return id; }
    Window* GetParent() const { return parent; }
    Window* GetOwner() const { return owner; }
    // The top-level window this window belongs to (itself when it has no parent).
    Window* GetTopLevel();
    // The nearest dialog at or above this window: where control notifications go.
    Dialog* GetParentDialog();
    // Direct child windows, in creation order.
    const std::vector<Window*>& Children() const { return children; }
    // The first direct child window with that id, or null.
    Window* GetDlgItem(int childId) const;

    virtual std::string GetWindowText() const { return text; }
    virtual void SetWindowText(const std::string& newText);

    // The window's own enabled state; a modal loop running for this window's top level also
    // makes it read disabled.
    void EnableWindow(bool enable);
    bool IsWindowEnabled() const { return enabled && modalDisables == 0; }

    // ShowWindow(kShow / kHide). IsWindowVisible holds when this window and all its ancestors
    // are shown; HasVisibleStyle looks at this window alone.
    void ShowWindow(int command);
    bool IsWindowVisible() const;
    bool HasVisibleStyle() const { return visible; }

    // True when input may reach this window: it exists, is visible and enabled, and so is every
    // window above it up to its top level.
    bool AcceptsInput() const;

    // Focus: at most one window of the desktop has it. Moving it away from an edit sends that
    // edit's lost-focus notification first.
    void SetFocus();
    bool HasFocus() const;
    // Whether a click gives this window the focus (buttons, edits, lists).
    virtual bool TakesFocusOnClick() const { return false; }

    const Font* GetFont() const { return font ? &*font : nullptr; }
    void SetFont(const Font& newFont);

    Rect GetWindowRect() const { return rect; }
    Rect GetClientRect() const { return {0, 0, rect.w, rect.h}; }
    void MoveWindow(const Rect& newRect);

    // Window timers: one per (window, id); setting an id again replaces its timer. A timer's
    // handler gets the id; the timers die with the window. Returns the id, 0 without a window.
    int SetTimer(int timerId, int periodMs);
    bool KillTimer(int timerId);

    // Destroys this window, its child windows and the top-level windows it owns. A window that
    // asked for it (DeleteSelfAfterDestroy) then deletes its object, as soon as none of its
    // handlers is running. Returns false when there was no window.
    bool DestroyWindow();

    // A notice (an information box) owned by this window's top level: modal, returns 1 (OK).
    // Failures go through ErrorReporter.
    int MessageBox(const std::string& boxText, const std::string& caption);

    // For WeakWindowRef: shared while the window exists, reset when it is destroyed.
    std::weak_ptr<Window*> Life() const { return life; }

    // Handler bookkeeping for self-deleting windows: a scope in which one of this window's
    // handlers runs. The window model opens one around every dispatch.
    class HandlerScope {
    public:
        explicit HandlerScope(Window& window);
        ~HandlerScope();
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;

    private:
        Window& window;
    };
    bool IsInHandler() const { return handlerDepth > 0; }
    bool DeletesSelf() const { return deleteSelf; }

    // Called by the modal machinery (a modal loop running over this top-level window).
    void AddModalDisable();
    void RemoveModalDisable();

    // Timer and system-command delivery; dialogs dispatch them through their message map.
    virtual void HandleTimer(int timerId) {}
    virtual void HandleSystemCommand(int command) {}

protected:
    // Makes this window a child of `parentWindow` (or top-level, owned by `ownerWindow`) with
    // the given id, text and place, and announces it. Subclasses call it from their Create.
    void CreateWindowAs(Window* parentWindow, Window* ownerWindow, int controlId,
        const std::string& initialText, const Rect& place, bool initiallyVisible);

    // The object deletes itself after its window is destroyed (pages, popups): call from the
    // constructor. This is the one way a window object deletes itself.
    void DeleteSelfAfterDestroy() { deleteSelf = true; }

    // Runs while the window is being destroyed, before its children go (dialogs dispatch
    // their destroy handlers here).
    virtual void OnWindowDestroying() {}
    // Tells observers that some observable state changed.
    void NotifyChanged(WindowChange change);
    // For a destructor of a derived class whose parts the child windows still need: destroys
    // the window without running this object's handlers.
    void DestroyFromDestructor();

    std::string text;

private:
    void DestroyTree(bool runOwnHandlers);
    void AttachChild(Window* child);
    void DetachChild(Window* child);

    int id = 0;
    Window* parent = nullptr;                // not owned
    Window* owner = nullptr;                 // not owned: the owning top-level window
    std::vector<Window*> children;           // not owned
    Rect rect;
    std::optional<Font> font;
    bool created = false;
    bool destroying = false;
    bool enabled = true;
    bool visible = false;
    int modalDisables = 0;
    int handlerDepth = 0;
    bool deleteSelf = false;
    std::shared_ptr<Window*> life;
};
