#pragma once

#include <functional>
#include <string>
#include <vector>

// Runs `program` on a headless desktop on the virtual clock, with a frame in place to own the
// message boxes; every message box is answered with OK. Returns their texts in order.
std::vector<std::string> RunAnsweringMessages(const std::function<void()>& program);
