#pragma once

#include <string>

// The calling thread's last error: an errno value set explicitly by the platform call that
// failed, never read from the ambient errno later. 0 means no error.
int GetLastError();
void SetLastError(int code);

// The system's text for an error code, or "" when the system has none.
std::string SystemErrorText(int code);

// The code that stands for "an operation is still pending": never reported as an error.
constexpr int kErrorIoPending = 997;

// Codes of our own for a file that is not read because of its kind (the system has none);
// SystemErrorText knows their texts.
constexpr int kErrorIsFifo = 20001;
constexpr int kErrorIsDevice = 20002;
constexpr int kErrorNotRegularFile = 20003;
