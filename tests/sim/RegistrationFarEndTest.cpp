/*
 * Plays the caller of the simulated registration service, from the first password prompt through
 * two logins to a shell that stores an uploaded file. Caller keeps a virtual clock, feeds typed
 * lines at that time and jumps straight to the far end's next scheduled event, so the waits cost
 * no real time. Two tests check the exact dialogue and the end after repeated refusals. The upload
 * test then follows a file from the typed lines into the sandbox directory and on to a kept copy.
 * The last test runs the sandbox shell by itself, as a real process.
 */
#include "sim/RegistrationFarEnd.h"
#include "sim/SandboxShell.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kHost = "register.corvane.example";

// The computer's side of the call, on virtual time: a line goes out after the port's input is
// purged, and a wait collects output until the text has come or the far end stays silent.
class Caller {
public:
    // Starts the far end at virtual time 0, so a test must not start it again. Only a reference is
    // kept: the far end has to outlive its caller.
    explicit Caller(RegistrationFarEnd& farEnd) : farEnd(farEnd) { farEnd.Start(now); }

    void Send(const std::string& text)
    {
        farEnd.TakeOutput(now); // the purge before a line drops what was not read
        farEnd.Feed(text, now);
        farEnd.Feed("\r", now);
    }

    // True once the text has come. The buffer is then cut just behind it, so a following wait with
    // clear set to false can still find what came after. With clear set, leftovers of an earlier
    // wait cannot match by mistake.
    bool WaitFor(const std::string& text, int seconds, bool clear = true)
    {
        if (clear)
            buffer.clear();
        int64_t silentUntil = now + seconds * 1000;
        for (;;) {
            std::string got = farEnd.TakeOutput(now);
            buffer += got;
            // The limit measures silence, not the whole wait. With 3 seconds and a start at 1000
            // it is 4000, and output arriving at 2500 moves it to 5500.
            if (!got.empty())
                silentUntil = now + seconds * 1000;
            size_t at = buffer.find(text);
            if (at != std::string::npos) {
                buffer.erase(0, at + text.size());
                return true;
            }
            // If nothing is due within the limit, the wait fails at once and leaves the clock
            // where it was.
            int64_t next = farEnd.NextEventMs();
            if (next > silentUntil)
                return false;
            // An event that is already due may lie before now, and the clock must not run
            // backwards.
            now = std::max(now, next);
        }
    }

    // Everything the far end says in answer to one line, until it has nothing more scheduled.
    std::string Answer(const std::string& text)
    {
        // Unlike Send, this does not purge first, so output still waiting would show up in the
        // answer and fail an exact comparison.
        farEnd.Feed(text + "\r", now);
        return Collect();
    }

    // Steps from event to event and joins the output. It ends only when the far end reports
    // kNever, so it does not suit a far end that keeps scheduling events.
    std::string Collect()
    {
        std::string all;
        for (int64_t next; (next = farEnd.NextEventMs()) != SimFarEnd::kNever;) {
            now = std::max(now, next);
            all += farEnd.TakeOutput(now);
        }
        return all;
    }

    int64_t now = 0;

private:
    RegistrationFarEnd& farEnd;
    std::string buffer;
};

