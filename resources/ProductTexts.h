#pragma once

// The texts that name the product, for the layers below the pages (the search, the router's
// model, the frame), which take them from here rather than spell the product themselves.
namespace ProductTexts {
inline constexpr char kProductName[] = "Corvane";
inline constexpr char kWizardCaption[] = "Corvane Setup Wizard";
// The first line of a configuration file.
inline constexpr char kConfigurationFileHeader[] = "Corvane Configuration File";
// The search's messages.
inline constexpr char kRouterNotFound[] = "Unable to find the Corvane.\n\nPlease specify which serial port to use.";
inline constexpr char kPortNotConnected[] =
    "The serial port %s does not appear to be connected to the Corvane.\n\n"
    "Please make sure the Corvane is powered on and connected to %s.";
inline constexpr char kNoUsablePort[] = "No serial port can be found that can be used\nto access the Corvane.\n\n"
                                        "Either all serial ports are in use or none exist.";
// Why a port was given up: it answered, but not as the router does.
inline constexpr char kAnswersAsAnotherDevice[] = "something answers, but not as the Corvane";
// The router echoed another command than the one sent (the echo, then the line sent).
inline constexpr char kForeignEcho[] = "The Corvane echoed %s for %s; a register may have changed.";
} // namespace ProductTexts
