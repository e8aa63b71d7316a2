/*
 * Starts the simulator as a process of its own and talks to it through its pseudo-terminal, with
 * plain reads and writes or through PosixSerialDevice. The tests cover replies, hang-up on close,
 * pacing, line speed, noise, and the files, links and exit status the program leaves behind. Where
 * a test uses the port, it first asks for sim.Port(), which shows that the simulator is up, and
 * then opens the link or the port. Expected replies begin with the echo of the command. Some
 * checks depend on the SimProcess going out of scope first, because that ends the program and
 * triggers its work at exit.
 */
#include "platform/serial/PosixSerialDevice.h"
#include "tests/support/SimProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <poll.h>
#include <sstream>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

// Talks to the port as the router link does: write, then read until 500 ms of silence. The
// first byte may take longer: a simulator starved of the processor by a loaded machine is slow,
// not wrong.
std::string Exchange(int fd, const std::string& line, int silenceMs = 500)
{
    constexpr int kFirstByteMs = 5000;
    // A short write is returned as text, so the caller's comparison fails and shows it in place of
    // a reply.
    if (write(fd, line.data(), line.size()) != ssize_t(line.size()))
        return "write failed";
    std::string reply;
    pollfd p {fd, POLLIN, 0};
    char buffer[256];
    // The long wait holds until something has arrived. From then on each piece restarts the
    // silence wait, so the reply counts as complete silenceMs after its last byte, and an answered
    // exchange takes at least that long.
    while (poll(&p, 1, reply.empty() ? kFirstByteMs : silenceMs) > 0) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        reply.append(buffer, size_t(got));
    }
    return reply;
}

std::string TempPath(const char* what)
{
    // The process id keeps test processes running side by side apart; within one process, the name
    // passed in has to differ.
    return std::string(testing::TempDir()) + "corvane-sim-" + what + "-" + std::to_string(getpid());
}

TEST(CorvaneSimPtyTest, AnswersTheProbeOnThePrintedPortAndItsLink)
{
    const std::string link = TempPath("link");
    const std::string logPath = TempPath("log");
    SimProcess sim({"--link", link, "--log", logPath, "--exit-after", "30"});
    const std::string port = sim.Port();
    // rfind with start position 0 can match only at the beginning, so 0 means that the port has
    // this prefix.
    ASSERT_EQ(port.rfind("/dev/pts/", 0), 0u) << port << sim.Errors();

    // Both names lead to the same terminal, so the same answers are expected through the printed
    // port and through the link.
    for (const std::string& path : {port, link}) {
        int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0) << path;
        EXPECT_EQ(Exchange(fd, "ATZ\r"), "ATZ\r\r\nOK\r\n");
        EXPECT_EQ(Exchange(fd, "ATE1 Q0 V1 W0 &D2 &K1\r"), "ATE1 Q0 V1 W0 &D2 &K1\r\r\nOK\r\n");
        EXPECT_EQ(Exchange(fd, "ATI\r"), "ATI\r\r\nCV7-1UBRI\r\r\nOK\r\n");
        close(fd);
    }
    // The simulator is still running here, so the log lines must reach the file as they are made
    // and not just at exit.
    std::ifstream log(logPath);
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find(" cmd ATE1 Q0 V1 W0 &D2 &K1\n"), std::string::npos) << text.str();
    // The log spells a carriage return as a backslash and an r, which is why the literal has a
    // doubled backslash.
    EXPECT_NE(text.str().find(" rx ATI\\r\n"), std::string::npos);
    std::remove(logPath.c_str());
}

