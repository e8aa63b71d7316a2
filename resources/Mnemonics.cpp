/*
 * Pairs the texts of buttons and choices with their access keys in one constant table, handed out
 * as a span that stays valid for the whole run.
 */
#include "resources/DialogTemplates.h"

namespace {
// Next and Previous take the keys desktop wizards give them; OK and Cancel have Enter and Escape.
constexpr Mnemonic kMnemonics[] = {
    {"Next >", 'N'},
    {"< Previous", 'B'},
    {"Finish", 'F'},
    {"Start", 'S'},
    {"Exit", 'x'},
    {"Register Later", 'L'},
    {"Make Call", 'M'},
    {"Connect", 'C'},
    {"Add Modem", 'A'},
    {"Automatically Configure the Corvane", 'A'},
    {"Manually Configure the Corvane", 'M'},
    {"View the Corvane Configuration", 'V'},
    {"Access the Corvane Tools Menu", 'T'},
    {"Test the Corvane", 'T'},
    {"Register the Corvane", 'R'},
    {"Download New Firmware", 'D'},
    {"Save Configuration to a File", 'S'},
    {"Restore Configuration from a File", 'e'},
    {"Auto Select", 'A'},
    {"Point To Point (V.120)", 'T'},
    {"Internet Access (PPP)", 'P'},
    {"Internet Access (MP)", 'M'},
    {"Internet Access (MP+)", 'I'},
    {"Enable Phone Port 1", '1'},
    {"Enable Phone Port 2", '2'},
    {"Use the following prefix to reach an outside line.", 'o'},
    {"Use the following prefix to disable call waiting.", 'w'},
    {"Hardware", 'H'},
    {"Xon/Xoff", 'X'},
};
}

// Rows go by text, so a button reworded in its template needs the same wording here. A letter may
// serve several windows, as 'A' does for Add Modem and Auto Select, but on the tools page Register
// has 'R', so Restore takes 'e'.
std::span<const Mnemonic> Mnemonics()
{
    return kMnemonics;
}
