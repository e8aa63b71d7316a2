/*
 * Runs a real /bin/sh as a child process on a pseudo-terminal and exchanges bytes with it. Start
 * makes the directory, forks and waits for the first prompt. Write then sends input, and Await
 * gathers the answer into pending through ReadSome until TakeOutput hands it over. ReadSome also
 * notices the end of the shell, clears running and has Reap collect the process. Stop, which
 * failed starts use too, tears down whatever exists so far.
 */
#include "sim/SandboxShell.h"

#include "platform/os/Clock.h"
#include "platform/os/LastError.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>
#include <vector>

namespace {

// A login shell has logout; a plain sh does not, so the start-up file gives it one.
constexpr char kStartupFile[] = "logout() { exit 0; }\n";

// How many bytes the terminal echoes for what was typed: a text byte or tab echoes as itself, a
// line end as CR LF. Other control bytes are left to the quiet period.
size_t EchoLength(const std::string& bytes)
{
    // The result tells Await how much of the output is mere echo: "ls\r" counts 2 + 2 = 4.
    size_t length = 0;
    for (unsigned char c : bytes) {
        if (c == '\r' || c == '\n')
            length += 2;
        else if (c == '\t' || (c >= 0x20 && c != 0x7F))
            length += 1;
    }
    return length;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

SandboxShell::SandboxShell(const SandboxShellOptions& options) : options(options) {}

SandboxShell::~SandboxShell()
{
    Stop();
}

bool SandboxShell::Start()
{
    // A non-empty root marks a sandbox that still exists, so a second call makes no new one and
    // only reports whether the shell runs. Stop clears it, after which Start works again.
    if (!root.empty())
        return running;
    std::string parent = options.parentDir;
    if (parent.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        parent = tmp && *tmp ? tmp : "/tmp";
    }
    std::string pattern = parent + "/corvane-sandbox-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        SetLastError(errno);
        return false;
    }
    root = name.data();
    home = root + "/home";
    std::string startup = root + "/shrc";
    if (mkdir(home.c_str(), 0700) != 0) {
        SetLastError(errno);
        Stop();
        return false;
    }
    std::ofstream(startup) << kStartupFile;

    // Everything the child needs is built before the fork: after it, only system calls.
    std::vector<std::string> environment = {
        "PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + home, "PWD=" + home, "PS1=" + options.prompt,
        "PS2=", "ENV=" + startup, "HISTFILE=", "TERM=dumb", "LC_ALL=C", "SHELL=/bin/sh",
    };
    // These pointers lead into the strings of environment, which must stay unchanged until execve.
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    char shell[] = "/bin/sh";
    char interactive[] = "-i";
    char* argv[] = {shell, interactive, nullptr};

    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        SetLastError(errno);
        master = -1;
        Stop();
        return false;
    }
    // The shell must not inherit the master: with a copy held there, closing ours in Stop would
    // not hang up the terminal.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    termios mode{};
    tcgetattr(slave, &mode);
    // ICRNL lets a typed CR complete a line, and ONLCR makes its echo the two bytes that
    // EchoLength counts.
    mode.c_iflag |= ICRNL;
    mode.c_oflag |= OPOST | ONLCR;
    mode.c_lflag |= ICANON | ECHO | ISIG;
    tcsetattr(slave, TCSANOW, &mode);

    pid = fork();
    if (pid < 0) {
        SetLastError(errno);
        close(slave);
        Stop();
        return false;
    }
    // login_tty puts the child in a session and process group of its own, so Reap can signal the
    // whole group by -pid. _exit skips the exit handlers and stdio buffers copied from the parent.
    if (pid == 0) {
        if (login_tty(slave) != 0 || chdir(home.c_str()) != 0)
            _exit(127);
        execve(shell, argv, envp.data());
        _exit(127);
    }
    // While the parent held this end open, the master would never report that the shell had closed
    // its terminal.
    close(slave);
    running = true;
    // If the shell dies here, ReadSome clears running. A prompt that merely fails to show within
    // maxWaitMs still counts as a start.
    Await(0, Settle::Prompt);
    if (!running) {
        SetLastError(ECHILD);
        Stop();
        return false;
    }
    return true;
}

