/*
 * Runs a program on a headless desktop and plays its user, noting the text of each message box
 * before answering it, until the program ends.
 */
#include "AnsweringDesktop.h"

#include <gtest/gtest.h>

#include "app/WizardFrame.h"
#include "platform/HeadlessDesktop.h"
#include "platform/ScriptedUser.h"

std::vector<std::string> RunAnsweringMessages(const std::function<void()>& program)
{
    std::vector<std::string> texts;
    HeadlessDesktop desktop;
    desktop.Start([&] {
        WizardFrame frame(nullptr);
        theFrame = &frame;
        program();
        theFrame = nullptr;
    });
    ScriptedUser user(desktop);
    while (!user.ProgramEnded()) {
        // With no box to answer the loop could not go on: the test is marked as failed and the
        // texts so far are returned.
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
