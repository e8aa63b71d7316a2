/*
 * Turns the text of a user script into a list of ScriptStep values, one for each line that holds
 * an action. Load reads a file or standard input and hands the text to Parse, which cuts it into
 * lines and gives each to ParseLine. ParseLine splits the line into tokens, looks the first one up
 * in kVerbs, checks the rest against the Shape of that row and appends a step. The first line that
 * does not fit ends the parse, with the reason left in error and errorLine.
 */
#include "platform/headless/UserScript.h"

#include "platform/os/LastError.h"
#include "platform/os/RegularFile.h"
#include "platform/os/TextFormat.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace {

struct Token {
    std::string value;
    // Keeps `12` and `"12"` apart: the first is a control's id, the second a control's text.
    bool quoted = false;
};

// The arguments each verb takes, after the verb itself.
enum class Shape {
    Nothing,          // about
    Control,          // click CONTROL
    ControlText,      // type CONTROL "TEXT"
    Text,             // answer "BUTTON"
    ControlSeconds,   // wait-until-enabled CONTROL [SECONDS]
    OptTextSeconds,   // wait-for-message ["TEXT"] [SECONDS]
    TextSeconds,      // wait-for-window "CAPTION" [SECONDS]
    Seconds,          // wait SECONDS
    FilePathOrCancel, // file "PATH" | file cancel
    KeyName,          // press KEY
};

struct VerbEntry {
    const char* word;
    ScriptVerb verb;
    Shape shape;
    const char* usage;
};

// `file` has one row for two verbs: ParseLine turns File into FileCancel when the argument is the
// bare word cancel. The usage follows "expected: " in the error when the arguments do not fit.
constexpr VerbEntry kVerbs[] = {
    {"click", ScriptVerb::Click, Shape::Control, "click CONTROL"},
    {"type", ScriptVerb::Type, Shape::ControlText, "type CONTROL \"TEXT\""},
    {"leave", ScriptVerb::Leave, Shape::Control, "leave CONTROL"},
    {"select", ScriptVerb::Select, Shape::ControlText, "select CONTROL \"ITEM\""},
    {"answer", ScriptVerb::Answer, Shape::Text, "answer \"BUTTON\""},
    {"file", ScriptVerb::File, Shape::FilePathOrCancel, "file \"PATH\" | file cancel"},
    {"expect-page", ScriptVerb::ExpectPage, Shape::Text, "expect-page \"TITLE\""},
    {"expect-message", ScriptVerb::ExpectMessage, Shape::Text, "expect-message \"TEXT\""},
    {"expect-text", ScriptVerb::ExpectText, Shape::ControlText, "expect-text CONTROL \"TEXT\""},
    {"expect-enabled", ScriptVerb::ExpectEnabled, Shape::Control, "expect-enabled CONTROL"},
    {"expect-disabled", ScriptVerb::ExpectDisabled, Shape::Control, "expect-disabled CONTROL"},
    {"expect-checked", ScriptVerb::ExpectChecked, Shape::Control, "expect-checked CONTROL"},
    {"expect-unchecked", ScriptVerb::ExpectUnchecked, Shape::Control, "expect-unchecked CONTROL"},
    {"wait-until-enabled", ScriptVerb::WaitUntilEnabled, Shape::ControlSeconds,
     "wait-until-enabled CONTROL [SECONDS]"},
    {"wait-for-message", ScriptVerb::WaitForMessage, Shape::OptTextSeconds,
     "wait-for-message [\"TEXT\"] [SECONDS]"},
    {"wait-for-window", ScriptVerb::WaitForWindow, Shape::TextSeconds,
     "wait-for-window \"CAPTION\" [SECONDS]"},
    {"wait", ScriptVerb::Wait, Shape::Seconds, "wait SECONDS"},
    {"about", ScriptVerb::About, Shape::Nothing, "about"},
    {"press", ScriptVerb::Press, Shape::KeyName, "press KEY"},
    {"close", ScriptVerb::Close, Shape::Nothing, "close"},
};

// The keys `press` takes, for its error message: "Enter, Escape, Tab, ... or Right".
std::string KeyList()
{
    std::string list;
    for (size_t i = 0; i < std::size(kKeyNames); ++i) {
        // With three names, ", " goes before the second and " or " before the third.
        if (i > 0)
            list += i + 1 == std::size(kKeyNames) ? " or " : ", ";
        list += kKeyNames[i].name;
    }
    return list;
}

