#include "platform/os/LastError.h"

#include <cstring>

namespace {
thread_local int lastError = 0;
}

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
