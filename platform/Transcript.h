#pragma once

#include <cstdio>
#include <string>

// The record of a run: one line for every page shown, message box, file dialog, program started
// and script action, in the order they happened. Texts keep to one line each: line ends and
// other control characters are written as C escapes.
class Transcript {
public:
    Transcript() = default;
    ~Transcript();
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    // Until Open, the lines are kept in memory only. Open writes them to the file at `path`
    // (replaced), or to standard output for "-". Returns nonzero on success; sets the last error
    // on failure.
    int Open(const std::string& path);
    void PageShown(const std::string& title);
    void MessageShown(const std::string& caption, const std::string& text);
    void FileDialogShown(bool save, const std::string& answer, bool cancelled);
    void ProgramStarted(const std::string& commandLine, bool started);
    void WindowShown(const std::string& caption);
    void ScriptAction(int line, const std::string& source);
    void ScriptFailure(int line, const std::string& source, const std::string& why);
    void Note(const std::string& text);

    // Every line written so far, each ending in "\n".
    const std::string& Text() const { return text; }

    // The text with control characters and backslashes as C escapes, in double quotes.
    static std::string Quote(const std::string& value);

private:
    void Write(const std::string& line);

    FILE* file = nullptr; // owned unless it is stdout
    bool ownsFile = false;
    std::string text;
};
