// What the device tells and keeps when the line garbles a byte: nothing wrong may count as done.
#include "model/ConfigurationFile.h"
#include "model/RouterDevice.h"
#include "link/RouterMessages.h"

#include "link/LinkOptions.h"
#include "link/RouterLink.h"
#include "platform/os/LastError.h"
#include "platform/os/Clock.h"
#include "sim/SimRouterProvider.h"
#include "tests/support/AnsweringDesktop.h"
#include "tests/support/GarblingLine.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

void ReadAll(RouterDevice& device)
{
    unsigned index = 0;
    do {
        device.ReadNextRegister(index, nullptr);
    } while (index != 0);
}

// The messages of `body`, run with a device that found the simulated router through `line`.
std::vector<std::string> OnGarblingLine(const SimRouterOptions& options,
    const std::function<void(RouterDevice&, SimRouter&, GarblingLine&)>& body)
{
    return RunAnsweringMessages([&] {
        SimRouterProvider routers;
        SimRouter& router = routers.Add("sim", options);
        GarblingLine line(routers);
        ScopedSerialDevices devices(line);
        const LinkOptions linkOptions{{{"sim"}, false}};
        RouterDevice device(nullptr);
        if (!device.ConnectRouter(linkOptions)) {
            ADD_FAILURE() << "the simulated router was not found";
            return;
        }
        router.Log().Clear();
        body(device, router, line);
        EXPECT_TRUE(line.AllStruck());
    },
        [](const std::string& problem) { ADD_FAILURE() << problem; });
}

std::string Held(SimRouter& router, int index)
{
    return router.Register(index, TheClock().NowMs());
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.rfind(start, 0) == 0;
}

// What a cache told, with the last error of each.
class RecordedMessages : public RouterMessages {
public:
    void Tell(const std::string& text, int lastError) override { told.emplace_back(text, lastError); }

    std::vector<std::pair<std::string, int>> told;
};

} // namespace

