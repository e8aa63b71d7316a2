#include "app/PageFactory.h"
#include "app/SetupApp.h"
#include "link/PortDirectory.h"
#include "link/QuickReplies.h"
#include "platform/files/Settings.h"
#include "platform/headless/HeadlessDesktop.h"
#include "platform/headless/ScriptedUser.h"
#include "platform/headless/ScriptedUserHandOff.h"
#include "platform/headless/Transcript.h"
#include "platform/headless/UserScript.h"
#include "platform/headless/UserScriptRunner.h"
#include "platform/os/LastError.h"
#include "platform/os/ProgramPaths.h"
#include "platform/window/Desktop.h"
#include "programs/CommandLine.h"
#include "programs/DemoRouter.h"
#include "programs/PortListing.h"
#include "programs/ProgramOptions.h"
#include "resources/DialogTemplates.h"
#include "setup/SearchPage.h"

#ifdef CORVANE_HAVE_GUI
#include "gui/GuiBackend.h"
#endif

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kExitExpectationFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kSimulatorStartMs = 10000;

int UsageError(const std::string& message)
{
    fprintf(stderr, "corvane-wizard: %s\nTry 'corvane-wizard --help' for more information.\n",
            message.c_str());
    return kExitUsage;
}

// Plays the script against the program and reports a failure on standard error.
int RunScript(ScriptedUser& user, Transcript& transcript, const UserScript& script)
{
    UserScriptRunner runner(user, transcript);
    if (runner.Run(script))
        return 0;
    fprintf(stderr, "corvane-wizard: %s\n", runner.Failure().c_str());
    return kExitExpectationFailed;
}

void RunWizard()
{
    PageFactory::SetFirstPage([](WizardPage* owner) { return new SearchPage(owner); });
    SetupApp app;
    app.InitInstance();
}

int RunHeadless(Transcript& transcript, const UserScript& script)
{
    HeadlessDesktop desktop(HeadlessDesktop::Time::Real);
    desktop.Start(RunWizard);
    ScriptedUser user(desktop);
    int status = RunScript(user, transcript, script);
    desktop.Finish();
    return status;
}

int RunWindow(int& argc, char** argv, const CommandLine& options, Transcript& transcript,
              const UserScript* script)
{
#ifdef CORVANE_HAVE_GUI
    if (!GuiDisplayAvailable()) {
        fputs(GuiNoDisplayMessage(), stderr);
        return kExitUsage;
    }
    ScriptedUserHandOff handOff;
    GuiOptions guiOptions;
    guiOptions.screenshotsDir = options.screenshotsDir;
    // A shot that is not written fails the run: the user asked for it.
    std::atomic<bool> shotFailed = false;
    guiOptions.screenshotFailed = [&](const std::string& message) {
        transcript.Note(message);
        fprintf(stderr, "corvane-wizard: %s\n", message.c_str());
        shotFailed = true;
    };
    guiOptions.handOff = script ? &handOff : nullptr;
    guiOptions.mnemonics = Mnemonics();
    std::unique_ptr<DesktopBackend> gui = CreateGuiBackend(argc, argv, guiOptions);
    if (!gui) {
        fputs(GuiNoDisplayMessage(), stderr);
        return kExitUsage;
    }
    TheDesktop().SetBackend(gui.get());
    int status = 0;
    std::thread player;
    if (script) {
        player = std::thread([&] {
            ScriptedUser user(handOff);
            handOff.WaitForTurn();
            status = RunScript(user, transcript, *script);
            if (!handOff.HasEnded())
                handOff.Quit();
        });
    }
    RunWizard();
    if (script) {
        handOff.ProgramEnded();
        player.join();
    }
    TheDesktop().Reset();
    TheDesktop().SetBackend(nullptr);
    return shotFailed && status == 0 ? kExitExpectationFailed : status;
#else
    fputs("corvane-wizard: this build has no window (it was built without the Qt desktop).\n"
          "Run it headless with a user script: corvane-wizard --headless --script FILE\n",
          stderr);
    return kExitUsage;
#endif
}

// The screenshots folder, made if need be; "" when it is there and takes files, else why not.
std::string PrepareScreenshots(const std::string& directory)
{
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error)
        return error.message();
    const std::string probe = directory + "/.corvane-write-test";
    FILE* file = fopen(probe.c_str(), "w");
    if (!file)
        return SystemErrorText(errno);
    fclose(file);
    unlink(probe.c_str());
    return "";
}

}

int main(int argc, char** argv)
{
    CommandLine options;
    std::string error;
    if (!options.Parse(argc, argv, std::getenv("CORVANE_PORTS"), error))
        return UsageError(error);
    if (options.help) {
        fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        printf("corvane-wizard %s\n", CORVANE_VERSION);
        return 0;
    }
    if (options.listPorts) {
        PortDirectory::Configure(options.ports, options.systemPorts);
        fputs(PortListing::Text().c_str(), stdout);
        return 0;
    }

    // The frame changes the working directory: a relative settings file is taken against the
    // directory the program was started in, as the paths of the options are.
    if (const char* settings = std::getenv("CORVANE_SETTINGS"); settings && *settings)
        setenv("CORVANE_SETTINGS", ProgramOptions::Absolute(settings, options.startDirectory).c_str(), 1);
    if (!options.screenshotsDir.empty()) {
        if (std::string why = PrepareScreenshots(options.screenshotsDir); !why.empty())
            return UsageError("cannot write screenshots into " + options.screenshotsDir + ": " + why);
    }

    UserScript script;
    if (!options.scriptPath.empty() && !script.Load(options.scriptPath)) {
        if (script.ErrorLine() == 0)
            fprintf(stderr, "corvane-wizard: %s\n", script.Error().c_str());
        else
            fprintf(stderr, "corvane-wizard: %s:%d: %s\n", options.scriptPath.c_str(),
                    script.ErrorLine(), script.Error().c_str());
        return kExitUsage;
    }

    Transcript transcript;
    if (!options.transcriptPath.empty() && !transcript.Open(options.transcriptPath))
        return UsageError("cannot write the transcript " + options.transcriptPath + ": " +
                          SystemErrorText(GetLastError()));

    if (std::optional<bool> quick = options.QuickReplies())
        QuickReplies::Override(*quick);

    DemoRouter demo;
    if (options.demo) {
        const std::string directory = ProgramPaths::ProgramDirectory();
        // The simulator's defaults match these settings (test number, registration service).
        if (std::string demoSettings = ProgramPaths::FindDataFile("demo-settings.ini"); !demoSettings.empty())
            setenv("CORVANE_SETTINGS", demoSettings.c_str(), 1);
        if (!demo.Start(directory + "/corvane-sim", kSimulatorStartMs, error)) {
            fprintf(stderr, "corvane-wizard: --demo: %s\n", error.c_str());
            return kExitUsage;
        }
        transcript.Note("demo router on " + demo.Port());
        PortDirectory::Configure({demo.Port()}, false);
    } else {
        PortDirectory::Configure(options.ports, options.systemPorts);
    }

    // A settings file that is there but cannot be read would be passed over without a word.
    if (std::string problem; !Settings::Check(problem))
        return UsageError(problem);

    TheDesktop().AddObserver(&transcript);
    int status = options.headless
                     ? RunHeadless(transcript, script)
                     : RunWindow(argc, argv, options, transcript,
                                 options.scriptPath.empty() ? nullptr : &script);
    TheDesktop().RemoveObserver(&transcript);
    return status;
}
