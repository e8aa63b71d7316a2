#pragma once

#include <functional>
#include <string>
#include <vector>

// Runs `program` on a headless desktop on the virtual clock with the wizard's caption and no main
// window; every message box is answered with OK. Returns their texts in order.
std::vector<std::string> RunAnsweringMessages(const std::function<void()>& program);
