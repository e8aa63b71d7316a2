#pragma once

#include "platform/headless/ScriptedUser.h"
#include "platform/headless/UserScript.h"

#include <string>

class Transcript;

// Plays a user script as a person at the keyboard would: each line acts on the active window
// (an open message box or modal popup, else the visible page) once the program waits for input.
// An action whose target is not there, an expectation that does not hold and a wait that times
// out stop the run; the transcript then says which line and what was seen instead.
class UserScriptRunner {
public:
    UserScriptRunner(ScriptedUser& user, Transcript& transcript) : user(user), transcript(transcript) {}

    // Runs every step, then checks that the program has ended. Returns 1 when all held, 0 when
    // a step failed (Failure says which and why).
    int Run(const UserScript& script);

    const std::string& Failure() const { return failure; }

private:
    // Runs one step; "" when it held, else what was seen instead.
    std::string RunStep(const ScriptStep& step);
    std::string RunAbout();
    // The visible page's title, looked for behind any box or popup; false when no page shows.
    bool PageTitle(std::string& title) const;
    // What the user sees now, for failure reports.
    std::string Seen() const;
    // Why a wait gave up at once: a message box it does not wait for, and what it says.
    std::string Boxed() const;
    std::string Missing(const ScriptControl& control) const;
    bool HasItem(const ScriptedUser::ControlName& list, const std::string& item) const;

    ScriptedUser& user;        // not owned
    Transcript& transcript;    // not owned
    std::string failure;
};