TEST(RegistrationFarEnd, LoginsPromptAndRefuseAsALoginDoes)
{
    struct Exchange {
        const char* typed; // nullptr: the call has just come up
        std::string shown;
        // Whether the far end now waits for a password, which is a line it neither echoes nor
        // records in the clear.
        bool secretNext;
    };
    // The rows are one running conversation, so their order matters: each answer depends on the
    // state the rows before it left. A right password after an unknown name is refused with the
    // same words as a wrong password after a known one, and names are echoed while passwords are
    // not.
    const Exchange dialogue[] = {
        {nullptr, "System Password:", true},
        {"wrong", "\r\nLogin incorrect\r\nSystem Password:", true},
        {"plover", "\r\nLogin: ", false},
        {"registration", "registration\r\nPassword:", true},
        {"guess", "\r\nLogin incorrect\r\nLogin: ", false},
        {"someone", "someone\r\nPassword:", true},
        {"plover", "\r\nLogin incorrect\r\nLogin: ", false},
        {"registration", "registration\r\nPassword:", true},
        {"plover", "\r\n% ", false},
        {"", "\r\n% ", false},
        {"ls -l", "ls -l\r\nls: Command not found.\r\n% ", false},
        {"telnet elsewhere", "telnet elsewhere\r\ntelnet: elsewhere: Unknown host\r\n% ", false},
        {"telnet register.corvane.example",
         "telnet register.corvane.example\r\nTrying register.corvane.example...\r\n"
         "Connected to register.corvane.example.\r\nEscape character is '^]'.\r\n\r\nlogin: ",
         false},
        {"registration", "registration\r\nPassword:", true},
        {"plover2", "\r\nLogin incorrect\r\nlogin: ", false},
    };
    RegistrationFarEnd farEnd;
    Caller caller(farEnd);
    for (const auto& step : dialogue) {
        std::string shown;
        if (step.typed) {
            shown = caller.Answer(step.typed);
        } else {
            // Nothing is typed for the first row, so the clock is moved by hand to the moment of
            // the first prompt.
            caller.now = farEnd.NextEventMs();
            shown = farEnd.TakeOutput(caller.now);
        }
        EXPECT_EQ(shown, step.shown) << (step.typed ? step.typed : "(call up)");
        EXPECT_EQ(farEnd.IsReadingSecret(), step.secretNext) << (step.typed ? step.typed : "(call up)");
    }
    EXPECT_FALSE(farEnd.IsFinished());
    // The search for "plover" also covers the mistyped "plover2", which contains it.
    for (const auto& line : farEnd.ReceivedLines())
        EXPECT_EQ(line.find("plover"), std::string::npos) << line;
}

