#pragma once

#include <string>
#include <sys/types.h>

struct SandboxShellOptions {
    std::string prompt = "$ "; // the shell's only prompt text (PS1); plain text, no expansions
    std::string parentDir;     // where the sandbox is made; empty: $TMPDIR, else /tmp
    std::string keepFilesIn;   // when set, the files left in the sandbox are copied here at Stop
    int settleMs = 30;         // real-time quiet that ends the shell's answer to a line
    int maxWaitMs = 3000;      // the longest real-time wait for one answer
};

// A real /bin/sh on a pseudo-terminal of its own, started in a fresh directory that is removed
// again when the shell is stopped. The terminal echoes as a login terminal does and turns a
// carriage return into a line end.
//
// The shell runs in real time while its callers may run on a virtual clock, so Write waits (real
// time, bounded) until the shell has answered: the echo of what was written and, after a line end,
// until the prompt is back or the output has been quiet for settleMs. Output that comes later
// still arrives with the next TakeOutput.
class SandboxShell {
public:
    explicit SandboxShell(const SandboxShellOptions& options = {});
    ~SandboxShell();
    SandboxShell(const SandboxShell&) = delete;
    SandboxShell& operator=(const SandboxShell&) = delete;

    // Makes the sandbox and starts the shell, waiting for its first prompt. False (and the last
    // error set) when either fails; nothing is left behind then.
    bool Start();
    // Types `bytes` on the shell's terminal and waits for its answer. False when the shell is gone
    // or the write failed.
    bool Write(const std::string& bytes);
    // Everything the terminal has shown since the last call.
    std::string TakeOutput();
    bool IsRunning() const { return running; }
    // The shell's working directory, where files it writes land; "" once removed.
    const std::string& Directory() const { return home; }
    pid_t ProcessId() const { return pid; }
    // Ends the shell and its process group, keeps the files if asked, removes the sandbox.
    void Stop();

private:
    enum class Settle { Echo, Line, Prompt };
    void Await(size_t echoBytes, Settle until);
    // Reads what the terminal has within timeoutMs: bytes read, 0 on silence, -1 when it is gone.
    int ReadSome(int timeoutMs);
    void Reap();
    void KeepFiles();

    SandboxShellOptions options;
    std::string root; // the sandbox: home/ plus the shell's start-up file
    std::string home;
    int master = -1;
    pid_t pid = -1;
    bool running = false;
    std::string pending;
};
