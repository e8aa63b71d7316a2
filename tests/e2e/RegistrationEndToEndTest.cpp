// The registration call against corvane-sim's registration service on a pseudo-terminal, in
// real time: the wizard in this process on the headless desktop, a real shell at the far end.
#include "tests/support/SimProcess.h"
#include "tests/support/StandInPage.h"

#include "app/PageFactory.h"
#include "app/WizardFrame.h"
#include "link/LinkOptions.h"
#include "resources/RegistrationKeyTable.h"
#include "model/RegistrationProfile.h"
#include "platform/headless/HeadlessDesktop.h"
#include "platform/headless/ScriptedUser.h"
#include "platform/headless/Transcript.h"
#include "platform/window/Desktop.h"
#include "resources/ResourceIds.h"
#include "setup/OptionsPage.h"
#include "setup/SearchPage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr int64_t kLongWaitMs = 120000;
constexpr const char* kPassword = "plover"; // the demo settings' and corvane-sim's

// Reads in binary so that the comparison is byte for byte. A missing file gives an empty string,
// not an error.
std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

std::vector<std::string> FileNames(const fs::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no set order; sorting lets the result be compared with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

class RegistrationEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // folders. Anything left by an earlier process with the same id is cleared first, because
        // the test expects to find exactly one kept file.
        work = fs::path(testing::TempDir()) / ("registration-e2e-" + std::to_string(getpid()));
        fs::remove_all(work);
        fs::create_directories(work / "kept");
        // The registration record goes to this folder, never to the real ~/.config.
        setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
        // Must follow the setenv above, so that the record removed here and in TearDown is the one
        // in the work folder. Each test thus starts with no saved registration.
        ASSERT_TRUE(RegistrationProfilePath(profilePath));
        std::remove(profilePath.c_str());
    }
    void TearDown() override
    {
        unsetenv("XDG_CONFIG_HOME");
        std::remove(profilePath.c_str());
        fs::remove_all(work);
    }

    fs::path work;
    std::string profilePath;
};

