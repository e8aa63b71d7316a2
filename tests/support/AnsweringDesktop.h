#pragma once

#include <functional>
#include <string>
#include <vector>

// Runs `program` on a headless desktop on the virtual clock with the wizard's caption and no main
// window; every message box is answered with OK. Returns their texts in order. `problem` hears
// what went wrong (the program waits for input without a message box, or a box has no OK), and
// the run stops answering there: a test reports it as a failure, a fuzz target stops on it.
std::vector<std::string> RunAnsweringMessages(const std::function<void()>& program,
                                              const std::function<void(const std::string&)>& problem);
