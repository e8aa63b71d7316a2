#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

// A job on several ports at once, each on a thread of its own, at most `jobs` at a time; the
// closing table or JSON array, and the bench's exit status.
class BenchRunner {
public:
    struct Result {
        std::string port;
        std::string serialNumber; // "" while unknown
        int exitStatus = 0;
        double seconds = 0;
        std::string message;        // the first one told, "" for none
        std::string noRouterReason; // when no router answered
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    };

    // Runs `job` on each of `ports`, at most `jobs` at once (0: all); the results in the ports'
    // order.
    static std::vector<Result> Run(const std::vector<std::string>& ports, int jobs,
        const std::function<Result(const std::string& port)>& job);
    // 130 if interrupted, else 0 if every port succeeded, else 3 if no port found a router, else 1.
    static int ExitStatus(const std::vector<Result>& results, bool interrupted);
    static std::string Table(const std::vector<Result>& results);
    static nlohmann::ordered_json Json(const std::vector<Result>& results);
    // One port's object, as the array holds it.
    static nlohmann::ordered_json Json(const Result& result);
};