// Splits a line into words and quoted texts, dropping a comment. Returns "" on success, else why not.
std::string Tokenize(const std::string& line, std::vector<Token>& tokens)
{
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // A carriage return counts as a blank, so lines that end in CR LF parse like the others.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token token{"", true};
            ++i;
            bool closed = false;
            while (i < line.size()) {
                c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    token.value += c;
                    continue;
                }
                std::string error;
                // `i` already stands behind the backslash. The decoder adds to the value and
                // returns where to go on, or npos with the reason in `error`. As it consumes the
                // escaped character, \" does not reach the test for the closing quote.
                i = DecodeCEscape(line, i, token.value, error);
                if (i == std::string::npos)
                    return error;
            }
            if (!closed)
                return "text without closing quote";
            tokens.push_back(std::move(token));
        } else {
            size_t start = i;
            // A quote or # ends a bare word even without a blank before it: `12"Yes"` gives the
            // two tokens 12 and Yes.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '"' && line[i] != '#')
                ++i;
            tokens.push_back({line.substr(start, i - start), false});
        }
    }
    return {};
}

// A number of seconds (whole or with a fraction) as milliseconds; -1 when it is none.
int64_t ParseSeconds(const Token& token)
{
    if (token.quoted || token.value.empty())
        return -1;
    // strtod would also take signs, exponents, hexadecimal, "inf" and "nan"; this lets only digits
    // and points through to it.
    for (char c : token.value)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.')
            return -1;
    char* end = nullptr;
    double seconds = std::strtod(token.value.c_str(), &end);
    // `1.5` passes and gives 1500, while `1.2.3` and `.` leave `end` on a point and are refused.
    // The cap of 1e9 seconds keeps the product far inside int64_t.
    if (*end != '\0' || !std::isfinite(seconds) || seconds > 1e9)
        return -1;
    return static_cast<int64_t>(std::llround(seconds * 1000.0));
}

// Fills `control` from one argument and returns 1, or returns 0 when a bare word is no id. A
// quoted token is taken as a text even when it is all digits.
int ParseControl(const Token& token, ScriptControl& control)
{
    if (token.quoted) {
        control.text = token.value;
        control.byId = false;
        return 1;
    }
    // With at most nine digits the largest id is 999999999, which fits a 32-bit int, so atoi
    // cannot overflow.
    if (token.value.empty() || token.value.size() > 9)
        return 0;
    for (char c : token.value)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return 0;
    control.id = std::atoi(token.value.c_str());
    control.byId = true;
    return 1;
}

// Leaves quotes and escapes as written, since the result is for reports and not for matching:
// `type 5 "a\"#b" # note` becomes `type 5 "a\"#b"`.
std::string Trimmed(const std::string& line)
{
    std::string result = line;
    bool quoted = false;
    for (size_t i = 0; i < result.size(); ++i) {
        // Steps over the escaped character, so that \" does not end the text and a # behind it is
        // not taken for a comment.
        if (result[i] == '\\' && quoted) {
            ++i;
        } else if (result[i] == '"') {
            quoted = !quoted;
        } else if (result[i] == '#' && !quoted) {
            result.resize(i);
            break;
        }
    }
    size_t first = result.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    size_t last = result.find_last_not_of(" \t\r");
    return result.substr(first, last - first + 1);
}

}

std::string ScriptControl::Describe() const
{
    if (byId)
        return std::to_string(id);
    return "\"" + text + "\"";
}

int UserScript::Parse(const std::string& text)
{
    // Results of an earlier script go first, so the same object can parse again.
    steps.clear();
    errorLine = 0;
    error.clear();
    std::istringstream input(text);
    std::string line;
    int number = 0;
    while (std::getline(input, line)) {
        // Blank and comment lines count too, so the number is the line's place in the script and
        // not the step's index.
        ++number;
        if (line.size() > kMaxLineLength) {
            errorLine = number;
            error = "line longer than " + std::to_string(kMaxLineLength) + " characters";
            return 0;
        }
        if (!ParseLine(number, line)) {
            errorLine = number;
            return 0;
        }
    }
    return 1;
}

int UserScript::Load(const std::string& path)
{
    std::string text;
    bool read = path == "-" ? RegularFile::ReadDescriptor(STDIN_FILENO, kMaxBytes, text)
                            : RegularFile::Read(path, kMaxBytes, text);
    if (!read) {
        steps.clear();
        errorLine = 0;
        // Fetched before the message is built, so that no later call can replace it. EFBIG gets a
        // text of its own that names the limit.
        int code = GetLastError();
        std::string why = code == EFBIG ? "larger than " + std::to_string(kMaxBytes) + " bytes" : SystemErrorText(code);
        error = "cannot read " + (path == "-" ? std::string("standard input") : path) + ": " + why;
        return 0;
    }
    return Parse(text);
}

