#include "app/PageFactory.h"
#include "app/SetupApp.h"
#include "app/WizardFrame.h"
#include "link/LinkOptions.h"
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
#include "platform/serial/DialogueLogFile.h"
#include "platform/window/Desktop.h"
#include "programs/CommandLine.h"
#include "programs/DemoRouter.h"
#include "link/PortListing.h"
#include "programs/ProgramOptions.h"
#include "resources/ProductFacts.h"
#include "resources/ResourceIds.h"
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
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kExitExpectationFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kSimulatorStartMs = 10000;
#ifdef CORVANE_HAVE_GUI
// What to tell a user who started the program without a display.
constexpr char kNoDisplayMessage[] =
    "corvane-wizard: no display to show the wizard on.\n"
    "Run it on a desktop (or set DISPLAY), or run it without a window: --headless --script FILE.\n";
#endif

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

// What the layers below are told of this program.
ProgramFacts WizardFacts()
{
    ProgramFacts facts;
    facts.caption = WizardFrame::kCaption;
    facts.desktopEntry = ProductFacts::kDesktopEntry;
    facts.pageTitleId = ControlId::kTitle;
    facts.folderName = ProductFacts::kFolderName;
    facts.dataDirectory = CORVANE_DATA_DIR;
    facts.settingsDirectory = CORVANE_SYSCONF_DIR;
    return facts;
}

void RunWizard(const WizardStart& start)
{
    SetupApp app(start);
    app.InitInstance();
}

int RunHeadless(const WizardStart& start, Transcript& transcript, const UserScript& script)
{
    HeadlessDesktop desktop(HeadlessDesktop::Time::Real);
    desktop.Start([&start] { RunWizard(start); });
    ScriptedUser user(desktop);
    int status = RunScript(user, transcript, script);
    desktop.Finish();
    return status;
}

int RunWindow(int& argc, char** argv, const CommandLine& options, const ProgramFacts& facts,
              const WizardStart& start, Transcript& transcript, const UserScript* script)
{
#ifdef CORVANE_HAVE_GUI
    if (!GuiDisplayAvailable()) {
        fputs(kNoDisplayMessage, stderr);
        return kExitUsage;
    }
    ScriptedUserHandOff handOff;
    GuiOptions guiOptions;
    guiOptions.program = facts;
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
        fputs(kNoDisplayMessage, stderr);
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
    RunWizard(start);
    if (script) {
        handOff.ProgramEnded();
        player.join();
    }
    TheDesktop().Reset();
    TheDesktop().SetBackend(nullptr);
    return shotFailed && status == 0 ? kExitExpectationFailed : status;
#else
    (void)facts;
    (void)start;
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
    // A real file is made and removed again, so that a full or read-only disk is noticed as well
    // as missing permission. The probe's name is used up: a file already called that is emptied
    // and deleted.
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
    const ProgramFacts facts = WizardFacts();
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
        fputs(PortListing::Text({options.ports, options.systemPorts, ""}).c_str(), stdout);
        return 0;
    }

    // The frame changes the working directory: a relative settings file is taken against the
    // directory the program was started in, as the paths of the options are.
    std::string settingsFile;
    if (const char* chosen = std::getenv("CORVANE_SETTINGS"); chosen && *chosen)
        settingsFile = ProgramOptions::Absolute(chosen, options.startDirectory);
    // The simulator's defaults match the demo's settings (test number, registration service).
    if (options.demo) {
        if (std::string demoSettings = ProgramPaths::FindDataFile("demo-settings.ini", facts); !demoSettings.empty())
            settingsFile = demoSettings;
    }
    const Settings settings = Settings::ForProgram(facts, settingsFile);
    // A settings file that cannot be read, or a line of it that reading would pass over, would
    // otherwise change the run without a word.
    if (std::string problem; !settings.Check(problem) || !QuickReplies::Check(settings, problem))
        return UsageError(problem);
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

    Transcript transcript(facts.pageTitleId);
    if (!options.transcriptPath.empty() && !transcript.Open(options.transcriptPath))
        return UsageError("cannot write the transcript " + options.transcriptPath + ": " +
                          SystemErrorText(GetLastError()));

    // Every port the run opens, the demo router's included, goes through the dialogue log.
    DialogueLogFile log;
    if (!options.logPath.empty() && !log.Start(options.logPath, false))
        return UsageError("cannot write the log " + options.logPath + ": " + SystemErrorText(GetLastError()));

    LinkOptions link;
    link.quickReplies = options.QuickReplies();
    link.settings = settings;
    DemoRouter demo;
    if (options.demo) {
        if (!demo.Start(ProgramPaths::ProgramDirectory() + "/corvane-sim", kSimulatorStartMs, error)) {
            fprintf(stderr, "corvane-wizard: --demo: %s\n", error.c_str());
            return kExitUsage;
        }
        transcript.Note("demo router on " + demo.Port());
        link.ports = {{demo.Port()}, false, ""};
    } else {
        link.ports = {options.ports, options.systemPorts, ""};
    }

    WizardStart start;
    start.pages = PageFactory([link](WizardPage* owner) { return std::make_unique<SearchPage>(owner, link); });
    start.settings = settings;
    start.clipDirectories = ProgramPaths::DataDirectories(facts);

    TheDesktop().AddObserver(&transcript);
    int status = options.headless
                     ? RunHeadless(start, transcript, script)
                     : RunWindow(argc, argv, options, facts, start, transcript,
                                 options.scriptPath.empty() ? nullptr : &script);
    TheDesktop().RemoveObserver(&transcript);
    return status;
}
