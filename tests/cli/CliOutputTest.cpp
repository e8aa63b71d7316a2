/*
 * Checks the exact text and JSON the command line prints for one router and for a bench of several
 * ports, and the exit status a bench gives back. The results are built by hand, so no router or
 * serial device takes part; Port makes the bench results and each test fills in the further fields
 * it is about. Tables and JSON are compared as whole strings, so a changed space, key order or
 * rounding fails here.
 */
#include "cli/BenchRunner.h"
#include "cli/RouterReport.h"
#include "model/RouterSummary.h"

#include <gtest/gtest.h>

namespace {

TEST(CliOutputTest, ShowJsonHoldsEveryFieldUnderItsDocumentedName)
{
    RouterSummary summary;
    summary.model = "CV7-1UBRI";
    summary.firmware = "2.13";
    summary.serialNumber = "C7A1234";
    summary.switchType = 3;
    summary.switchTypeName = "NI1";
    summary.lineStatus = 1;
    summary.lineUp = true;
    // Index 0 is shown as channel 1, and likewise for the phone ports. Channel 2 is left unset but
    // must still appear: with empty strings in the JSON, as "not in use" in the text.
    summary.channels[0] = {"5551234", "01555123400", true};
    summary.phonePortOn[0] = true;
    summary.mode = 2;
    summary.modeName = "Internet Access (PPP)";
    EXPECT_EQ(RouterReport::Json(summary).dump(),
        R"j({"general":{"model":"CV7-1UBRI","firmware":"2.13","serial_number":"C7A1234"},)j"
        R"j("isdn":{"switch_type":{"value":3,"name":"NI1"},"line_status":{"value":1,"up":true},)j"
        R"j("channels":[{"channel":1,"in_use":true,"number":"5551234","spid":"01555123400"},)j"
        R"j({"channel":2,"in_use":false,"number":"","spid":""}]},)j"
        R"j("phone_ports":[{"port":1,"enabled":true},{"port":2,"enabled":false}],)j"
        R"j("operating_mode":{"value":2,"name":"Internet Access (PPP)"}})j");
    const std::string text = RouterReport::Text(summary);
    EXPECT_NE(text.find("  ISDN          |      switch type: NI1 (3)\n"
                                 "                |      line status: up (1)\n"
                                 "                |        channel 1: in use, number 5551234, SPID 01555123400\n"
                                 "                |        channel 2: not in use\n"),
        std::string::npos)
        << text;
}

BenchRunner::Result Port(const char* port, int exitStatus)
{
    BenchRunner::Result result;
    result.port = port;
    result.exitStatus = exitStatus;
    return result;
}

TEST(CliOutputTest, BenchExitStatusFollowsEveryPort)
{
    // One failed port among good ones gives 1 whatever its own status, as {0, 3, 0} shows; ports
    // that agree on a failure, as {3, 3} do, pass their shared status on. An interrupt outranks
    // the results: two good ports still give 130, the shell's usual 128 + 2 for SIGINT.
    const struct {
        std::vector<int> statuses;
        bool interrupted;
        int expected;
    } cases[] = {
        {{0, 0, 0}, false, 0},
        {{0, 3, 0}, false, 1},
        {{3, 3}, false, 3},
        {{0, 1}, false, 1},
        {{0, 0}, true, 130},
    };
    for (const auto& c : cases) {
        std::vector<BenchRunner::Result> results;
        for (int status : c.statuses)
            results.push_back(Port("p", status));
        EXPECT_EQ(BenchRunner::ExitStatus(results, c.interrupted), c.expected);
    }
}

TEST(CliOutputTest, BenchTableAndJsonNameEachPortsResult)
{
    BenchRunner::Result ok = Port("/dev/pts/3", 0);
    ok.serialNumber = "1234567";
    ok.seconds = 3.14;
    BenchRunner::Result silent = Port("/dev/pts/4", 3);
    silent.seconds = 0.6;
    silent.noRouterReason = "silent";
    silent.message = "no router answered";
    EXPECT_EQ(BenchRunner::Table({ok, silent}),
        "PORT          SERIAL    RESULT              SECONDS\n"
        "/dev/pts/3    1234567   ok                  3.1\n"
        "/dev/pts/4    -         no router (silent)  0.6\n");
    // A longer cell widens its column.
    silent.noRouterReason = "does not exist";
    EXPECT_EQ(BenchRunner::Table({ok, silent}),
        "PORT          SERIAL    RESULT                      SECONDS\n"
        "/dev/pts/3    1234567   ok                          3.1\n"
        "/dev/pts/4    -         no router (does not exist)  0.6\n");
    silent.noRouterReason = "silent";
    // The serial number was never set, which is null here and a dash in the table. The reason for
    // finding no router appears in the table alone; the JSON carries the message instead.
    EXPECT_EQ(BenchRunner::Json(silent).dump(),
        R"j({"port":"/dev/pts/4","serial_number":null,"result":"no-router","exit_status":3,"seconds":0.6,)j"
        R"j("message":"no router answered"})j");
}

TEST(CliOutputTest, BenchRunsEachPortOnceAndKeepsTheirOrder)
{
    const std::vector<std::string> ports {"a", "b", "c", "d", "e"};
    std::vector<BenchRunner::Result> results = BenchRunner::Run(ports, 2, [](const std::string& port) {
        return Port(port.c_str(), port == "c" ? 1 : 0);
    });
    // Must stop the test on a wrong size, since the loop below indexes the results by port. Equal
    // size and equal names at each index together show one result a port, in the order given.
    ASSERT_EQ(results.size(), ports.size());
    for (size_t i = 0; i < ports.size(); ++i)
        EXPECT_EQ(results[i].port, ports[i]);
    EXPECT_EQ(results[2].exitStatus, 1);
}

}
