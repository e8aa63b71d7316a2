/*
 * Spreads one job over several ports with a pool of threads, then sums up the results as an exit
 * status, a text table or JSON. Run returns only when the workers have gone through the ports; the
 * other methods read the finished results and share no state.
 */
#include "cli/BenchRunner.h"

#include "cli/PortJob.h"
#include "platform/os/TextFormat.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

const char* ResultName(int exitStatus)
{
    switch (exitStatus) {
    case PortJob::kExitOk:
        return "ok";
    case PortJob::kExitNoRouter:
        return "no-router";
    case PortJob::kExitInterrupted:
        return "interrupted";
    default:
        return "failed";
    }
}

// Text as wide as the column or wider still gets one space, so that cells never run together.
std::string Cell(const std::string& text, size_t width)
{
    return text.size() < width ? text + std::string(width - text.size(), ' ') : text + " ";
}

}

std::vector<BenchRunner::Result> BenchRunner::Run(const std::vector<std::string>& ports, int jobs,
    const std::function<Result(const std::string& port)>& job)
{
    std::vector<Result> results(ports.size());
    // The next port to hand out. Each index goes to one worker, which writes only its own element
    // of the presized results, so no lock is needed.
    std::atomic<size_t> next {0};
    // With 5 ports, a limit of 3 starts three workers and a limit of 8 starts five.
    const size_t threads = jobs > 0 ? std::min(ports.size(), size_t(jobs)) : ports.size();
    std::vector<std::thread> workers;
    for (size_t t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < ports.size();)
                results[i] = job(ports[i]);
        });
    }
    // The workers refer to locals of this method, so they must end before it returns.
    for (std::thread& worker : workers)
        worker.join();
    return results;
}

int BenchRunner::ExitStatus(const std::vector<Result>& results, bool interrupted)
{
    if (interrupted)
        return PortJob::kExitInterrupted;
    // True for an empty list too, so no results at all give kExitOk.
    auto all = [&](int status) {
        return std::all_of(results.begin(), results.end(), [status](const Result& r) { return r.exitStatus == status; });
    };
    if (all(PortJob::kExitOk))
        return PortJob::kExitOk;
    if (all(PortJob::kExitNoRouter))
        return PortJob::kExitNoRouter;
    // Mixed results end here: one port done and one without a router is a failure.
    return PortJob::kExitFailed;
}

std::string BenchRunner::Table(const std::vector<Result>& results)
{
    // Each column as wide as its longest cell and two spaces, at least as its heading shows it.
    auto shownResult = [](const Result& result) {
        return result.exitStatus == PortJob::kExitNoRouter ? "no router (" + result.noRouterReason + ")"
                                                           : std::string(ResultName(result.exitStatus));
    };
    auto serial = [](const Result& result) { return result.serialNumber.empty() ? std::string("-") : result.serialNumber; };
    size_t portWidth = 14;
    size_t serialWidth = 10;
    size_t resultWidth = 20;
    for (const Result& result : results) {
        // A port path of 20 characters makes the column 22 wide.
        portWidth = std::max(portWidth, result.port.size() + 2);
        serialWidth = std::max(serialWidth, serial(result).size() + 2);
        resultWidth = std::max(resultWidth, shownResult(result).size() + 2);
    }
    std::string text = Cell("PORT", portWidth) + Cell("SERIAL", serialWidth) + Cell("RESULT", resultWidth) + "SECONDS\n";
    for (const Result& result : results)
        text += Cell(result.port, portWidth) + Cell(serial(result), serialWidth) + Cell(shownResult(result), resultWidth)
            + FormatText("%.1f", result.seconds) + "\n";
    return text;
}

nlohmann::ordered_json BenchRunner::Json(const Result& result)
{
    nlohmann::ordered_json object = {
        {"port", result.port},
        {"serial_number", result.serialNumber.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(result.serialNumber)},
        {"result", ResultName(result.exitStatus)},
        {"exit_status", result.exitStatus},
        {"seconds", result.seconds},
        {"message", result.message.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(result.message)},
    };
    // The job's own fields come after the common ones; one with the same name replaces the common
    // value.
    object.update(result.fields);
    return object;
}

nlohmann::ordered_json BenchRunner::Json(const std::vector<Result>& results)
{
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const Result& result : results)
        array.push_back(Json(result));
    return array;
}
