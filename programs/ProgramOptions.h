#pragma once

#include <CLI/CLI.hpp>

#include <span>
#include <string>

// One option of a program: its table row is its --help line and its handler at once.
template <class Target>
struct OptionRow {
    const char* name;
    const char* argument; // nullptr: a flag
    const char* help;
    // Applies the value ("" for a flag) to the options read so far; false with `why` saying what
    // is wrong with the value.
    bool (*apply)(Target& target, const std::string& value, std::string& why);
};

// What the two programs share in reading their command lines.
namespace ProgramOptions {

// `path` as an absolute path: relative paths are taken against `startDirectory`.
std::string Absolute(const std::string& path, const std::string& startDirectory);
// True when the two paths name one file: the same path, or (through links, other spellings)
// the same file on disk.
bool SameFile(const std::string& a, const std::string& b);
// Sets the layout both programs' --help uses.
void Prepare(CLI::App& app, const char* footer);
// Runs the parse; false with `error` set to a message for the user. `help` is set by --help.
bool Run(CLI::App& app, int argc, const char* const* argv, bool& help, std::string& error);

// Puts every row of `table` on `app`, each applied to `target` in the order of the command line.
template <class Target>
void AddTable(CLI::App& app, std::span<const OptionRow<Target>> table, Target& target)
{
    for (const OptionRow<Target>& row : table) {
        auto apply = [&row, &target](const std::string& value) {
            std::string why;
            if (!row.apply(target, value, why))
                throw CLI::ValidationError(std::string("option ") + row.name,
                                           row.argument ? "'" + value + "' " + why : why);
        };
        CLI::Option* option;
        if (row.argument) {
            option = app.add_option(row.name, [apply](const CLI::results_t& values) {
                             for (const std::string& value : values)
                                 apply(value);
                             return true;
                         }, row.help);
            option->type_name(row.argument)->expected(1)->allow_extra_args(false);
        } else {
            option = app.add_flag_callback(row.name, [apply] { apply(""); }, row.help);
            option->disable_flag_override();
        }
        option->trigger_on_parse()->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }
}

}