TEST(CorvaneSimPtyTest, LastCloseOfThePortHangsUpLikeADtrDrop)
{
    const std::string link = TempPath("dtr");
    SimProcess sim({"--link", link, "--line-up-after", "0", "--connect-after", "0.1", "--exit-after", "30"});
    ASSERT_FALSE(sim.Port().empty());
    int fd = open(link.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    // The call connects 0.1 s after dialling, well inside the 500 ms of silence, so the echo and
    // the CONNECT line arrive in one exchange.
    EXPECT_EQ(Exchange(fd, "ATD18005550100\r"), "ATD18005550100\r\r\nCONNECT 64000\r\n\r");
    EXPECT_EQ(Exchange(fd, "ping\r"), "ping\r") << "online: the data service sends it back";
    close(fd);
    // Gives the simulator time to notice that the port was closed before it is opened again.
    usleep(200000);
    fd = open(link.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    // An echo followed by the product name and OK proves command mode. Were the call still up, the
    // data service would send back just "ATI\r".
    EXPECT_EQ(Exchange(fd, "ATI\r"), "ATI\r\r\nCV7-1UBRI\r\r\nOK\r\n");
    close(fd);
}

// Reads until `count` bytes have come or none came for `ms`.
std::string ReadBytes(int fd, size_t count, int ms)
{
    // Returns as soon as the last expected byte is in, where Exchange would add its silence wait
    // to the measured time. The time limit applies between pieces, not to the whole read.
    std::string bytes;
    pollfd p {fd, POLLIN, 0};
    char buffer[256];
    while (bytes.size() < count && poll(&p, 1, ms) > 0) {
        // Never asks for more than is still missing, so bytes beyond count stay in the terminal
        // for the next read.
        ssize_t got = read(fd, buffer, std::min(sizeof buffer, count - bytes.size()));
        if (got <= 0)
            break;
        bytes.append(buffer, size_t(got));
    }
    return bytes;
}

TEST(CorvaneSimPtyTest, PaceCarriesBothDirectionsAtThePortSpeed)
{
    const std::string link = TempPath("pace");
    SimProcess sim({"--link", link, "--pace", "--exit-after", "30"});
    ASSERT_FALSE(sim.Port().empty());
    int fd = open(link.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios settings {};
    ASSERT_EQ(tcgetattr(fd, &settings), 0);
    // Raw mode stops the terminal from echoing or translating CR and LF, so the bytes counted are
    // the bytes on the line.
    cfmakeraw(&settings);
    cfsetspeed(&settings, B9600);
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &settings), 0);
    const std::string reply = "ATI\r\r\nCV7-1UBRI\r\r\nOK\r\n";
    using std::chrono::steady_clock;
    auto elapsedMs = [](steady_clock::time_point since) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - since).count();
    };

    // 484 bytes to the router take 504 ms at 9600 bit/s; its reply comes after the last one.
    std::string line = std::string(480, 'x') + "ATI\r";
    // The x bytes only take up line time: the expected answer starts at ATI, with no echo of them.
    // A byte is 10 bits on the line, so 9600 bit/s carries 960 bytes a second and 484 bytes need
    // 504 ms; the limit of 450 leaves some room for timing.
    auto start = steady_clock::now();
    ASSERT_EQ(write(fd, line.data(), line.size()), ssize_t(line.size()));
    EXPECT_EQ(ReadBytes(fd, reply.size(), 3000), reply);
    EXPECT_GE(elapsedMs(start), 450);

    // 80 bytes there, 460 back: the replies take 479 ms.
    std::string lines, replies;
    for (int i = 0; i < 20; ++i) {
        lines += "ATI\r";
        replies += reply;
    }
    start = steady_clock::now();
    // All twenty commands are written before any reply is read, so the input has to be held and
    // answered in order. The 80 bytes alone would take about 83 ms, so the limit below can only be
    // reached if the replies are paced too.
    ASSERT_EQ(write(fd, lines.data(), lines.size()), ssize_t(lines.size()));
    EXPECT_EQ(ReadBytes(fd, replies.size(), 3000), replies);
    EXPECT_GE(elapsedMs(start), 400);
    close(fd);
}

// 56000 bit/s has no standard speed code: the wizard sets it through termios2 (BOTHER), and the
// simulator must read it so, or a router answering only at that speed stays silent.
TEST(CorvaneSimPtyTest, ClientAtARateWithoutASpeedCodeIsAnswered)
{
    const std::string link = TempPath("bother");
    SimProcess sim({"--link", link, "--only-speed", "56000", "--exit-after", "30"});
    ASSERT_FALSE(sim.Port().empty()) << sim.Errors();
    std::unique_ptr<SerialDevice> device = PosixSerialDevice::Open(link);
    ASSERT_TRUE(device);
    LineSettings settings;
    // The current state is read first and only the rate changed, so the other line settings stay
    // as the device had them.
    ASSERT_TRUE(device->GetState(settings));
    settings.baudRate = 56000;
    ASSERT_TRUE(device->SetState(settings));
    SerialTimeouts timeouts;
    timeouts.readInterval = 300;
    timeouts.readTotalConstant = 1000;
    ASSERT_TRUE(device->SetTimeouts(timeouts));

    const std::string line = "ATI\r";
    const std::string expected = "ATI\r\r\nCV7-1UBRI\r\r\nOK\r\n";
    size_t written = 0;
    ASSERT_TRUE(device->Write(reinterpret_cast<const uint8_t*>(line.data()), line.size(), written));
    std::string reply;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // One Read may bring a part of the reply or nothing, so the pieces are gathered until the full
    // length is there. The five-second deadline ends the loop when the router stays silent.
    while (reply.size() < expected.size() && std::chrono::steady_clock::now() < end) {
        uint8_t buffer[64];
        size_t got = 0;
        ASSERT_TRUE(device->Read(buffer, sizeof buffer, got));
        reply.append(reinterpret_cast<const char*>(buffer), got);
    }
    EXPECT_EQ(reply, expected);
}

