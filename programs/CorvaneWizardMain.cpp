#include "programs/CommandLine.h"
#include "programs/DemoRouter.h"
#include "app/PageFactory.h"
#include "app/SetupApp.h"
#include "link/PortDirectory.h"
#include "platform/window/Desktop.h"
#include "platform/headless/HeadlessDesktop.h"
#include "platform/os/LastError.h"
#include "platform/os/ProgramPaths.h"
#include "platform/headless/ScriptedUser.h"
#include "platform/headless/ScriptedUserHandOff.h"
#include "platform/headless/Transcript.h"
#include "platform/headless/UserScript.h"
#include "platform/headless/UserScriptRunner.h"

#ifdef CORVANE_HAVE_GUI
#include "gui/GuiBackend.h"
#include "setup/SearchPage.h"
#endif

#include <cstdio>
#include <cstdlib>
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
    guiOptions.handOff = script ? &handOff : nullptr;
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
    return status;
#else
    fputs("corvane-wizard: this build has no window (it was built without the Qt desktop).\n"
          "Run it headless with a user script: corvane-wizard --headless --script FILE\n",
          stderr);
    return kExitUsage;
#endif
}

}

int main(int argc, char** argv)
{
    CommandLine options;
    std::string error;
    if (!options.Parse(argc, argv, std::getenv("CORVANE_PORTS"), error))
        return UsageError(error);
    if (options.help) {
        fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (options.version) {
        printf("corvane-wizard %s\n", CORVANE_VERSION);
        return 0;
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

    DemoRouter demo;
    if (options.demo) {
        const std::string directory = ProgramPaths::ProgramDirectory();
        // The simulator's defaults match these settings (test number, registration service).
        // Beside the program in a build folder, in the data directory once installed.
        for (const std::string& place : {directory, std::string(CORVANE_DATA_DIR)}) {
            const std::string demoSettings = place + "/demo-settings.ini";
            if (access(demoSettings.c_str(), R_OK) == 0) {
                setenv("CORVANE_SETTINGS", demoSettings.c_str(), 1);
                break;
            }
        }
        if (!demo.Start(directory + "/corvane-sim", kSimulatorStartMs, error)) {
            fprintf(stderr, "corvane-wizard: --demo: %s\n", error.c_str());
            return kExitUsage;
        }
        transcript.Note("demo router on " + demo.Port());
        PortDirectory::Configure({demo.Port()}, false);
    } else {
        PortDirectory::Configure(options.ports, options.systemPorts);
    }

    TheDesktop().AddObserver(&transcript);
    int status = options.headless
                     ? RunHeadless(transcript, script)
                     : RunWindow(argc, argv, options, transcript,
                                 options.scriptPath.empty() ? nullptr : &script);
    TheDesktop().RemoveObserver(&transcript);
    return status;
}
