#pragma once

#include "platform/os/Clock.h"
#include "platform/window/DesktopBackend.h"
#include "platform/headless/ScriptedUserHandOff.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The desktop without a screen: the program runs on its own thread, and a script (a test body
// through ScriptedUser, or the user-script runner) acts whenever the program waits for input. On
// the virtual clock (installed for the desktop's lifetime) time passes only when the script lets
// it, jumping from one due timer to the next; on the real clock it passes as it does. Programs
// are not started, only recorded.
class HeadlessDesktop : public DesktopBackend {
public:
    enum class Time { Virtual, Real };

    explicit HeadlessDesktop(Time time = Time::Virtual);
    // Ends a program that still runs (every loop returns) and waits for its thread.
    ~HeadlessDesktop() override;
    HeadlessDesktop(const HeadlessDesktop&) = delete;
    HeadlessDesktop& operator=(const HeadlessDesktop&) = delete;

    // Runs `program` on the program's thread; returns when it first waits for input or has
    // ended. One program per desktop. Windows left when it returns are destroyed on its thread.
    void Start(std::function<void()> program);
    // Ends the program if it still runs and waits for it.
    void Finish();
    bool HasEnded() const { return handOff.HasEnded(); }

    ScriptedUserHandOff& HandOff() { return handOff; }
    // "would start PATH ARGS..." for every program start asked for.
    const std::vector<std::string>& StartedPrograms() const { return started; }
    // The virtual clock (Time::Virtual only; else null). A virtual clock the test installed
    // before is used rather than a new one.
    VirtualClock* Virtual();

    void WaitForInput(int64_t deadlineMs) override;
    bool StartsPrograms() const override { return false; }
    void ProgramStarted(const std::string& path, const std::vector<std::string>& arguments) override;

private:
    std::unique_ptr<VirtualClock> virtualClock;
    std::unique_ptr<ScopedClock> clockScope;
    ScriptedUserHandOff handOff;
    std::thread program;
    std::vector<std::string> started;
};
