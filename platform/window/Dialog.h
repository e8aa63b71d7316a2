#pragma once

#include "platform/window/ButtonControl.h"
#include "platform/window/ComboBoxControl.h"
#include "platform/window/DialogMessageMap.h"
#include "platform/window/EditControl.h"
#include "platform/window/ProgressControl.h"
#include "platform/window/AnimationControl.h"
#include "platform/window/Window.h"
#include "platform/window/DialogTemplate.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// An item of a dialog's system menu; id 0 is a separator.
struct MenuItem {
    int id = 0;
    std::string text;
};

// A dialog built from a template: modal (DoModal ... EndDialog, a nested loop that disables the
// owner's top-level window only) or modeless (Create ... DestroyWindow). Derived classes
// register their handlers in the constructor (MapClicked(1063, [this](int) { OnStart(); })) and
// override OnInitDialog, OnOK and OnCancel as needed.
class Dialog : public Window {
public:
    // A dialog on the template handed to it (not owned: it must outlive the dialog's windows; the
    // program's templates are constant data). A null template makes a dialog whose window cannot
    // be created.
    Dialog(const DialogTemplate* dialogTemplate, Window* parentWindow);
    ~Dialog() override;

    bool IsDialog() const override { return true; }
    const DialogTemplate* Template() const { return dialogTemplate; }
    int TemplateId() const { return dialogTemplate ? dialogTemplate->id : 0; }
    // A child dialog (a page) lives inside its parent; the others are top-level windows owned
    // by the parent's top level.
    bool IsChildDialog() const;

    // Modal run: creates the window, runs OnInitDialog and a nested loop until EndDialog, then
    // destroys the window. Returns the EndDialog result, or -1 when the window could not be made
    // (or the program is shutting down).
    int DoModal();
    // Ends the modal run with `result` (once the current handler returns); for a modeless
    // dialog only hides it.
    void EndDialog(int result);
    bool IsModal() const { return modal; }
    // The result the modal run ends with: the EndDialog result, -1 when it ended without one.
    int ModalResult() const { return endRequested ? modalResult : -1; }
    // The button whose click closed this dialog (ended its modal run, or destroyed the modeless
    // window while handled; Escape and the close box click one too); 0 when the program closed
    // it. Why a dialog closed, for the record.
    int ClosingClick() const { return closingClick; }

    // Modeless: creates the window from the template with the parent given at construction (or
    // the ones given here) and runs OnInitDialog. Returns false when there is no template or the
    // parent has no window.
    bool Create();
    bool Create(const DialogTemplate* newTemplate, Window* parentWindow);

    // Template controls by id (null when missing or of another kind).
    Control* GetControl(int controlId) const;
    ButtonControl* GetButton(int controlId) const;
    EditControl* GetEdit(int controlId) const;
    ComboBoxControl* GetComboBox(int controlId) const;
    ProgressControl* GetProgress(int controlId) const;
    AnimationControl* GetAnimation(int controlId) const;

    void SetDlgItemText(int controlId, const std::string& itemText);
    std::string GetDlgItemText(int controlId) const;
    void CheckDlgButton(int controlId, int check);
    int IsDlgButtonChecked(int controlId) const;
    // Checks `checkId` and unchecks the other radio buttons with ids first..last.
    void CheckRadioButton(int firstId, int lastId, int checkId);
    // Moves the focus to `control` (a push button then takes the default look).
    void GotoDlgCtrl(Window* control);

    // The dialog's default id: the button Enter presses (from the template's default button).
    int GetDefID() const { return defaultId; }
    void SetDefID(int buttonId);
    // Gives the default look to the focused push button of this dialog, else to the button of
    // the default id (the window model calls it whenever the focus moves).
    void UpdateDefaultLook();
    // Which button Escape presses: the Cancel button (2) when the template has one, else none
    // (0). A dialog may choose otherwise.
    int GetEscapeId() const { return escapeId; }
    void SetEscapeId(int buttonId) { escapeId = buttonId; }

    // System menu items appended by the program (the template's own items are implied).
    void AppendSystemMenuItem(int command, const std::string& itemText);
    void AppendSystemMenuSeparator() { AppendSystemMenuItem(0, {}); }
    const std::vector<MenuItem>& SystemMenuItems() const { return systemMenu; }

    // Delivers a notification through the message map, inside a handler scope; default
    // processing when no entry matches (Clicked 1 -> OnOK, Clicked 2 -> OnCancel, the close
    // command -> OnCancel).
    void Dispatch(Notification what, int id);
    void HandleTimer(int timerId) override { Dispatch(Notification::Timer, timerId); }
    void HandleSystemCommand(int command) override { Dispatch(Notification::SystemCommand, command); }

protected:
    // The message map, filled by derived classes' constructors.
    void MapClicked(int controlId, DialogMessageMap::Handler handler);
    void MapEditChanged(int controlId, DialogMessageMap::Handler handler);
    void MapEditLostFocus(int controlId, DialogMessageMap::Handler handler);
    void MapSelectionChanged(int controlId, DialogMessageMap::Handler handler);
    void MapTimer(DialogMessageMap::Handler handler);
    void MapSystemCommand(DialogMessageMap::Handler handler);
    void MapDestroy(std::function<void()> handler);

    // Runs once the window and its controls exist. Returns true (the focus goes to the first
    // control that takes it) or false (the dialog set the focus itself).
    virtual bool OnInitDialog() { return true; }
    // Default Enter and Escape actions: a modal dialog ends with 1 / 2, a modeless one is
    // destroyed.
    virtual void OnOK();
    virtual void OnCancel();
    // The close command and any command no handler took.
    void DefaultSystemCommand(int command);

    void OnWindowDestroying() override;

private:
    bool CreateFromTemplate(Window* parentWindow);
    void BuildControls();
    void SetInitialFocus();

    const DialogTemplate* dialogTemplate; // not owned: static template data
    Window* parentAtConstruction;         // not owned
    DialogMessageMap messages;
    std::vector<std::unique_ptr<Control>> controls;
    std::vector<MenuItem> systemMenu;
    int defaultId = 0;
    int escapeId = 0;
    bool modal = false;
    bool endRequested = false;
    int modalResult = -1;
    int clickBeingHandled = 0;
    int closingClick = 0;
};