TEST(RegistrationFarEnd, ThirdWrongSystemPasswordEndsTheCall)
{
    RegistrationFarEndOptions options;
    // With another password set, the usual "plover" becomes the wrong one.
    options.systemPassword = "s3cret";
    RegistrationFarEnd farEnd(options);
    Caller caller(farEnd);
    ASSERT_TRUE(caller.WaitFor("System Password:", 5, false));
    EXPECT_EQ(caller.Answer("plover"), "\r\nLogin incorrect\r\nSystem Password:");
    EXPECT_EQ(caller.Answer("plover"), "\r\nLogin incorrect\r\nSystem Password:");
    // Fed directly and not through Answer, which would collect the output before the state in
    // between could be checked.
    farEnd.Feed("plover\r", caller.now);
    EXPECT_FALSE(farEnd.IsFinished()) << "ended before its last words were collected";
    // After the third refusal no new prompt follows.
    EXPECT_EQ(caller.Collect(), "\r\nLogin incorrect\r\n");
    EXPECT_TRUE(farEnd.IsFinished());
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST(RegistrationFarEnd, UploadedHereDocumentBecomesTheFileInTheSandbox)
{
    // The process id keeps test runs at the same time out of each other's directory, and the
    // removal clears what an earlier run with the same id left behind.
    fs::path kept = fs::path(testing::TempDir()) / ("registration-kept-" + std::to_string(getpid()));
    fs::remove_all(kept);
    RegistrationFarEndOptions options;
    options.keepFilesIn = kept.string();
    RegistrationFarEnd farEnd(options);
    Caller caller(farEnd);

    ASSERT_TRUE(caller.WaitFor("System Password:", 5, false));
    caller.Send("plover");
    ASSERT_TRUE(caller.WaitFor("Login: ", 3));
    caller.Send("registration");
    ASSERT_TRUE(caller.WaitFor("Password:", 2));
    caller.Send("plover");
    ASSERT_TRUE(caller.WaitFor("%", 2));
    caller.Send("telnet " + kHost);
    ASSERT_TRUE(caller.WaitFor("login: ", 3));
    caller.Send("registration");
    ASSERT_TRUE(caller.WaitFor("Password:", 2));
    caller.Send("plover");
    ASSERT_TRUE(caller.WaitFor("(corvreg 1) ", 10));
    // The path is noted while the session is up, because it is needed after the logout to check
    // that the directory is gone.
    std::string sandbox = farEnd.SandboxDirectory();
    ASSERT_FALSE(sandbox.empty());

    caller.Send("cat > cv7registration.CV7-0012345 << EndOfRegistrationFile");
    ASSERT_TRUE(caller.WaitFor("EndOfRegistrationFile", 4));
    // Values with a quote, an ampersand, a semicolon or a star must arrive as typed, since a here
    // document does not treat them as shell syntax. The empty values check that a bare "key=" line
    // is kept.
    const std::pair<const char*, const char*> rows[] = {
        {"[Corvane] Serial Number", "CV7-0012345"}, {"[User] Last Name", "O'Hara"},
        {"[User] First Name", "Ann Marie"}, {"[User] Middle Initial", ""},
        {"[User] Phone Number", "(555) 123-4567"}, {"[User] Title", "Engineer"},
        {"[User] Department", ""}, {"[Company] Name", "Acme & Sons; Ltd. *"},
        {"[Company] Address1", "1 Main St."}, {"[Company] Address2", ""}, {"[Company] City", "Springfield"},
        {"[Company] State", "IL"}, {"[Company] Zip", "62701"}, {"[Company] Country", "USA"},
        {"[Company] Size", "1-10"}, {"[Supplier] Name", "Shop"}, {"[Supplier] State", "IL"},
        {"[Supplier] Country", "USA"}, {"[Purchase] Month", "May"}, {"[Purchase] Year", "1998"},
        {"[Purchase] Plans", "None"},
    };
    std::string expected;
    for (auto [key, value] : rows) {
        std::string line = std::string(key) + "=" + value;
        caller.Send(line);
        // An empty value is found at once in the cleared buffer, so those rows pass without
        // waiting for an echo.
        EXPECT_TRUE(caller.WaitFor(value, 3)) << line;
        expected += line + "\n";
    }
    caller.Send("EndOfRegistrationFile");

    std::vector<std::string> names;
    // There is no wait between the closing line and this listing, so the file has to be complete
    // when Send returns. The comparison also demands that it is the only entry.
    for (const auto& entry : fs::directory_iterator(sandbox))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"cv7registration.CV7-0012345"});
    EXPECT_EQ(ReadFile(fs::path(sandbox) / "cv7registration.CV7-0012345"), expected);

    caller.Send("logout");
    EXPECT_TRUE(caller.WaitFor("Connection closed by foreign host.", 2));
    EXPECT_TRUE(farEnd.IsFinished());
    EXPECT_FALSE(fs::exists(sandbox));
    // The sandbox is gone by now, and the copy in keepFilesIn has to outlast it with the same
    // content.
    EXPECT_EQ(ReadFile(kept / "cv7registration.CV7-0012345"), expected);
    for (const auto& line : farEnd.ReceivedLines())
        EXPECT_EQ(line.find("plover"), std::string::npos) << line;
    fs::remove_all(kept);
}

TEST(SandboxShell, StoppingEndsTheShellAndRemovesTheSandbox)
{
    // Declared outside the inner block because both are checked after the shell object has been
    // destroyed.
    std::string directory;
    pid_t pid;
    {
        SandboxShellOptions options;
        options.prompt = "(test 1) ";
        SandboxShell shell(options);
        ASSERT_TRUE(shell.Start());
        EXPECT_EQ(shell.TakeOutput(), "(test 1) ");
        directory = shell.Directory();
        pid = shell.ProcessId();
        ASSERT_TRUE(shell.Write("echo made > file; pwd\r"));
        // The answer of pwd shows that the shell works inside the directory it reports.
        EXPECT_EQ(shell.TakeOutput(), "echo made > file; pwd\r\n" + directory + "\r\n(test 1) ");
        EXPECT_TRUE(fs::exists(fs::path(directory) / "file"));
    }
    EXPECT_FALSE(fs::exists(directory));
    // Signal 0 sends nothing and only asks whether the process exists. An ended child that nobody
    // has waited for still exists, so ESRCH proves that it was reaped as well.
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

} // namespace
