#include "cli/CliOptions.h"
#include "cli/CliProgram.h"
#include "cli/ErrorStream.h"
#include "model/RegisterTable.h"
#include "platform/files/Settings.h"
#include "platform/os/Clock.h"
#include "platform/window/Desktop.h"
#include "platform/window/DesktopObserver.h"
#include "sim/SimRouterProvider.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Everything the desktop would have shown: a command must show nothing there, since a bench
// runs one port a thread and the desktop belongs to one.
class DesktopWatch : public DesktopObserver {
public:
    DesktopWatch() { TheDesktop().AddObserver(this); }
    ~DesktopWatch() override { TheDesktop().RemoveObserver(this); }
    void WindowCreated(Window&) override { seen.push_back("a window"); }
    void ModalBegin(Dialog&) override { seen.push_back("a modal loop"); }
    void MessageBoxOpened(Dialog&, const std::string&, const std::string& text) override
    {
        seen.push_back("a message box: " + text);
    }
    std::vector<std::string> seen;
};

int RowOf(std::string_view name)
{
    for (unsigned index = 0; index < kRegisterCount; ++index)
        if (name == RegisterTable[index].name)
            return int(index);
    return -1;
}

// The jobs that tell failures below the pages (the search, the register cache's refusals, the
// transfer), each told on standard error and none on the desktop. (A bench's threads share this
// process's virtual clock and simulated routers, so the bench is shown end to end instead.)
TEST(CommandsWithoutDesktopTest, FailuresAreToldOnStandardErrorOnly)
{
    TempDirectory folder;
    const std::string image = folder.Path() + "/image.bin";
    std::ofstream(image) << std::string(3000, 'x');
    const std::string file = folder.Path() + "/saved.cfg";
    const struct {
        const char* name;
        CliOptions::Command command;
        std::vector<std::string> arguments;
        std::vector<std::string> ports;
        int expected;
        const char* told;
    } cases[] = {
        {"no router", CliOptions::Command::Show, {}, {"gone"}, 3, "gone: "},
        {"cancelled transfer", CliOptions::Command::Flash, {image}, {"cancels"}, 1, "Canceled by receiver."},
        {"refused write", CliOptions::Command::Restore, {file}, {"refuses"}, 1, "step: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualClock clock;
        ScopedClock useClock(clock);
        SimRouterProvider routers;
        ScopedSerialDevices useRouters(routers);
        routers.Add("router").Options().lineUpAfterMs = 0;
        SimRouterOptions cancels;
        cancels.xmodem.cancelAfterBlock = 1;
        routers.Add("cancels", cancels);
        SimRouterOptions refuses;
        refuses.refuseWrite = {RowOf("S51")};
        routers.Add("refuses", refuses);
        if (c.command == CliOptions::Command::Restore) {
            CliOptions save;
            save.command = CliOptions::Command::Save;
            save.arguments = {file};
            save.ports = {"router"};
            save.systemPorts = false;
            MemoryFile saveOut;
            ErrorStream saveErr(saveOut.File(), false);
            ASSERT_EQ(CliProgram::Run(save, Settings(), saveErr, saveOut.File()), 0) << saveOut.Text();
        }
        CliOptions options;
        options.command = c.command;
        options.arguments = c.arguments;
        options.ports = c.ports;
        options.portOptions = int(c.ports.size());
        options.systemPorts = false;
        MemoryFile err;
        MemoryFile out;
        ErrorStream stream(err.File(), false);
        DesktopWatch watch;
        EXPECT_EQ(CliProgram::Run(options, Settings(), stream, out.File()), c.expected);
        EXPECT_EQ(watch.seen, std::vector<std::string>{});
        EXPECT_NE(err.Text().find(c.told), std::string::npos) << err.Text();
    }
}

}
