#pragma once

#include "platform/window/DesktopInput.h"

#include <cstdint>
#include <string>
#include <vector>

// A user script: the actions a person at the keyboard would take, one a line. Texts are in double
// quotes with C escapes; a control is named by its id or by its text in quotes; "#" starts a
// comment.
enum class ScriptVerb {
    Click,
    Type,
    Leave,
    Select,
    Answer,
    File,       // answer the next file dialog with a path
    FileCancel, // cancel the next file dialog
    ExpectPage,
    ExpectMessage,
    ExpectText,
    ExpectEnabled,
    ExpectDisabled,
    ExpectChecked,
    ExpectUnchecked,
    WaitUntilEnabled,
    WaitForMessage,
    WaitForWindow,
    Wait,
    About, // the About item of the frame's system menu
    Press, // a key to the focused control of the active window
    Close, // the active window's close box
};

// A control as the script names it.
struct ScriptControl {
    int id = 0;       // when named by id
    std::string text; // when named by its text
    bool byId = false;

    std::string Describe() const; // an id or a quoted text, as written
};

struct ScriptStep {
    int line = 0; // 1-based line in the script
    ScriptVerb verb = ScriptVerb::Wait;
    ScriptControl control;
    Key key = Key::Enter; // press
    std::string text;      // the TEXT, ITEM, BUTTON, PATH, TITLE or CAPTION
    bool hasText = false;  // wait-for-message may leave it out
    int64_t timeoutMs = 0; // wait-* actions: how long to wait; wait: how long to let pass
    std::string source;    // the line as written, without comment and outer blanks
};

class UserScript {
public:
    static constexpr int64_t kDefaultWaitMs = 120000;
    // Far past any script a person writes; more is not read.
    static constexpr size_t kMaxBytes = 4u << 20;
    static constexpr size_t kMaxLineLength = 64u << 10;

    // Parses a whole script. Returns nonzero on success; on failure ErrorLine and Error say where
    // and why, and Steps holds the lines before it.
    int Parse(const std::string& text);
    // Reads and parses a file, or standard input for "-". Only a regular file is read, and no
    // more than kMaxBytes; a file that cannot be read is an error on line 0 whose text names the
    // file and the reason ("cannot read PATH: Is a directory").
    int Load(const std::string& path);

    const std::vector<ScriptStep>& Steps() const { return steps; }
    int ErrorLine() const { return errorLine; }
    const std::string& Error() const { return error; }

private:
    int ParseLine(int line, const std::string& text);

    std::vector<ScriptStep> steps;
    int errorLine = 0;
    std::string error;
};
