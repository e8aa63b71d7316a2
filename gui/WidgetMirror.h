#pragma once

#include "platform/window/DesktopObserver.h"
#include "platform/window/DialogTemplate.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

class QAbstractButton;
class Window;

// The Qt widgets that show the window model's windows: one widget per window, built when the
// window is created, brought up to date with the model at Flush (the model owns every state; the
// widgets only show it) and deleted with the window. What a user does to a widget never changes
// the model directly: it becomes an intent, run by the desktop when the program waits for input.
class WidgetMirror {
public:
    using Intent = std::function<void()>;
    using IntentSink = std::function<void(Intent)>;

    // `mnemonics` gives buttons and choices their Alt keys by text (not owned).
    WidgetMirror(IntentSink sink, std::span<const Mnemonic> mnemonics);
    ~WidgetMirror();
    WidgetMirror(const WidgetMirror&) = delete;
    WidgetMirror& operator=(const WidgetMirror&) = delete;

    void Created(Window& window);
    void Changed(Window& window, WindowChange change);
    void Destroyed(Window& window);
    void FocusChanged() { focusDirty = true; }
    void MessageBoxOpened(Window& box) { messageBoxes.push_back(&box); }

    // Applies every change since the last flush to the widgets.
    void Flush();
    // True while the mirror itself moves widgets, focus and windows (their Qt signals are not
    // a user's doing).
    bool IsMirroring() const { return mirroring; }

    QWidget* WidgetOf(const Window* window) const;
    // The window a widget (or the nearest mirrored widget above it) shows, or null.
    Window* WindowOf(const QWidget* widget) const;
    // The top-level widget of the model's frame window (the first top-level made), or null.
    QWidget* MainWidget() const;

private:
    struct Entry {
        QPointer<QWidget> widget;
        bool dirty = false;
        bool shown = false;        // a top-level window has been placed and shown once
        bool ownLayout = false;    // the mirror lays it out (message boxes), not the model's rect
        // An edit's selection as the model had it at the last flush, in bytes.
        size_t selStart = 0;
        size_t selEnd = 0;
    };

    QWidget* Build(Window& window);
    QWidget* BuildControl(Window& window, QWidget* parent);
    void Connect(Window& window, QWidget* widget);
    void Sync(Window& window, Entry& entry);
    void SyncTopLevel(Window& window, Entry& entry);
    void SyncContent(Window& window, QWidget* widget);
    void SyncSelection(Window& window, Entry& entry, bool focusCame);
    void LayOutMessageBox(Window& box);
    void MarkDirty(Window& window);

    void ApplyMnemonic(QAbstractButton& button, const QString& text);

    IntentSink sink;
    std::span<const Mnemonic> mnemonics;
    std::unordered_map<Window*, Entry> entries;
    std::unordered_map<const QWidget*, Window*> windowsByWidget;
    std::vector<Window*> dirtyOrder;          // not owned; entries still mirrored are flushed
    std::vector<Window*> messageBoxes;        // not owned: opened since the last flush
    std::vector<QPointer<QWidget>> topLevels; // in creation order
    bool focusDirty = false;
    bool mirroring = false;
};