TEST(CorvaneSimPtyTest, ExitAfterEndsIt)
{
    SimProcess sim({"--exit-after", "0.5"});
    ASSERT_FALSE(sim.Port().empty());
    EXPECT_EQ(sim.Wait(10000), 0);
}

TEST(CorvaneSimPtyTest, BadOptionIsReportedWithExitStatus2)
{
    SimProcess sim({"--exit-after", "never"});
    EXPECT_EQ(sim.Wait(10000), 2);
    EXPECT_EQ(sim.Errors(), "corvane-sim: option --exit-after: 'never' is not a number of seconds\n"
                            "Try 'corvane-sim --help' for more information.\n");
}

// A file that cannot be opened gives an empty string, so comparing with known text also proves
// that the file is there.
std::string Contents(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CorvaneSimPtyTest, TheLinkReplacesOnlyAnEarlierRunsLinkAndGoesOnlyIfStillOurs)
{
    // A file of the user's at the link's path once was deleted, before and after the run.
    const std::string notes = TempPath("notes");
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the simulator starts.
    std::ofstream(notes) << "precious\n";
    SimProcess refused({"--link", notes, "--exit-after", "1"});
    EXPECT_EQ(refused.Wait(10000), 2);
    EXPECT_EQ(refused.Errors(), "corvane-sim: --link " + notes +
                                    ": something other than a pseudo-terminal link is there; not replaced\n");
    EXPECT_EQ(Contents(notes), "precious\n");
    const std::string otherLink = TempPath("other-link");
    // A symbolic link is refused as well when it leads to something other than a pseudo-terminal.
    // Reading through it shows that both the link and the file behind it survived.
    ASSERT_EQ(symlink(notes.c_str(), otherLink.c_str()), 0);
    SimProcess refusedLink({"--link", otherLink, "--exit-after", "1"});
    EXPECT_EQ(refusedLink.Wait(10000), 2);
    EXPECT_EQ(Contents(otherLink), "precious\n");

    // A stale link into the pseudo-terminal folder is taken over.
    const std::string link = TempPath("stale-link");
    // A symbolic link needs no existing target, so this one can dangle as a link does after its
    // terminal is gone.
    ASSERT_EQ(symlink("/dev/pts/999999", link.c_str()), 0);
    {
        SimProcess sim({"--link", link, "--exit-after", "30"});
        const std::string port = sim.Port();
        ASSERT_FALSE(port.empty()) << sim.Errors();
        // readlink adds no terminating zero. The zeroed buffer and the size less one make sure
        // that the target ends as a string.
        char target[256] = {};
        ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
        EXPECT_EQ(target, port);
        // Someone puts a file of theirs there while it runs: it stays after the run.
        std::remove(link.c_str());
        std::ofstream(link) << "mine\n";
    }
    // The simulator has ended with the block above, so this sees the path after its clean-up.
    EXPECT_EQ(Contents(link), "mine\n");
    for (const std::string& path : {notes, otherLink, link})
        std::remove(path.c_str());
}

