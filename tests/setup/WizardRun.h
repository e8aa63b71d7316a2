#pragma once

#include "app/PageFactory.h"
#include "app/WizardFrame.h"
#include "link/LinkOptions.h"
#include "platform/window/DesktopObserver.h"
#include "platform/window/Desktop.h"
#include "platform/window/Dialog.h"
#include "platform/headless/HeadlessDesktop.h"
#include "platform/headless/ScriptedUser.h"
#include "sim/SimRouterProvider.h"
#include "setup/SearchPage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Counts the dialogs made from each template, so a test can tell whether a popup appeared.
class TemplateRecorder : public DesktopObserver {
public:
    void WindowCreated(Window& window) override
    {
        if (window.IsDialog())
            created.push_back(static_cast<Dialog&>(window).TemplateId());
    }
    void MessageBoxOpened(Dialog&, const std::string&, const std::string& text) override { messages.push_back(text); }

    int CountOf(int templateId) const
    {
        int count = 0;
        for (int id : created)
            count += id == templateId;
        return count;
    }

    std::vector<int> created;
    std::vector<std::string> messages;
};

// The whole wizard on the headless desktop and the virtual clock, with a simulated router on
// the one serial port it may use.
class WizardRun : public ::testing::Test {
protected:
    static constexpr int64_t kLongWaitMs = 600000;

    void SetUp() override
    {
        // The user's own files (the registration profile) in a folder of this process: ctest
        // runs the cases side by side, and a test never touches the real ~/.config.
        configHome = ::testing::TempDir() + "wizard-config-" + std::to_string(getpid());
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    }
    void TearDown() override
    {
        TheDesktop().RemoveObserver(&recorder);
        std::filesystem::remove_all(configHome);
        unsetenv("XDG_CONFIG_HOME");
    }

    // What the program hands the frame: the search tries the one port "sim".
    WizardStart StartValues() const
    {
        const LinkOptions link{{{"sim"}, false}, std::nullopt, settings};
        return {PageFactory([link](WizardPage* owner) { return std::make_unique<SearchPage>(owner, link); }),
                settings, {}};
    }

    SimRouter& AddRouter(const SimRouterOptions& options = {}) { return provider.Add("sim", options); }

    void StartWizard()
    {
        desktop.Start([this] {
            TheDesktop().AddObserver(&recorder);
            WizardFrame frame(nullptr, StartValues());
            theFrame = &frame;
            frameResult = frame.DoModal();
            theFrame = nullptr;
        });
        user = std::make_unique<ScriptedUser>(desktop);
        // The welcome page enables Start on its first tick.
        ASSERT_TRUE(user->Wait(10));
    }

    // Start on the welcome page, then the whole search.
    void SearchToDone()
    {
        ASSERT_TRUE(user->Click("Start"));
        ASSERT_EQ(PageTitle(), "Corvane Search");
        ASSERT_TRUE(user->WaitUntilEnabled("Next >", kLongWaitMs)) << "active: " << user->ActiveCaption();
    }

    // Start, then the search with the user giving up waiting for the ISDN line (the read of the
    // configuration follows), up to the options page.
    void SearchWithoutTheLine()
    {
        ASSERT_TRUE(user->Click("Start"));
        ASSERT_TRUE(user->WaitForWindow("Waiting for ISDN Line", kLongWaitMs));
        ASSERT_TRUE(user->Answer("Cancel"));
        ASSERT_TRUE(user->WaitUntilEnabled("Next >", kLongWaitMs));
        OpenOptions();
    }

    // From the end of the search to the options page with its state loaded.
    void OpenOptions()
    {
        ASSERT_TRUE(user->Click("Next >"));
        ASSERT_EQ(PageTitle(), "Please select one of the following options.");
        ASSERT_TRUE(user->Wait(10));
    }

    std::string PageTitle() const
    {
        Dialog* page = user->VisiblePage();
        return page ? page->GetDlgItemText(1037) : std::string();
    }

    int64_t Now() const { return TheClock().NowMs(); }

    int CountCommands(SimRouter& router, const std::string& line)
    {
        int count = 0;
        for (const std::string& command : router.Log().Commands())
            count += command == line;
        return count;
    }

    SimRouterProvider provider;
    ScopedSerialDevices devices {provider};
    HeadlessDesktop desktop;
    TemplateRecorder recorder;
    std::unique_ptr<ScriptedUser> user;
    int frameResult = -100;
    std::string configHome;
    Settings settings; // what the pages and the link read; none unless a test sets them
};