// Makes one full registration call with awkward text in the fields and compares the file that
// arrives, then tries a second call that must be refused before it reaches the line. The log and
// the transcript are searched for the password last, when both calls are over.
TEST_F(RegistrationEndToEndTest, RecordReachesTheServiceAsOneFileAndNothingElseDoes)
{
    SimProcess sim({"--exit-after", "170", "--line-up-after", "0", "--log", (work / "sim.log").string(),
        "--keep-files", (work / "kept").string()});
    ASSERT_FALSE(sim.Port().empty()) << sim.Errors();
    const Settings settings({CORVANE_DEMO_SETTINGS});
    const LinkOptions link{{{sim.Port()}, false}, std::nullopt, settings};

    // The simulator is a separate process that runs on real time, so a virtual clock here would
    // run out of step with it.
    HeadlessDesktop desktop(HeadlessDesktop::Time::Real);
    Transcript transcript(ControlId::kTitle);
    desktop.Start([&] {
        TheDesktop().AddObserver(&transcript);
        WizardFrame frame(nullptr, {PageFactory([link](WizardPage* owner) {
                                        return std::make_unique<SearchPage>(owner, link);
                                    }),
                                    settings, {}});
        // The global points at a frame on this function's stack, so it is cleared as soon as
        // DoModal returns, before the frame is destroyed.
        theFrame = &frame;
        frame.DoModal();
        theFrame = nullptr;
        TheDesktop().RemoveObserver(&transcript);
    });
    ScriptedUser user(desktop);
    ASSERT_TRUE(user.WaitUntilEnabled("Start", 10000));
    ASSERT_TRUE(user.Click("Start"));
    ASSERT_TRUE(user.WaitUntilEnabled("Next >", kLongWaitMs));
    ASSERT_TRUE(user.Click("Next >"));
    ASSERT_TRUE(user.Wait(500));
    user.Inspect([] { StandInPage::Open(); });
    ASSERT_EQ(user.Text(ControlId::kTitle), StandInPage::kTitle);

    // Text a shell would act on outside a here-document, but which inside one is only text.
    const std::vector<std::pair<int, std::string>> typed = {{ControlId::kRegLastName, "O'Hara"},
        {ControlId::kRegFirstName, "Ann \"Marie\""}, {ControlId::kRegPhoneNumber, "(555) 0100"},
        {ControlId::kRegCompanyName, "Acme & Sons; touch owned | tee owned2"},
        {ControlId::kRegAddress1, "> owned3 < /etc/passwd"}, {ControlId::kRegAddress2, "EndOfRegistrationFile"},
        {ControlId::kRegCity, "*"}, {ControlId::kRegPurchaseMonth, "May"}, {ControlId::kRegPurchaseYear, "1998"}};
    ASSERT_TRUE(user.Click(StandInPage::kRegisterId));
    for (const char* title : {"Register Corvane User Information", "Register Corvane Company Information",
             "Register Corvane Supplier Information"}) {
        ASSERT_EQ(user.Text(ControlId::kTitle), title);
        // One list serves all three pages: Find gives null for a field the current page lacks, and
        // that entry is skipped.
        for (const auto& [id, text] : typed) {
            if (user.Find(id)) {
                ASSERT_TRUE(user.Type(id, text));
            }
        }
        ASSERT_TRUE(user.Click("Next >"));
    }
    ASSERT_TRUE(user.Click("Next >")); // dialing options: none
    ASSERT_EQ(user.Text(ControlId::kTitle), "Send Corvane Registration");
    // The time is only printed. The limit on the call is the wait for the completion box.
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(user.Click("Finish"));
    ASSERT_TRUE(user.WaitForWindow("Registration Completed", kLongWaitMs)) << user.MessageText();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("registration call: %.2f s from Finish to the completion box\n", seconds);
    ASSERT_TRUE(user.Answer("OK"));

    RegistrationRecord record;
    // Takes a copy through Inspect, so the comparisons below don't touch the page while the wizard
    // runs.
    user.Inspect([&] { record = theOptionsPage->registrationFields; });
    // One line a row, in table order: section in brackets, key, equals sign, value. A city of *
    // must therefore arrive as a line ending in "=*", not as a list of file names. The values come
    // from the page's record, so this checks the way from the record to the service.
    std::string expected;
    for (size_t row = 0; row < kRegistrationFieldCount; ++row)
        expected += std::string("[") + RegistrationKeyTable[row].section + "] " + RegistrationKeyTable[row].key + "="
            + record[row] + "\n";
    // With the simulator's serial number the name is cv7registration.C7A1234. The list of kept
    // files must hold this name and no other.
    const std::string fileName = "cv7registration." + record[RegistrationRow::kSerialNumber];
    EXPECT_EQ(record[RegistrationRow::kSerialNumber], "C7A1234");
    EXPECT_EQ(FileNames(work / "kept"), std::vector<std::string> {fileName});
    EXPECT_EQ(ReadFile(work / "kept" / fileName), expected);

    // A control byte is refused before anything is dialled: nothing more reaches the service.
    size_t logSize = ReadFile(work / "sim.log").size();
    ASSERT_TRUE(user.Click(StandInPage::kRegisterId));
    for (int next = 0; next < 3; ++next)
        ASSERT_TRUE(user.Click("Next >"));
    // Puts the byte straight into the record, past the edit controls. 0x04 is Ctrl-D, which a
    // terminal takes as end of input, so a shell could end the text there and run what follows.
    // The escape stops at the "t" because that is not a hex digit.
    user.Inspect([] { theOptionsPage->registrationFields[RegistrationRow::kTitle] = "Chief\x04touch owned4"; });
    ASSERT_TRUE(user.Click("Finish"));
    EXPECT_NE(user.MessageText().find("at step 17."), std::string::npos);
    // Two boxes come one after the other, and each needs its own OK before the wizard takes clicks
    // again.
    ASSERT_TRUE(user.Answer("OK"));
    ASSERT_TRUE(user.Answer("OK"));
    // The log has the same size as before the second attempt, which shows that no further traffic
    // was recorded.
    EXPECT_EQ(ReadFile(work / "sim.log").size(), logSize);
    EXPECT_EQ(FileNames(work / "kept"), std::vector<std::string> {fileName});
    // These are the files the typed commands and redirections would have made had a shell run
    // them, looked for in the current directory.
    for (const char* trace : {"owned", "owned2", "owned3", "owned4"})
        EXPECT_FALSE(fs::exists(fs::path(trace))) << trace;

    ASSERT_TRUE(user.Click("Exit"));
    // The program has to end before the final checks, so that the transcript is complete when it
    // is read.
    desktop.Finish();

    // The password went to the line only.
    std::string log = ReadFile(work / "sim.log");
    // Finding the telnet command first shows that the log did record the call; without it, an
    // empty log would pass the password check. The completion box does the same for the
    // transcript.
    EXPECT_NE(log.find("telnet register.corvane.example"), std::string::npos);
    EXPECT_EQ(log.find(kPassword), std::string::npos);
    EXPECT_EQ(transcript.Text().find(kPassword), std::string::npos);
    EXPECT_NE(transcript.Text().find("Registration Completed"), std::string::npos);
}

} // namespace
