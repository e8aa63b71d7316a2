#include "platform/headless/Transcript.h"

#include "platform/window/Desktop.h"
#include "platform/window/Dialog.h"
#include "platform/window/FileDialog.h"
#include "platform/os/LastError.h"
#include "platform/window/MessageBoxDialog.h"
#include "platform/os/TextFormat.h"

#include <cerrno>

Transcript::~Transcript()
{
    if (file && ownsFile)
        fclose(file);
    else if (file)
        fflush(file);
}

int Transcript::Open(const std::string& path)
{
    if (path == "-") {
        file = stdout;
        ownsFile = false;
        return 1;
    }
    file = fopen(path.c_str(), "w");
    if (!file) {
        SetLastError(errno);
        return 0;
    }
    ownsFile = true;
    return 1;
}

std::string Transcript::Quote(const std::string& value)
{
    std::string result = "\"";
    for (unsigned char c : value) {
        switch (c) {
        case '\n': result += "\\n"; break;
        case '\r': result += "\\r"; break;
        case '\t': result += "\\t"; break;
        case '\\': result += "\\\\"; break;
        case '"': result += "\\\""; break;
        default:
            if (c < 0x20 || c == 0x7f)
                result += FormatText("\\x%02x", c);
            else
                result += static_cast<char>(c);
        }
    }
    return result + "\"";
}

namespace {
// The text of the dialog's button `id`, quoted, or "" when it has no such button. A dialog being
// destroyed has lost its controls already; its template still names them.
std::string ButtonText(Dialog& dialog, int id)
{
    if (id == 0)
        return {};
    if (Window* button = dialog.GetDlgItem(id))
        return Transcript::Quote(button->GetWindowText());
    if (const DialogTemplate* layout = dialog.Template())
        for (const ControlTemplate& row : layout->controls)
            if (row.id == id && row.text)
                return Transcript::Quote(row.text);
    return {};
}

// How a dialog closed: the button clicked (Escape and the close box click one; a dialog that
// takes them as another button names that one by its result), else the program.
std::string HowClosed(Dialog& dialog)
{
    if (std::string clicked = ButtonText(dialog, dialog.ClosingClick()); !clicked.empty())
        return clicked;
    if (!dialog.IsModal())
        return "by the program";
    const int result = dialog.ModalResult();
    if (result == -1)
        return "stopped";
    std::string button = ButtonText(dialog, result);
    return button.empty() ? std::to_string(result) : button;
}
}

void Transcript::WindowCreated(Window& window)
{
    // Popups and modal boxes other than message boxes, which have lines of their own.
    if (!window.IsDialog() || window.GetParent() || dynamic_cast<MessageBoxDialog*>(&window))
        return;
    openWindows.insert(&window);
    Write("window " + Quote(window.GetWindowText()));
}

// The outermost modal run is over: the program's run ended, put down to the user's last command.
void Transcript::ModalEnd(Dialog& dialog)
{
    if (!TheDesktop().ModalStack().empty())
        return;
    endedWindow = &dialog;
    const int result = dialog.ModalResult();
    if (result == -1) {
        Write("ended: stopped");
        return;
    }
    const Desktop::UserCommand& command = TheDesktop().LastUserCommand();
    std::string cause;
    if (command.systemCommand == kCloseCommand)
        cause = " after the close box";
    else if (command.systemCommand != 0)
        cause = " after system command " + std::to_string(command.systemCommand);
    else if (!command.button.empty())
        cause = " after " + Quote(command.button);
    Write("ended " + std::to_string(result) + cause);
}

// A box, popup or dialog went: a modal one with the button of its result, a modeless one by its
// own button or by the program.
void Transcript::WindowDestroyed(Window& window)
{
    if (openWindows.erase(&window) == 0 || &window == endedWindow)
        return;
    auto& dialog = static_cast<Dialog&>(window);
    Write("closed " + Quote(dialog.GetWindowText()) + ": " + HowClosed(dialog));
}

void Transcript::Remark(const std::string& remark)
{
    Write(remark);
}

// A page created inside a window that is not yet shown appears when that window does.
void Transcript::WindowChanged(Window& window, WindowChange change)
{
    if (change != WindowChange::Visible || window.GetParent() || !window.IsWindowVisible())
        return;
    for (Window* child : window.Children())
        if (child->IsDialog() && child->IsWindowVisible())
            PageShown(*static_cast<Dialog*>(child));
}

void Transcript::PageShown(Dialog& page)
{
    // One line for one showing, however many ways it was announced.
    std::string title = page.GetDlgItemText(pageTitleId);
    if (&page == lastPage && title == lastPageTitle)
        return;
    lastPage = &page;
    lastPageTitle = title;
    Write("page " + Quote(title));
}

void Transcript::MessageBoxOpened(Dialog& box, const std::string& caption, const std::string& text)
{
    openWindows.insert(&box);
    Write("message " + Quote(caption) + " " + Quote(text));
}

void Transcript::FileDialogClosed(FileDialog& dialog, int result)
{
    std::string line = dialog.IsOpenDialog() ? "file-dialog open " : "file-dialog save ";
    if (result == kIdOk)
        line += Quote(dialog.GetPathName());
    else if (result == kIdCancel)
        line += "cancel";
    else
        line += "failed";
    Write(line);
}

void Transcript::ProgramStarted(const std::string& path, const std::vector<std::string>& arguments)
{
    std::string command = path;
    for (const std::string& argument : arguments)
        command += " " + argument;
    DesktopBackend* backend = TheDesktop().Backend();
    bool starts = backend && backend->StartsPrograms();
    Write((starts ? "start " : "would start ") + Quote(command));
}

void Transcript::ScriptLine(int line, const std::string& source)
{
    Write(FormatText("script %d: %s", line, source.c_str()));
}

void Transcript::ScriptFailure(int line, const std::string& source, const std::string& why)
{
    Write(FormatText("FAILED line %d: %s: %s", line, source.c_str(), why.c_str()));
}

void Transcript::Note(const std::string& text)
{
    Write(text);
}

void Transcript::TeardownFollows()
{
    Write("teardown: the script stopped here; the program is stopped and its windows close");
}

void Transcript::Write(const std::string& line)
{
    text += line;
    text += '\n';
    if (file) {
        fputs(line.c_str(), file);
        fputc('\n', file);
        fflush(file);
    }
}
