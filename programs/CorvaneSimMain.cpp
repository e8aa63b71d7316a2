// corvane-sim: the simulated router on a pseudo-terminal, in real time.

#include "platform/os/Clock.h"
#include "platform/os/LastError.h"
#include "programs/SimCommandLine.h"
#include "sim/SimPtyHost.h"
#include "sim/SimRouter.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int)
{
    stopRequested = 1;
}

int Fail(const char* what)
{
    std::fprintf(stderr, "corvane-sim: %s: %s\n", what, SystemErrorText(GetLastError()).c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    SimCommandLine commandLine;
    std::string error;
    if (!commandLine.Parse(argc, argv, error)) {
        std::fprintf(stderr, "corvane-sim: %s\n", error.c_str());
        return 2;
    }
    if (commandLine.help) {
        std::fputs(SimCommandLine::Usage().c_str(), stdout);
        return 0;
    }

    const int64_t startMs = TheClock().NowMs();
    SimRouter router(commandLine.router, startMs);
    for (const auto& [index, value] : commandLine.registerValues)
        router.SetRegister(index, value, startMs);
    if (!commandLine.logPath.empty() && !router.Log().WriteTo(commandLine.logPath, startMs))
        return Fail(("cannot write the log " + commandLine.logPath).c_str());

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
    std::printf("%s\n", host.PortPath().c_str());
    std::fflush(stdout);

    const int64_t endMs = commandLine.exitAfterMs < 0 ? -1 : startMs + commandLine.exitAfterMs;
    if (!host.Run(endMs, &stopRequested))
        return Fail("the pseudo-terminal failed");
    return 0;
}
