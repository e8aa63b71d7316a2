#include "platform/os/LastError.h"

#include <cstring>

namespace {
thread_local int lastError = 0;

struct OwnError {
    int code;
    const char* text;
};

constexpr OwnError kOwnErrors[] = {
    {kErrorIsFifo, "Is a FIFO (named pipe), not a regular file"},
    {kErrorIsDevice, "Is a device, not a regular file"},
    {kErrorNotRegularFile, "Is not a regular file"},
};
} // namespace

int GetLastError()
{
    return lastError;
}

void SetLastError(int code)
{
    lastError = code;
}

std::string SystemErrorText(int code)
{
    for (const OwnError& own : kOwnErrors) {
        if (own.code == code)
            return own.text;
    }
    char buffer[256] = {};
    // The GNU strerror_r returns a pointer that may or may not be the buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    if (!text)
        return {};
    std::string result(text);
    // glibc answers unknown codes with "Unknown error N": that is no message text.
    if (result.rfind("Unknown error", 0) == 0)
        return {};
    return result;
}
