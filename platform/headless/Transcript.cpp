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

void Transcript::WindowCreated(Window& window)
{
    // Popups and modal boxes other than message boxes, which have lines of their own.
    if (!window.IsDialog() || window.GetParent() || dynamic_cast<MessageBoxDialog*>(&window))
        return;
    Write("window " + Quote(window.GetWindowText()));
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
    std::string title = page.GetDlgItemText(kPageTitleId);
    if (&page == lastPage && title == lastPageTitle)
        return;
    lastPage = &page;
    lastPageTitle = title;
    Write("page " + Quote(title));
}

void Transcript::MessageBoxOpened(Dialog& box, const std::string& caption, const std::string& text)
{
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