bool SandboxShell::Write(const std::string& bytes)
{
    if (!running)
        return false;
    // The terminal may take only part of the bytes at a time, so the loop goes on from what was
    // accepted.
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(master, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            SetLastError(errno);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // Without a line end the shell has nothing to answer yet, so the echo alone is awaited.
    bool lineEnd = bytes.find_first_of("\r\n") != std::string::npos;
    Await(EchoLength(bytes), lineEnd ? Settle::Line : Settle::Echo);
    return true;
}

std::string SandboxShell::TakeOutput()
{
    while (running && ReadSome(0) > 0) {
    }
    std::string out;
    out.swap(pending);
    return out;
}

void SandboxShell::Await(size_t echoBytes, Settle until)
{
    RealClock clock;
    const int64_t end = clock.NowMs() + options.maxWaitMs;
    // pending may still hold output nobody has taken, so only growth from here on counts as the
    // answer.
    const size_t start = pending.size();
    while (running) {
        size_t arrived = pending.size() - start;
        bool echoed = arrived >= echoBytes;
        if (echoed && until == Settle::Echo)
            return;
        // The prompt must come after the echo: with 4 echo bytes it counts from the fifth byte on,
        // so typed text that looks like a prompt does not end the wait.
        bool promptBack = arrived > echoBytes && EndsWith(pending, options.prompt);
        if (echoed && until != Settle::Echo && promptBack)
            return;
        int64_t left = end - clock.NowMs();
        if (left <= 0)
            return;
        // Only a line's answer may end by silence. With settleMs 30 and 2000 ms left the poll
        // lasts 30 ms, with 10 ms left it lasts 10. For the first prompt or a missing echo it
        // lasts all the time left.
        bool quietEnds = echoed && until == Settle::Line;
        int timeout = static_cast<int>(quietEnds && left > options.settleMs ? options.settleMs : left);
        if (ReadSome(timeout) == 0 && quietEnds)
            return;
    }
}

int SandboxShell::ReadSome(int timeoutMs)
{
    pollfd p{master, POLLIN, 0};
    int ready = poll(&p, 1, timeoutMs);
    if (ready < 0 && errno == EINTR)
        return 0;
    if (ready == 0)
        return 0;
    // Linux reports a terminal whose other side has closed as a read error, not as end of file;
    // both fall through to the end of the function.
    char buffer[4096];
    ssize_t n = ready > 0 ? read(master, buffer, sizeof buffer) : -1;
    if (n > 0) {
        pending.append(buffer, static_cast<size_t>(n));
        return static_cast<int>(n);
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return 0;
    // The terminal's other side closed: the shell has ended.
    running = false;
    Reap();
    return -1;
}

void SandboxShell::Reap()
{
    // pid turns -1 once the child is dealt with, so repeated calls do nothing and no signal goes
    // to a number the system has reused.
    if (pid <= 0)
        return;
    int status = 0;
    // A shell that has closed its terminal ends at once; one that holds on is made to.
    for (int i = 0; i < 50; ++i) {
        // Zero means the child still runs. The hang-up goes out in the first round only, then up
        // to 50 waits of 10 ms give it about half a second before SIGKILL.
        if (waitpid(pid, &status, WNOHANG) != 0) {
            pid = -1;
            return;
        }
        if (i == 0) {
            kill(-pid, SIGHUP);
            kill(pid, SIGHUP);
        }
        usleep(10000);
    }
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    pid = -1;
}

void SandboxShell::Stop()
{
    // The order matters: closing the master hangs up the terminal, Reap waits for the shell to
    // end, and only then are its files copied and the directory removed.
    if (master >= 0) {
        close(master);
        master = -1;
    }
    running = false;
    Reap();
    if (root.empty())
        return;
    KeepFiles();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    root.clear();
    home.clear();
}

void SandboxShell::KeepFiles()
{
    if (options.keepFilesIn.empty() || home.empty())
        return;
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(options.keepFilesIn, error);
    // Only files directly in home are kept, not subdirectories. is_regular_file follows links,
    // hence the separate symlink test. A copy that fails is passed over and the loop goes on.
    for (const auto& entry : fs::directory_iterator(home, error)) {
        if (entry.is_regular_file(error) && !entry.is_symlink(error))
            fs::copy_file(entry.path(), fs::path(options.keepFilesIn) / entry.path().filename(),
                          fs::copy_options::overwrite_existing, error);
    }
}
