#pragma once

#include "sim/SandboxShell.h"
#include "sim/SimFarEnd.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// The registration service as the router reaches it by a data call: a dial-in system password,
// a terminal host with its login and "%" shell, from which "telnet <host>" leads to the
// registration host's login and a real shell in a sandbox. The defaults match the simulator's.
struct RegistrationFarEndOptions {
    std::string systemPassword = "plover";
    std::string account = "registration";     // the login name at both hosts
    std::string password = "plover";          // the password at both hosts
    std::string host = "register.corvane.example";
    std::string hostPrompt = "(corvreg 1) ";  // the registration host's shell prompt
    std::string terminalPrompt = "% ";        // the terminal host's prompt
    int64_t greetingDelayMs = 500;            // call up -> "System Password:"
    int64_t replyDelayMs = 20;                // line end -> the answer to it
    int maxTries = 3;                         // refused attempts before that stage gives up
    std::string sandboxParent;                // where the shell's sandbox is made ("" = $TMPDIR or /tmp)
    std::string keepFilesIn;                  // files written in the sandbox are copied here at the end
    int settleMs = 30;                        // see SandboxShellOptions
    int maxWaitMs = 3000;
    int64_t shellPollMs = 100;                // how often late shell output is looked for
    int shellSilentAfterLines = -1;           // fault: the registration host says nothing more once
                                              // this many lines were typed in its shell (-1: never)
};

class RegistrationFarEnd : public SimFarEnd {
public:
    explicit RegistrationFarEnd(const RegistrationFarEndOptions& options = {});
    ~RegistrationFarEnd() override;

    void Start(int64_t nowMs) override;
    void Feed(const std::string& bytes, int64_t nowMs) override;
    std::string TakeOutput(int64_t nowMs) override;
    int64_t NextEventMs() const override;
    // True once the service has closed the call and everything it said has been taken.
    bool IsFinished() const override { return stage == Stage::Closed && output.empty(); }

    bool IsReadingSecret() const override;
    // The lines received so far, passwords replaced by "********".
    const std::vector<std::string>& ReceivedLines() const { return received; }
    // The registration host's working directory while its shell runs; "" before and after.
    std::string SandboxDirectory() const;

private:
    enum class Stage { Idle, SystemPassword, Login, LoginPassword, Terminal, HostLogin, HostPassword, Shell, Closed };

    void TakeLine(const std::string& line, int64_t nowMs);
    void TerminalCommand(const std::string& line, int64_t nowMs);
    void Refuse(Stage retry, const std::string& prompt, int64_t nowMs);
    void StartShell(int64_t nowMs);
    void CollectShell(int64_t nowMs);
    void EndShell(int64_t nowMs);
    void Say(const std::string& text, int64_t dueMs);

    struct Pending {
        int64_t dueMs;
        std::string bytes;
    };

    RegistrationFarEndOptions options;
    Stage stage = Stage::Idle;
    std::deque<Pending> output;
    std::string line;          // typed so far at a login stage
    bool lastWasCr = false;
    std::string loginName;
    int tries = 0;
    int64_t lastCallMs = 0;
    std::unique_ptr<SandboxShell> shell;
    std::string shellLine;     // typed so far in the shell, for the received lines
    int shellLines = 0;        // lines typed in the shell
    std::vector<std::string> received;
};