TEST(CorvaneSimPtyTest, WhatItCannotWriteIsReportedAtStartWithExitStatus2)
{
    // Once taken without a word, and the log on a full device failed silently.
    const std::string aFile = TempPath("a-file");
    std::ofstream(aFile) << "x";
    // Each pair holds the options and the complete error text. /dev/full can be opened but refuses
    // data, so the log case is caught only by really writing at the start; the others fail on a
    // missing folder, a folder in place of a file, and a file in place of a folder.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--log", "/dev/full"}, "corvane-sim: cannot write the log /dev/full: No space left on device\n"},
        {{"--image-file", "/nonexistent/image.bin"},
         "corvane-sim: --image-file /nonexistent/image.bin: cannot be written: No such file or directory\n"},
        {{"--image-file", "/tmp"}, "corvane-sim: --image-file /tmp: cannot be written: Is a directory\n"},
        {{"--registers-at-exit", "/nonexistent/registers"},
         "corvane-sim: --registers-at-exit /nonexistent/registers: cannot be written: No such file or directory\n"},
        {{"--keep-files", aFile}, "corvane-sim: --keep-files " + aFile + ": files cannot be put there: Not a directory\n"},
    };
    for (const auto& [options, message] : cases) {
        std::vector<std::string> args = options;
        // Bounds the run should an option be accepted after all; the status would then not be 2
        // and the case fails.
        args.insert(args.end(), {"--exit-after", "5"});
        SimProcess sim(args);
        EXPECT_EQ(sim.Wait(10000), 2) << options[0];
        EXPECT_EQ(sim.Errors(), message);
    }
    std::remove(aFile.c_str());
}

TEST(CorvaneSimPtyTest, RegistersAtExitAreTheRoutersOwnInTableOrder)
{
    const std::string link = TempPath("registers-link");
    const std::string path = TempPath("registers");
    {
        // S51 is set on the command line and S53 later over the port, so the file must show values
        // from both ways.
        SimProcess sim({"--link", link, "--set", "S51=5552345001", "--registers-at-exit", path, "--exit-after", "30"});
        ASSERT_FALSE(sim.Port().empty()) << sim.Errors();
        int fd = open(link.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(Exchange(fd, "ATS53=5552345002\r"), "ATS53=5552345002\r\r\nOK\r\n");
        close(fd);
    } // ended by SIGTERM
    std::vector<std::string> lines;
    std::istringstream text(Contents(path));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    // S0 to S110 make 111 lines, and I0, I3 and I7 bring them to 114. The expected pairs below
    // give the line's position from 0, so I0 is at 111.
    ASSERT_EQ(lines.size(), 114u);
    const std::pair<size_t, std::string> expected[] = {{0, "S0=0"}, {3, "S3=13"}, {51, "S51=5552345001"},
        {53, "S53=5552345002"}, {110, "S110=0"}, {111, "I0=CV7-1UBRI"}, {112, "I3=CV7 2.13 ISDN Router"},
        {113, "I7=C7A1234"}};
    for (const auto& [index, line] : expected)
        EXPECT_EQ(lines[index], line);
    EXPECT_EQ(Contents(path).find('\r'), std::string::npos) << "LF line ends";
    std::remove(path.c_str());
}

TEST(CorvaneSimPtyTest, NoiseStrikesFromTheFaultsLineAndASeedItChoseIsSaid)
{
    for (bool seeded : {false, true}) {
        SCOPED_TRACE(seeded ? "seeded" : "unseeded");
        const std::string link = TempPath("noise");
        std::vector<std::string> options = {"--link", link, "--noise", "dup:1:out", "--faults-from", "ATS51=",
            "--exit-after", "30"};
        if (seeded)
            options.insert(options.end(), {"--noise-seed", "7"});
        SimProcess sim(options);
        ASSERT_FALSE(sim.Port().empty()) << sim.Errors();
        int fd = open(link.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        // Sent before the line that starts the faults, so this reply must come through unchanged.
        EXPECT_EQ(Exchange(fd, "ATI7\r"), "ATI7\r\r\nC7A1234\r\n\r\nOK\r\n");
        // The doubling already covers the echo of the triggering line: each byte appears twice in
        // its place, so "\r\r\n" turns into four CRs and two LFs.
        EXPECT_EQ(Exchange(fd, "ATS51=5552345001\r"), "AATTSS5511==55555522334455000011\r\r\r\r\n\nOOKK\r\r\n\n");
        close(fd);
        const std::string errors = sim.Errors();
        if (seeded) {
            EXPECT_EQ(errors, "");
        } else {
            // "noise seed " is 11 characters long, so the digits begin at 11. For "noise seed 7\n"
            // the size is 13, and the first character that is no digit is at 12, the last one.
            EXPECT_EQ(errors.rfind("noise seed ", 0), 0u) << errors;
            EXPECT_GT(errors.size(), 12u);
            EXPECT_EQ(errors.find_first_not_of("0123456789", 11), errors.size() - 1) << "digits, then the line's end";
        }
    }
}

} // namespace
