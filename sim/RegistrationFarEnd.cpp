/*
 * Simulates the far end of a registration call: a system password, a terminal login, a telnet
 * command and a host login that leads to a sandboxed shell. Feed gathers the caller's bytes into a
 * line, and at a line end TakeLine acts on the current stage and picks the next. Replies are
 * queued by Say with a due time, TakeOutput hands out those that are due, and NextEventMs tells
 * when to ask again. Once the shell runs, input goes straight to it and its output joins the same
 * queue.
 */
#include "sim/RegistrationFarEnd.h"

#include <algorithm>

namespace {

constexpr char kSystemPasswordPrompt[] = "System Password:";
constexpr char kLoginPrompt[] = "Login: ";
constexpr char kHostLoginPrompt[] = "login: ";
constexpr char kPasswordPrompt[] = "Password:";
constexpr char kRefused[] = "Login incorrect\r\n";
constexpr char kClosed[] = "Connection closed by foreign host.\r\n";
constexpr char kMasked[] = "********";

std::string Trim(const std::string& text)
{
    // Blank text returns here, which keeps npos out of the substr below.
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

RegistrationFarEnd::RegistrationFarEnd(const RegistrationFarEndOptions& options) : options(options) {}

RegistrationFarEnd::~RegistrationFarEnd() = default;

void RegistrationFarEnd::Start(int64_t nowMs)
{
    lastCallMs = nowMs;
    stage = Stage::SystemPassword;
    Say(kSystemPasswordPrompt, nowMs + options.greetingDelayMs);
}

// Decides both the echo in Feed and the mask in TakeLine, so a new password stage must be listed
// here.
bool RegistrationFarEnd::IsReadingSecret() const
{
    return stage == Stage::SystemPassword || stage == Stage::LoginPassword || stage == Stage::HostPassword;
}

std::string RegistrationFarEnd::SandboxDirectory() const
{
    return shell ? shell->Directory() : std::string();
}

void RegistrationFarEnd::Feed(const std::string& bytes, int64_t nowMs)
{
    lastCallMs = nowMs;
    if (stage == Stage::Shell) {
        // This loop only keeps the record of entered lines; the shell gets the raw bytes below. CR
        // LF counts as one line end: in "ls\r\n" the CR stores "ls" and the LF is skipped.
        for (char c : bytes) {
            bool lineEnd = c == '\r' || c == '\n';
            if (lineEnd && !(c == '\n' && lastWasCr)) {
                received.push_back(shellLine);
                shellLine.clear();
                ++shellLines;
            } else if (!lineEnd) {
                shellLine += c;
            }
            lastWasCr = c == '\r';
        }
        shell->Write(bytes);
        // Collected before the running check, because EndShell destroys the shell together with
        // any output not yet taken.
        CollectShell(nowMs);
        if (!shell->IsRunning())
            EndShell(nowMs);
        return;
    }
    if (stage == Stage::Idle || stage == Stage::Closed)
        return;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        bool afterCr = lastWasCr;
        lastWasCr = c == '\r';
        // An LF right after a CR belongs to the same line end. lastWasCr outlives the call, so
        // this also holds when the two arrive in separate Feed calls.
        if (c == '\n' && afterCr)
            continue;
        if (c == '\r' || c == '\n') {
            Say("\r\n", nowMs);
            std::string typed;
            typed.swap(line);
            TakeLine(typed, nowMs);
            if (stage == Stage::Closed)
                return;
            if (stage == Stage::Shell) {
                // Bytes behind the password line are meant for the shell. With "pw\rls\r" the
                // rest, "ls\r", goes through Feed again and now takes the shell branch.
                if (i + 1 < bytes.size())
                    Feed(bytes.substr(i + 1), nowMs);
                return;
            }
        } else if (c == '\b' || c == 0x7F) {
            // Backspace or DEL removes the last character. "\b \b" steps back, blanks it and steps
            // back again; for passwords it is left out, as nothing was echoed.
            if (!line.empty()) {
                line.pop_back();
                if (!IsReadingSecret())
                    Say("\b \b", nowMs);
            }
        } else {
            line += c;
            if (!IsReadingSecret())
                Say(std::string(1, c), nowMs); // a login echoes names, never passwords
        }
    }
}

void RegistrationFarEnd::TakeLine(const std::string& typed, int64_t nowMs)
{
    // Must run before the switch changes the stage, or the mask would be chosen for the wrong
    // line.
    received.push_back(IsReadingSecret() ? kMasked : typed);
    int64_t due = nowMs + options.replyDelayMs;
    switch (stage) {
    case Stage::SystemPassword:
        if (typed == options.systemPassword) {
            tries = 0;
            stage = Stage::Login;
            Say(kLoginPrompt, due);
        } else {
            Refuse(Stage::SystemPassword, kSystemPasswordPrompt, due);
        }
        break;
    case Stage::Login:
        loginName = typed;
        // Any name is accepted here. Name and password are judged together at the next stage, so a
        // refusal does not tell which was wrong.
        stage = Stage::LoginPassword;
        Say(kPasswordPrompt, due);
        break;
    case Stage::LoginPassword:
        if (loginName == options.account && typed == options.password) {
            tries = 0;
            stage = Stage::Terminal;
            Say(options.terminalPrompt, due);
        } else {
            Refuse(Stage::Login, kLoginPrompt, due);
        }
        break;
    case Stage::Terminal:
        TerminalCommand(Trim(typed), due);
        break;
    case Stage::HostLogin:
        loginName = typed;
        stage = Stage::HostPassword;
        Say(kPasswordPrompt, due);
        break;
    case Stage::HostPassword:
        if (loginName == options.account && typed == options.password)
            StartShell(due);
        else
            Refuse(Stage::HostLogin, kHostLoginPrompt, due);
        break;
    default:
        break;
    }
}

void RegistrationFarEnd::TerminalCommand(const std::string& command, int64_t dueMs)
{
    // Splits at the first space: "telnet  host" gives the word "telnet" and, once trimmed, the
    // argument "host". Without a space, substr up to npos takes the whole command as the word.
    size_t space = command.find(' ');
    std::string word = command.substr(0, space);
    std::string argument = space == std::string::npos ? "" : Trim(command.substr(space));
    if (word.empty()) {
        Say(options.terminalPrompt, dueMs);
    } else if (word == "logout" || word == "exit") {
        stage = Stage::Closed;
    } else if (word != "telnet") {
        Say(word + ": Command not found.\r\n" + options.terminalPrompt, dueMs);
    } else if (argument.empty()) {
        Say("usage: telnet host\r\n" + options.terminalPrompt, dueMs);
    } else if (argument != options.host) {
        Say("telnet: " + argument + ": Unknown host\r\n" + options.terminalPrompt, dueMs);
    } else {
        tries = 0;
        stage = Stage::HostLogin;
        Say("Trying " + argument + "...\r\nConnected to " + argument + ".\r\nEscape character is '^]'.\r\n\r\n" +
                kHostLoginPrompt,
            dueMs);
    }
}

void RegistrationFarEnd::Refuse(Stage retry, const std::string& prompt, int64_t dueMs)
{
    // tries counts failures since the last success or dropped session. With maxTries at 3, the
    // first two failures prompt again and the third ends the session.
    if (++tries < options.maxTries) {
        stage = retry;
        Say(kRefused + prompt, dueMs);
        return;
    }
    tries = 0;
    if (retry == Stage::HostLogin) {
        // The registration host drops the telnet session; the terminal host stays.
        stage = Stage::Terminal;
        Say(std::string(kRefused) + kClosed + options.terminalPrompt, dueMs);
    } else {
        stage = Stage::Closed;
        Say(kRefused, dueMs);
    }
}

void RegistrationFarEnd::StartShell(int64_t dueMs)
{
    SandboxShellOptions shellOptions;
    shellOptions.prompt = options.hostPrompt;
    shellOptions.parentDir = options.sandboxParent;
    shellOptions.keepFilesIn = options.keepFilesIn;
    shellOptions.settleMs = options.settleMs;
    shellOptions.maxWaitMs = options.maxWaitMs;
    shell = std::make_unique<SandboxShell>(shellOptions);
    // To the caller, a shell that cannot start looks like the host closing the connection, and the
    // terminal prompt returns.
    if (!shell->Start()) {
        shell.reset();
        stage = Stage::Terminal;
        Say(kClosed + options.terminalPrompt, dueMs);
        return;
    }
    stage = Stage::Shell;
    // Passing the reply time rather than the current one keeps the shell's first output behind the
    // login delay.
    CollectShell(dueMs);
}

void RegistrationFarEnd::CollectShell(int64_t nowMs)
{
    std::string out = shell->TakeOutput();
    // Output is taken from the shell even when it is then dropped. With a limit of 2, whatever is
    // collected once the second line has been entered is lost; a negative limit turns this silence
    // off.
    if (options.shellSilentAfterLines >= 0 && shellLines >= options.shellSilentAfterLines)
        return;
    if (!out.empty())
        Say(out, nowMs);
}

// The registration service ends the call with the registration host's session.
void RegistrationFarEnd::EndShell(int64_t nowMs)
{
    // Callers must not touch shell after this; Feed returns, and TakeOutput goes on with the queue
    // alone.
    shell.reset();
    stage = Stage::Closed;
    Say(kClosed, nowMs);
}

void RegistrationFarEnd::Say(const std::string& text, int64_t dueMs)
{
    // Output leaves in the order it was made, never before what was queued ahead of it.
    if (!output.empty())
        dueMs = std::max(dueMs, output.back().dueMs);
    output.push_back({dueMs, text});
}

std::string RegistrationFarEnd::TakeOutput(int64_t nowMs)
{
    lastCallMs = nowMs;
    if (stage == Stage::Shell) {
        CollectShell(nowMs);
        if (!shell->IsRunning())
            EndShell(nowMs);
    }
    std::string due;
    // Say keeps due times from falling, so the loop can stop at the first entry not yet due. With
    // entries due at 100, 100 and 400, a call at 250 returns the first two.
    while (!output.empty() && output.front().dueMs <= nowMs) {
        due += output.front().bytes;
        output.pop_front();
    }
    return due;
}

int64_t RegistrationFarEnd::NextEventMs() const
{
    int64_t next = output.empty() ? kNever : output.front().dueMs;
    // The shell does not announce its output, so a look is asked for shellPollMs after the last
    // call, or earlier if queued text is due sooner.
    if (stage == Stage::Shell)
        next = std::min(next, lastCallMs + options.shellPollMs);
    return next;
}
