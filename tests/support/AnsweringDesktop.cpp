#include "tests/support/AnsweringDesktop.h"

#include <gtest/gtest.h>

#include "platform/headless/HeadlessDesktop.h"
#include "platform/headless/ScriptedUser.h"
#include "platform/window/Desktop.h"

std::vector<std::string> RunAnsweringMessages(const std::function<void()>& program)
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
            ADD_FAILURE() << "the program waits for input without a message box";
            break;
        }
        texts.push_back(user.MessageText());
        if (!user.Answer("OK"))
            break;
    }
    return texts;
}
