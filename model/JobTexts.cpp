/*
 * Picks the sentence for a failed save or load from its outcome and puts in the path.
 */
#include "model/JobTexts.h"

#include "platform/os/TextFormat.h"

std::string JobTexts::SaveFailure(ConfigurationFile::Outcome outcome, const std::string& path)
{
    if (outcome == ConfigurationFile::Outcome::CannotCreate)
        return FormatText("Error creating configuration file %s.", path.c_str());
    // Takes every outcome but CannotCreate, so a caller must not pass Done.
    return FormatText("Error writing configuration file %s.", path.c_str());
}

std::string JobTexts::LoadFailure(ConfigurationFile::Outcome outcome, const std::string& path, long line)
{
    switch (outcome) {
    case ConfigurationFile::Outcome::CannotOpen:
        return FormatText("Error opening configuration file %s.", path.c_str());
    case ConfigurationFile::Outcome::LineInError:
        return FormatText("Configuration file %s has an error at line %ld.", path.c_str(), line);
    // CannotRead ends here, as would Done, so success has to be sorted out before the call.
    default:
        return FormatText("Error reading configuration file %s.", path.c_str());
    }
}
