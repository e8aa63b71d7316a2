#pragma once

#include "platform/window/DesktopObserver.h"

#include <cstdio>
#include <set>
#include <string>

// The record of a run: one line for every page shown, window opened and closed (with the button
// or reason), message box, file dialog, program started, remark of the program and script
// action, in the order they happened, and last how the run ended. Texts keep to one line each:
// line ends and other control characters are written as C escapes. Added as an observer of the desktop, it
// hears of everything but the script's own actions, which the runner writes.
class Transcript : public DesktopObserver {
public:
    // `pageTitleId` is the static whose text names a page.
    explicit Transcript(int pageTitleId) : pageTitleId(pageTitleId) {}
    ~Transcript() override;
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    // Until Open, the lines are kept in memory only. Open writes them to the file at `path`
    // (replaced), or to standard output for "-". Returns nonzero on success; sets the last error
    // on failure.
    int Open(const std::string& path);
    void ScriptLine(int line, const std::string& source);
    void ScriptFailure(int line, const std::string& source, const std::string& why);
    void Note(const std::string& text);
    // After a failed line: what follows is the program being stopped, not carrying on.
    void TeardownFollows();

    void WindowCreated(Window& window) override;
    void WindowChanged(Window& window, WindowChange change) override;
    void PageShown(Dialog& page) override;
    void MessageBoxOpened(Dialog& box, const std::string& caption, const std::string& text) override;
    void ModalEnd(Dialog& dialog) override;
    void WindowDestroyed(Window& window) override;
    void Remark(const std::string& remark) override;
    void FileDialogClosed(FileDialog& dialog, int result) override;
    void ProgramStarted(const std::string& path, const std::vector<std::string>& arguments) override;

    int PageTitleId() const { return pageTitleId; }

    // Every line written so far, each ending in "\n".
    const std::string& Text() const { return text; }

    // The text with control characters and backslashes as C escapes, in double quotes.
    static std::string Quote(const std::string& value);

private:
    void Write(const std::string& line);

    int pageTitleId;
    const Dialog* lastPage = nullptr; // not owned: only compared, never followed
    std::string lastPageTitle;
    // Not owned, only compared: the windows with a "window" or "message" line, and the one whose
    // end was the end of the run.
    std::set<const Window*> openWindows;
    const Window* endedWindow = nullptr;
    FILE* file = nullptr; // owned unless it is stdout
    bool ownsFile = false;
    std::string text;
};
