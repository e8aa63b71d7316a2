// corvane-sim: the simulated router on a pseudo-terminal, in real time.

#include "platform/os/Clock.h"
#include "platform/os/LastError.h"
#include "programs/SimCommandLine.h"
#include "sim/SimPtyHost.h"
#include "sim/SimRegisterBank.h"
#include "sim/SimRouter.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// Written by the handler and read in host.Run, which main gives its address. A volatile
// sig_atomic_t is what a signal handler may store to without the main code seeing half a value.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int)
{
    stopRequested = 1;
}

// The reason comes from GetLastError(), so call this straight after the failure, before another
// call can change the error. The status is returned so that main can end with "return Fail(...)".
int Fail(const char* what, int status = 1)
{
    std::fprintf(stderr, "corvane-sim: %s: %s\n", what, SystemErrorText(GetLastError()).c_str());
    return status;
}

// The program that started us holds the other end of our standard input: when it ends, however
// it ends, the input reaches its end, and we stop as on SIGTERM.
void WatchInputEnd()
{
    // Detached because the read can block for as long as the input stays open, so nobody could
    // join it. It uses only its own buffer, nothing of main's.
    std::thread([] {
        char buffer[256];
        for (;;) {
            ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
            // What arrives is thrown away, only the end counts. A read cut short by a signal is
            // tried again; any other failure counts as the end.
            if (got == 0 || (got < 0 && errno != EINTR))
                break;
        }
        // This goes through RequestStop like an outside signal, so the handler must be installed
        // before the thread starts. With the default action the process would end on the spot,
        // without the last steps of main.
        kill(getpid(), SIGTERM);
    }).detach();
}

// Why a file could not be written at `path` later (made or replaced), "" when it could.
std::string CannotWriteFile(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return SystemErrorText(EISDIR);
        // This only asks for permission. The file is not opened, so what it holds stays as it is.
        return access(path.c_str(), W_OK) == 0 ? "" : SystemErrorText(errno);
    }
    // Only a missing file leads on to the check of its folder. Another error, such as no access to
    // a folder on the way, is already the answer.
    if (errno != ENOENT)
        return SystemErrorText(errno);
    size_t slash = path.rfind('/');
    // "image.bin" gives ".", "/image.bin" gives "/" and "out/image.bin" gives "out".
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (stat(folder.c_str(), &info) != 0)
        return SystemErrorText(errno);
    if (!S_ISDIR(info.st_mode))
        return SystemErrorText(ENOTDIR);
    // Making an entry in a folder takes both write and search permission.
    return access(folder.c_str(), W_OK | X_OK) == 0 ? "" : SystemErrorText(errno);
}

// Why files could not be put into the folder `path` (made if need be), "" when they could.
std::string CannotWriteInto(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error)
        return error.message();
    if (!std::filesystem::is_directory(path, error))
        return SystemErrorText(ENOTDIR);
    return access(path.c_str(), W_OK | X_OK) == 0 ? "" : SystemErrorText(errno);
}

// Where the run will write files: each must be usable now, not found wanting in the middle.
bool CheckOutputPaths(const SimCommandLine& commandLine)
{
    const std::pair<const char*, std::string> files[] = {
        {"--image-file", commandLine.router.xmodem.imagePath},
        {"--registers-at-exit", commandLine.registersPath},
    };
    for (const auto& [option, path] : files) {
        if (path.empty())
            continue;
        if (std::string why = CannotWriteFile(path); !why.empty()) {
            std::fprintf(stderr, "corvane-sim: %s %s: cannot be written: %s\n", option, path.c_str(), why.c_str());
            return false;
        }
    }
    const std::string& keep = commandLine.router.registration.keepFilesIn;
    if (!keep.empty()) {
        if (std::string why = CannotWriteInto(keep); !why.empty()) {
            std::fprintf(stderr, "corvane-sim: --keep-files %s: files cannot be put there: %s\n", keep.c_str(),
                         why.c_str());
            return false;
        }
    }
    return true;
}

// Every register as the router holds it at nowMs, in the order of its table, one NAME=VALUE line
// each; false with the last error set.
bool WriteRegisters(SimRouter& router, const std::string& path, int64_t nowMs)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        SetLastError(errno);
        return false;
    }
    bool written = true;
    for (int index = 0; index < SimRegisterBank::kCount && written; ++index)
        written = std::fprintf(file, "%s=%s\n", SimRegisterBank::NameOf(index).c_str(),
                               router.Register(index, nowMs).c_str()) >= 0;
    written = std::fclose(file) == 0 && written;
    if (!written)
        SetLastError(errno ? errno : EIO);
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    SimCommandLine commandLine;
    std::string error;
    if (!commandLine.Parse(argc, argv, error)) {
        std::fprintf(stderr, "corvane-sim: %s\nTry 'corvane-sim --help' for more information.\n", error.c_str());
        return 2;
    }
    if (commandLine.help) {
        std::fputs(SimCommandLine::Usage().c_str(), stdout);
        return 0;
    }

    if (!CheckOutputPaths(commandLine))
        return 2;
    if (!commandLine.router.noise.terms.empty()) {
        if (commandLine.noiseSeed) {
            commandLine.router.noise.seed = *commandLine.noiseSeed;
        } else {
            // Said at the start, so that a run whose noise showed a fault can be repeated.
            std::random_device device;
            commandLine.router.noise.seed = uint64_t(device()) << 32 | device();
            std::fprintf(stderr, "noise seed %llu\n", (unsigned long long)commandLine.router.noise.seed);
        }
    }
    const int64_t startMs = TheClock().NowMs();
    SimRouter router(commandLine.router, startMs);
    for (const auto& [index, value] : commandLine.registerValues)
        router.SetRegister(index, value, startMs);
    if (!commandLine.logPath.empty() && !router.Log().WriteTo(commandLine.logPath, startMs))
        return Fail(("cannot write the log " + commandLine.logPath).c_str(), 2);

    SimPtyHost host(router);
    if (!host.Open())
        return Fail("cannot make a pseudo-terminal");
    if (!commandLine.linkPath.empty() && !host.MakeLink(commandLine.linkPath)) {
        if (GetLastError() == EEXIST) {
            std::fprintf(stderr, "corvane-sim: --link %s: something other than a pseudo-terminal link is there; "
                                 "not replaced\n", commandLine.linkPath.c_str());
            return 2;
        }
        return Fail(("cannot make the link " + commandLine.linkPath).c_str());
    }

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGHUP, RequestStop);
    std::signal(SIGPIPE, SIG_IGN);
    if (commandLine.endWithInput)
        WatchInputEnd();
    std::printf("%s\n", host.PortPath().c_str());
    std::fflush(stdout);

    const int64_t endMs = commandLine.exitAfterMs < 0 ? -1 : startMs + commandLine.exitAfterMs;
    const bool ran = host.Run(endMs, &stopRequested);
    const int runError = GetLastError();
    if (!commandLine.registersPath.empty() && !WriteRegisters(router, commandLine.registersPath, TheClock().NowMs()))
        return Fail(("cannot write the registers to " + commandLine.registersPath).c_str());
    if (!ran) {
        SetLastError(runError);
        return Fail("the pseudo-terminal failed");
    }
    if (int error = router.Log().WriteError()) {
        SetLastError(error);
        return Fail(("cannot write the log " + commandLine.logPath).c_str());
    }
    return 0;
}
