#include "cli/Interrupt.h"

#include <atomic>
#include <csignal>

namespace {
std::atomic<bool> raised {false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnSignal(int)
{
    Interrupt::Raise();
}
}

void Interrupt::Install()
{
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // A read or sleep under way is not cut short; the jobs look at the flag at their next tick.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool Interrupt::Raised()
{
    return raised;
}

void Interrupt::Raise()
{
    raised = true;
}
