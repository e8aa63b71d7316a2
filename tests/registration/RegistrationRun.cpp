#include "RegistrationRun.h"
#include "tests/support/StandInPage.h"

#include "model/RegistrationProfile.h"
#include "setup/OptionsPage.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

void RegistrationRun::SetUp()
{
    WizardRun::SetUp();
    // The process id keeps cases that run side by side apart: process 4711 uses
    // registration-run-4711.ini and registration-run-4711-files.
    std::string base = testing::TempDir() + "registration-run-" + std::to_string(getpid());
    settingsPath = base + ".ini";
    keptFiles = base + "-files";
    // Process ids come round again, so files left under the same name are cleared before the
    // folder is made anew.
    std::filesystem::remove_all(keptFiles);
    std::filesystem::create_directories(keptFiles);
    WriteSettings();
    settings = Settings({settingsPath});
    ASSERT_TRUE(RegistrationProfilePath(profilePath));
    std::remove(profilePath.c_str());
}

void RegistrationRun::TearDown()
{
    WizardRun::TearDown();
    std::remove(settingsPath.c_str());
    std::remove(profilePath.c_str());
    std::filesystem::remove_all(keptFiles);
}

// Each call starts from the defaults below, so changes from an earlier call do not add up. A
// change replaces the value of a key in the table; a key that is not there is ignored, and of two
// changes to one key the last wins.
void RegistrationRun::WriteSettings(const std::vector<std::pair<std::string, std::string>>& changes)
{
    // The values the simulated registration service answers to.
    std::vector<std::pair<std::string, std::string>> values = {
        {"DialNumber", "18005550199"},
        {"Account", "registration"},
        {"Password", "plover"},
        {"Host", "register.corvane.example"},
        {"HostPrompt", "\"(corvreg 1) \""},
    };
    for (const auto& [key, value] : changes)
        for (auto& row : values)
            if (row.first == key)
                row.second = value;
    std::ofstream file(settingsPath, std::ios::trunc);
    file << "[Registration]\n";
    for (const auto& [key, value] : values)
        file << key << "=" << value << "\n";
}

SimRouter& RegistrationRun::StartAtStandIn(const SimRouterOptions& options)
{
    SimRouterOptions withFiles = options;
    // Overrides whatever folder the caller's options name, so that TearDown removes the files.
    withFiles.registration.keepFilesIn = keptFiles;
    SimRouter& router = AddRouter(withFiles);
    StartWizard();
    SearchToDone();
    OpenOptions();
    user->Inspect([] { StandInPage::Open(); });
    // An EXPECT because gtest's ASSERT macros return without a value, which a function returning a
    // reference cannot do.
    EXPECT_EQ(PageTitle(), kStandInTitle);
    // Cleared last, so a test's log starts after the search and the page openings.
    router.Log().Clear();
    return router;
}

std::vector<int> RegistrationRun::ReturnedCodes()
{
    std::vector<int> codes;
    user->Inspect([&] { codes = StandInPage::codes; });
    return codes;
}

WizardState RegistrationRun::State()
{
    WizardState state;
    user->Inspect([&] { state = *theOptionsPage; });
    return state;
}

// The callback works on the live options page, whereas State returns a copy that later changes do
// not reach.
void RegistrationRun::ChangeState(const std::function<void(WizardState&)>& change)
{
    user->Inspect([&] { change(*theOptionsPage); });
}

void RegistrationRun::FillChain(const RegistrationRecord& record)
{
    // Each edit pairs a control id with a row of the record; a listId of 0 marks a page without a
    // list.
    struct Page {
        const char* title;
        std::vector<std::pair<int, size_t>> edits;
        int listId;
        size_t listRow;
    };
    const Page pages[] = {
        {"Register Corvane User Information",
            {{ControlId::kRegLastName, 1}, {ControlId::kRegFirstName, 2}, {ControlId::kRegMiddleInitial, 3},
                {ControlId::kRegPhoneNumber, 4}, {ControlId::kRegTitle, 5}, {ControlId::kRegDepartment, 6}},
            0, 0},
        {"Register Corvane Company Information",
            {{ControlId::kRegCompanyName, 7}, {ControlId::kRegAddress1, 8}, {ControlId::kRegAddress2, 9},
                {ControlId::kRegCity, 10}, {ControlId::kRegState, 11}, {ControlId::kRegZip, 12},
                {ControlId::kRegCountry, 13}},
            ControlId::kRegCompanySize, 14},
        {"Register Corvane Supplier Information",
            {{ControlId::kRegSupplierName, 15}, {ControlId::kRegSupplierState, 16},
                {ControlId::kRegSupplierCountry, 17}, {ControlId::kRegPurchaseMonth, 18},
                {ControlId::kRegPurchaseYear, 19}},
            ControlId::kRegUnitsPlanned, 20},
    };
    for (const Page& page : pages) {
        ASSERT_EQ(PageTitle(), page.title);
        for (auto [id, row] : page.edits)
            ASSERT_TRUE(user->Type(id, record[row]));
        if (page.listId && !record[page.listRow].empty()) {
            ASSERT_TRUE(user->Select(page.listId, record[page.listRow]));
        }
        ASSERT_TRUE(user->Click("Next >"));
    }
}

RegistrationRecord RegistrationRun::SampleRecord()
{
    RegistrationRecord record;
    const char* rows[] = {"", "Lovelace", "Ada", "K", "555-0100", "Analyst", "Engines", "Difference Works",
        "12 St James's Square", "Floor 2", "London", "LDN", "SW1Y 4JH", "United Kingdom", "101-1000", "Babbage & Co",
        "Middlesex", "England", "11", "1843", "3-5"};
    // Row 0 stays as the record was created. The array above holds 21 entries, so a larger field
    // count needs more rows there, or this loop reads past its end.
    for (size_t row = 1; row < kRegistrationFieldCount; ++row)
        record[row] = rows[row];
    return record;
}