// Returns 1 with one step added, 1 with none for a blank or comment line, and 0 with `error` set.
// Setting errorLine is left to Parse.
int UserScript::ParseLine(int line, const std::string& text)
{
    std::vector<Token> tokens;
    error = Tokenize(text, tokens);
    if (!error.empty())
        return 0;
    if (tokens.empty())
        return 1;
    if (tokens[0].quoted) {
        error = "a line starts with an action, not a text";
        return 0;
    }
    const VerbEntry* entry = nullptr;
    for (const VerbEntry& candidate : kVerbs)
        if (tokens[0].value == candidate.word)
            entry = &candidate;
    if (!entry) {
        error = "unknown action '" + tokens[0].value + "'";
        return 0;
    }

    ScriptStep step;
    step.line = line;
    step.verb = entry->verb;
    step.source = Trimmed(text);
    // The arguments without the verb, so args[0] is the first one; each case must check the size
    // before it indexes.
    const std::vector<Token> args(tokens.begin() + 1, tokens.end());
    bool ok = false;
    switch (entry->shape) {
    case Shape::Nothing:
        ok = args.empty();
        break;
    case Shape::Control:
        ok = args.size() == 1 && ParseControl(args[0], step.control);
        break;
    case Shape::ControlText:
        ok = args.size() == 2 && ParseControl(args[0], step.control) && args[1].quoted;
        if (ok) {
            step.text = args[1].value;
            step.hasText = true;
        }
        break;
    case Shape::Text:
        ok = args.size() == 1 && args[0].quoted;
        if (ok) {
            step.text = args[0].value;
            step.hasText = true;
        }
        break;
    case Shape::ControlSeconds:
        step.timeoutMs = kDefaultWaitMs;
        ok = (args.size() == 1 || args.size() == 2) && ParseControl(args[0], step.control);
        // A bad number leaves -1 in timeoutMs, but then `ok` is false and the step is dropped.
        // `wait-until-enabled 12 0.5` gives 500.
        if (ok && args.size() == 2)
            ok = (step.timeoutMs = ParseSeconds(args[1])) >= 0;
        break;
    case Shape::OptTextSeconds: {
        step.timeoutMs = kDefaultWaitMs;
        // `next` is where the seconds would stand: 1 after a quoted text, else 0. `"Done" 5` has
        // two arguments and reads args[1] as 5000 ms; `"Done"` alone keeps the default; `5 "Done"`
        // has more than next + 1 arguments and is refused.
        size_t next = 0;
        if (!args.empty() && args[0].quoted) {
            step.text = args[0].value;
            step.hasText = true;
            next = 1;
        }
        ok = args.size() <= next + 1;
        if (ok && args.size() == next + 1)
            ok = (step.timeoutMs = ParseSeconds(args[next])) >= 0;
        break;
    }
    case Shape::TextSeconds:
        step.timeoutMs = kDefaultWaitMs;
        ok = (args.size() == 1 || args.size() == 2) && args[0].quoted;
        if (ok) {
            step.text = args[0].value;
            step.hasText = true;
        }
        if (ok && args.size() == 2)
            ok = (step.timeoutMs = ParseSeconds(args[1])) >= 0;
        break;
    case Shape::Seconds:
        ok = args.size() == 1 && (step.timeoutMs = ParseSeconds(args[0])) >= 0;
        break;
    case Shape::FilePathOrCancel:
        if (args.size() == 1 && args[0].quoted) {
            step.text = args[0].value;
            step.hasText = true;
            ok = true;
        } else if (args.size() == 1 && args[0].value == "cancel") {
            // Only the bare word cancels; `file "cancel"` was caught above as a path.
            step.verb = ScriptVerb::FileCancel;
            ok = true;
        }
        break;
    case Shape::KeyName:
        // The name must match exactly, including upper and lower case.
        if (args.size() == 1 && !args[0].quoted)
            for (const KeyName& name : kKeyNames)
                if (args[0].value == name.name) {
                    step.key = name.key;
                    ok = true;
                }
        break;
    }
    if (!ok) {
        error = std::string("expected: ") + entry->usage;
        if (entry->shape == Shape::KeyName)
            error += ", KEY one of " + KeyList();
        return 0;
    }
    steps.push_back(std::move(step));
    return 1;
}
