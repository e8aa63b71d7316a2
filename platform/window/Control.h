#pragma once

#include "platform/window/DialogMessageMap.h"
#include "platform/window/Window.h"
#include "platform/window/DialogTemplate.h"

#include <cstdint>
#include <memory>
#include <vector>

// A control of a dialog: built from a template row (Dialog::Create does that) or created at run
// time as the child of another window. Statics, pictures, icons and group boxes are plain
// Controls; the kinds with more state have their own classes.
class Control : public Window {
public:
    Control(ControlKind kind, uint32_t flags = 0) : kind(kind), flags(flags) {}

    ControlKind Kind() const { return kind; }
    uint32_t Flags() const { return flags; }
    bool HasFlag(uint32_t flag) const { return (flags & flag) != 0; }
    int ResourceId() const { return resourceId; }

    // Creates the control's window as a child of `parentWindow`. Returns false when the parent
    // has no window.
    bool Create(Window* parentWindow, int controlId, const std::string& initialText, const Rect& place,
        bool initiallyVisible = true);

    // Tells the dialog above this control (its parent, or further up for a control inside a
    // control) about it.
    void NotifyParent(Notification what);

    // The controls of this control's group among its siblings, in order: from the nearest
    // control flagged as a group start at or before it up to the next one.
    std::vector<Control*> Group();

    // A control of the right class for a template row, not yet created.
    static std::unique_ptr<Control> FromTemplate(const ControlTemplate& row);

protected:
    // Takes what a subclass needs from its template row (length limits, resources).
    virtual void ApplyTemplate(const ControlTemplate& row);

private:
    ControlKind kind;
    uint32_t flags;
    int resourceId = 0;
};
