/*
 * Starts the program on a headless desktop and then plays its user: while the program runs, it
 * takes the text of the open message box and presses OK. Any other state is reported and ends the
 * loop, which could otherwise go on forever.
 */
#include "tests/support/AnsweringDesktop.h"

#include "platform/headless/HeadlessDesktop.h"
#include "platform/headless/ScriptedUser.h"
#include "platform/window/Desktop.h"

std::vector<std::string> RunAnsweringMessages(const std::function<void()>& program,
                                              const std::function<void(const std::string&)>& problem)
{
    std::vector<std::string> texts;
    HeadlessDesktop desktop;
    desktop.Start([&] {
        TheDesktop().SetApplicationName("Corvane Setup Wizard");
        program();
    });
    ScriptedUser user(desktop);
    while (!user.ProgramEnded()) {
        if (user.OpenMessageBox() == nullptr) {
            problem("the program waits for input without a message box");
            break;
        }
        // Read before the answer, which closes the box.
        texts.push_back(user.MessageText());
        if (!user.Answer("OK")) {
            problem("the message box has no OK: " + texts.back());
            break;
        }
    }
    return texts;
}