// A byte lost on the way made the restore's write of S62 a write of S2: the router's echo
// shows it, and the restore does not count as done.
TEST(GarbledLine, AWriteThatRanAsAnotherCommandIsToldNotDone)
{
    TempDirectory dir;
    WriteWholeFile(dir.File("c.cfg"), "Corvane Configuration File\r\nS62=42\r\nS64=7\r\n");
    int restored = -1;
    std::vector<std::string> messages = OnGarblingLine({}, [&](RouterDevice& device, SimRouter& router,
                                                           GarblingLine& line) {
        line.OnceToRouter("ATS62=42\r", "ATS2=42\r");
        RegisterCache scratch;
        long lineNumber = 0;
        int error = 0;
        ASSERT_EQ(ConfigurationFile::Load(dir.File("c.cfg"), scratch, lineNumber, error),
            ConfigurationFile::Outcome::Done);
        restored = device.RestoreFrom(scratch);
        EXPECT_EQ(device.Entry(62).valid, 0);
        // The write is not sent again: the router's state is not known.
        EXPECT_EQ(router.Log().Commands(), (std::vector<std::string>{"ATS2=42", "ATS64=7", "ATS64?"}));
        EXPECT_EQ(Held(router, 2), "42");
    });
    EXPECT_EQ(restored, 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(StartsWith(messages[0], "The Corvane echoed ATS2=42 for ATS62=42; a register may have changed."))
        << messages[0];
    EXPECT_TRUE(StartsWith(messages[1], "Unable to restore register S62 to 42")) << messages[1];
}

// The same restore on a cache of its own: the echo and the failed write go to the cache's
// messages with the texts and last errors the device's boxes show, and no box is raised; a
// cache without messages tells nothing and still fails the restore.
TEST(GarbledLine, ACacheTellsItsMessagesNotTheDesktop)
{
    TempDirectory dir;
    WriteWholeFile(dir.File("c.cfg"), "Corvane Configuration File\r\nS62=42\r\nS64=7\r\n");
    for (bool withMessages : {true, false}) {
        RecordedMessages recorded;
        int restored = -1;
        std::vector<std::string> boxes = RunAnsweringMessages([&] {
            SimRouterProvider routers;
            SimRouter& router = routers.Add("sim", {});
            GarblingLine line(routers);
            ScopedSerialDevices devices(line);
            RouterLink link(nullptr, LinkOptions{{{"sim"}, false}});
            ASSERT_TRUE(link.FindRouter());
            RegisterCache cache;
            cache.SetLink(&link);
            if (withMessages)
                cache.SetMessages(&recorded);
            RegisterCache scratch;
            long lineNumber = 0;
            int error = 0;
            ASSERT_EQ(ConfigurationFile::Load(dir.File("c.cfg"), scratch, lineNumber, error),
                ConfigurationFile::Outcome::Done);
            router.Log().Clear();
            line.OnceToRouter("ATS62=42\r", "ATS2=42\r");
            restored = cache.RestoreFrom(scratch);
            EXPECT_EQ(router.Log().Commands(), (std::vector<std::string>{"ATS2=42", "ATS64=7", "ATS64?"}));
        },
            [](const std::string& problem) { ADD_FAILURE() << problem; });
        EXPECT_EQ(restored, 0) << withMessages;
        EXPECT_EQ(boxes, std::vector<std::string>{});
        using Told = std::vector<std::pair<std::string, int>>;
        const Told expected = {{"The Corvane echoed ATS2=42 for ATS62=42; a register may have changed.", 0},
            {"Unable to restore register S62 to 42", EIO}};
        EXPECT_EQ(recorded.told, withMessages ? expected : Told{});
    }
}

// One bit made a query a write: the read of the table tells it, and the entry is not kept.
TEST(GarbledLine, AQueryThatRanAsAWriteIsTold)
{
    std::vector<std::string> messages = OnGarblingLine({}, [&](RouterDevice& device, SimRouter& router,
                                                           GarblingLine& line) {
        line.OnceToRouter("ATS7?\r", "ATS7=\r");
        std::string text;
        EXPECT_EQ(device.ReadRegister(7, text), 0);
        EXPECT_EQ(router.Log().Commands(), std::vector<std::string>{"ATS7="});
    });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(StartsWith(messages[0], "The Corvane echoed ATS7= for ATS7?; a register may have changed."))
        << messages[0];
}

// The router answers OK but holds another value: the read back fails the write.
TEST(GarbledLine, AWriteCountsOnlyWhenItReadsBack)
{
    struct Case {
        const char* name;
        std::function<bool(RouterDevice&)> write;
        int index;
        std::string answer; // the router's reply to the read back
        bool done;
    };
    const std::vector<Case> cases = {
        {"a phone number", [](RouterDevice& d) { return d.SetPhoneNumber(1, "5551110001"); }, 51, "5751110001", false},
        {"the same number", [](RouterDevice& d) { return d.SetPhoneNumber(1, "5551110001"); }, 51, "5551110001", true},
        {"a switch type through its table", [](RouterDevice& d) { return d.SetSwitchType(SwitchType::Ni1); }, 50, "1",
         false},
        {"an operating mode through its table",
         [](RouterDevice& d) { return d.SetOperatingMode(OperatingMode::InternetMp); }, 71, "4", true},
        {"a phone port", [](RouterDevice& d) { return d.SetPortEnabled(2, true); }, 57, "1", false},
        // A number needs digits: an empty answer is no value at all.
        {"an empty number", [](RouterDevice& d) { return d.SetPortEnabled(2, false); }, 57, "", false},
        // The detection's guesses are the router's to change.
        {"a detection guess",
         [](RouterDevice& d) { return d.SetSwitchType(SwitchType::Att5essCustom, RouterDevice::WriteCheck::AsAnswered); },
         50, "3", true},
    };
    for (const Case& c : cases) {
        SimRouterOptions options;
        options.replies[c.index] = {c.answer, -1};
        std::vector<std::string> messages = OnGarblingLine(options, [&](RouterDevice& device, SimRouter&,
                                                                        GarblingLine&) {
            EXPECT_EQ(c.write(device), c.done) << c.name;
            EXPECT_EQ(device.Entry(c.index).valid, c.done ? 1 : 0) << c.name;
        });
        EXPECT_TRUE(messages.empty()) << c.name;
    }
}

// A digit read wrong once went into the cache; the save reads every value again and keeps
// what two reads agree on, or saves nothing.
TEST(GarbledLine, ASavedValueIsOneTwoReadsAgreeOn)
{
    TempDirectory dir;
    const std::string path = dir.File("CV7.cfg");
    WriteWholeFile(path, "the old file");
    SimRouterOptions options;
    OnGarblingLine(options, [&](RouterDevice& device, SimRouter& router, GarblingLine& line) {
        router.SetRegister(51, "5551110001", TheClock().NowMs());
        line.OnceFromRouter("5551110001", "5751110001");
        ReadAll(device);
        ASSERT_EQ(device.Entry(51).text, "5751110001");
        int error = 0;
        ASSERT_EQ(ConfigurationFile::Save(path, device.Registers(), error), ConfigurationFile::Outcome::Done);
        EXPECT_NE(ReadWholeFile(path).find("\r\nS51=5551110001\r\n"), std::string::npos);
        EXPECT_EQ(device.Entry(51).text, "5551110001");

        // Every read different: nothing two reads agree on, so no file is written.
        for (const char* garbled : {"5551110002", "5551110003", "5551110004", "5551110005", "5551110006"})
            line.OnceFromRouter("5551110001", garbled);
        EXPECT_EQ(ConfigurationFile::Save(path, device.Registers(), error), ConfigurationFile::Outcome::CannotWrite);
        EXPECT_EQ(error, EIO);
    });
    EXPECT_NE(ReadWholeFile(path).find("\r\nS51=5551110001\r\n"), std::string::npos);
}
