// The user-script parser: steps come in line order from lines of the script, an error names a
// line of the script after every step, and each step's line parses alone to the same step.
#include "fuzz/FuzzSupport.h"

#include "platform/headless/UserScript.h"

namespace {

bool SameStep(const ScriptStep& a, const ScriptStep& b)
{
    return a.verb == b.verb && a.text == b.text && a.hasText == b.hasText && a.timeoutMs == b.timeoutMs &&
           a.control.byId == b.control.byId && a.control.id == b.control.id && a.control.text == b.control.text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    UserScript script;
    int parsed = script.Parse(text);
    const long lines = LineCount(text);
    int previous = 0;
    for (const ScriptStep& step : script.Steps()) {
        FUZZ_CHECK(step.line > previous && step.line <= lines, "a step on line " + std::to_string(step.line));
        previous = step.line;
        FUZZ_CHECK(!step.source.empty(), "a step without its source line");
        UserScript alone;
        FUZZ_CHECK(alone.Parse(step.source), "the source of line " + std::to_string(step.line) +
                                                 " does not parse alone: " + alone.Error());
        FUZZ_CHECK(alone.Steps().size() == 1 && SameStep(alone.Steps()[0], step),
                   "the source of line " + std::to_string(step.line) + " parses alone to another step");
    }
    if (parsed) {
        FUZZ_CHECK(script.ErrorLine() == 0 && script.Error().empty(), "success with an error");
    } else {
        FUZZ_CHECK(script.ErrorLine() > previous && script.ErrorLine() <= lines,
                   "an error on line " + std::to_string(script.ErrorLine()) + " of " + std::to_string(lines));
        FUZZ_CHECK(!script.Error().empty(), "an error without its reason");
    }
    return 0;
}
