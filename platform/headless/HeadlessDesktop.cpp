#include "platform/headless/HeadlessDesktop.h"

#include "platform/window/Desktop.h"

HeadlessDesktop::HeadlessDesktop(Time time)
{
    // A test that installed a virtual clock of its own keeps it.
    if (time == Time::Virtual && !TheClock().IsVirtual()) {
        virtualClock = std::make_unique<VirtualClock>();
        clockScope = std::make_unique<ScopedClock>(*virtualClock);
    }
    TheDesktop().Reset();
    TheDesktop().SetBackend(this);
}

HeadlessDesktop::~HeadlessDesktop()
{
    Finish();
    if (TheDesktop().Backend() == this)
        TheDesktop().SetBackend(nullptr);
}

VirtualClock* HeadlessDesktop::Virtual()
{
    return TheClock().IsVirtual() ? static_cast<VirtualClock*>(&TheClock()) : nullptr;
}

void HeadlessDesktop::Start(std::function<void()> run)
{
    if (program.joinable())
        return;
    program = std::thread([this, run = std::move(run)] {
        run();
        // What the program left behind goes now, with no loop of it still waiting.
        TheDesktop().Loop().Quit();
        TheDesktop().Reset();
        handOff.ProgramEnded();
    });
    handOff.WaitForTurn();
}

void HeadlessDesktop::Finish()
{
    if (!program.joinable())
        return;
    handOff.Quit();
    program.join();
}

void HeadlessDesktop::WaitForInput(int64_t deadlineMs)
{
    int64_t until = handOff.ProgramIdle(deadlineMs);
    Desktop& desktop = TheDesktop();
    if (desktop.Loop().HasInput() || desktop.Loop().IsQuitting() || until == WindowTimers::kNoDeadline)
        return;
    // Only the script gives input here, and it waits for its turn: sleeping (or jumping the
    // virtual clock) to the next due time loses nothing.
    TheClock().SleepMs(until - TheClock().NowMs());
}

void HeadlessDesktop::ProgramStarted(const std::string& path, const std::vector<std::string>& arguments)
{
    std::string line = "would start " + path;
    for (const std::string& argument : arguments)
        line += " " + argument;
    started.push_back(line);
}
