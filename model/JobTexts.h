#pragma once

#include "model/ConfigurationFile.h"

#include <string>

// The words the tools' jobs end with, one place for the pages' message boxes and the commands'
// messages alike.
struct JobTexts {
    static constexpr const char* kSaved = "Configuration settings successfully saved.";
    static constexpr const char* kRestored = "Configuration settings successfully restored.";
    // One %s each: the file's path.
    static constexpr const char* kNotRestored = "Unable to completely restore Corvane configuration\nfrom file %s.";
    static constexpr const char* kImageNotOpened = "Error opening firmware file %s.";
    static constexpr const char* kImageInvalid = "Firmware file %s is not valid.";
    static constexpr const char* kDownloadFailed = "Download of firmware file %s failed.";
    static constexpr const char* kNoAnswerAfterDownload = "The Corvane did not answer after the download.";
    // One %s: the number dialled (without the prefixes, the user's own setting).
    static constexpr const char* kTestCallFailed = "Test call to %s has failed.";
    static constexpr const char* kTestCallDone = "Test call successfully completed.";
    // One %d: the step that failed.
    static constexpr const char* kRegistrationStepFailed
        = "During the sending of the registration data,\nan error was detected at step %d.\n\n"
          "The registration data has NOT been successfully sent.";
    // One %s: the registers not put back.
    static constexpr const char* kModesNotRestored
        = "Unable to restore the router's operating mode after the registration call.\n\nNot restored: %s.";

    // What to tell of a save of `path` that ended with `outcome` (not Done).
    static std::string SaveFailure(ConfigurationFile::Outcome outcome, const std::string& path);
    // What to tell of a load of `path` that ended with `outcome` (not Done) at `line`.
    static std::string LoadFailure(ConfigurationFile::Outcome outcome, const std::string& path, long line);
};
