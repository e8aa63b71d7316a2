#include "programs/ProgramOptions.h"

#include <filesystem>
#include <memory>
#include <sstream>
#include <sys/stat.h>

namespace {

constexpr size_t kNameColumn = 30;
constexpr size_t kLineWidth = 79;

// --help as our programs print it: usage first, then what the program does, then the options
// with their texts wrapped to the terminal's width.
class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter() { column_width(kNameColumn); }

    // Emptied here because CLI11 prints the description ahead of the usage; make_usage puts it
    // after.
    std::string make_description(const CLI::App*) const override { return ""; }
    std::string make_usage(const CLI::App* app, std::string name) const override
    {
        return CLI::Formatter::make_usage(app, std::move(name)) + app->get_description() + "\n";
    }
    std::string make_option_desc(const CLI::Option* option) const override
    {
        // The texts start at column 30, which leaves 79 - 30 = 49 characters a line.
        return Wrap(CLI::Formatter::make_option_desc(option), kLineWidth - kNameColumn);
    }

private:
    // Words are split at white space and joined anew, so line breaks in a help text do not
    // survive. A word longer than the width gets a line of its own, uncut.
    static std::string Wrap(const std::string& text, size_t width)
    {
        std::string wrapped;
        size_t lineLength = 0;
        std::istringstream words(text);
        std::string word;
        while (words >> word) {
            // The 1 is the space between: at width 49 a line of 44 still takes a word of 4 (44 + 1
            // + 4 = 49), but not one of 5.
            if (lineLength > 0 && lineLength + 1 + word.size() > width) {
                wrapped += '\n';
                lineLength = 0;
            } else if (lineLength > 0) {
                wrapped += ' ';
                ++lineLength;
            }
            wrapped += word;
            lineLength += word.size();
        }
        return wrapped;
    }
};

}

namespace ProgramOptions {

std::string Absolute(const std::string& path, const std::string& startDirectory)
{
    // An empty path stays empty, so an option that was not given still reads as not given.
    if (path.empty() || path.front() == '/' || startDirectory.empty())
        return path;
    // Worked out on the text alone: "../a.ini" from "/home/u" gives "/home/a.ini". The file need
    // not exist and links are not followed.
    return (std::filesystem::path(startDirectory) / path).lexically_normal().string();
}

bool SameFile(const std::string& a, const std::string& b)
{
    // Equal spelling is enough even when there is no such file yet; otherwise both must exist.
    if (a == b)
        return true;
    // An inode number is unique only within its device, so both are compared.
    struct stat first {}, second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

void Prepare(CLI::App& app, const char* footer)
{
    // Replaces CLI11's own help flag, so there is no -h.
    app.set_help_flag("--help", "show this help and exit");
    app.formatter(std::make_shared<HelpFormatter>());
    app.footer(footer);
    // Leftover arguments then raise the ExtrasError that Run puts into words.
    app.allow_extras(false);
}

namespace {

// CLI11 words a missing value or a value given to a flag in its own terms; say which option
// and what it wants.
std::string MismatchText(CLI::App& app, int argc, const char* const* argv)
{
    // Finds the first argument that explains the error. If none does, the result is "" and Run
    // falls back on CLI11's text.
    for (int at = 1; at < argc; ++at) {
        const std::string arg = argv[at];
        const size_t equals = arg.find('=');
        // "--log=x" is looked up as "--log"; without a '=' the whole argument is taken.
        const CLI::Option* option = app.get_option_no_throw(arg.substr(0, equals));
        if (!option || arg.rfind("--", 0) != 0)
            continue;
        const bool flag = option->get_items_expected_max() == 0;
        if (flag && equals != std::string::npos)
            return "option " + arg.substr(0, equals) + " takes no value";
        // A missing value is recognised only at the last argument: a final "--log" gives "option
        // --log needs FILE".
        if (!flag && equals == std::string::npos && at + 1 == argc)
            return "option " + arg + " needs " + option->get_type_name();
    }
    return "";
}

}

bool Run(CLI::App& app, int argc, const char* const* argv, bool& help, std::string& error)
{
    help = false;
    try {
        app.parse(argc, argv);
        return true;
    } catch (const CLI::CallForHelp&) {
        help = true;
        return true;
    } catch (const CLI::ExtrasError&) {
        const std::vector<std::string> extras = app.remaining();
        const std::string first = extras.empty() ? std::string() : extras.front();
        error = (first.rfind('-', 0) == 0 ? "unknown option '" : "unexpected argument '") + first + "'";
    } catch (const CLI::ArgumentMismatch& failure) {
        error = MismatchText(app, argc, argv);
        if (error.empty())
            error = failure.what();
    } catch (const CLI::ParseError& failure) {
        error = failure.what();
    }
    return false;
}

}
