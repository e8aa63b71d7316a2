#include "gui/GuiBackend.h"

#include "gui/GuiDesktop.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

bool Set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// An X display of the form ":N" or ":N.S" on this machine is there when its socket is.
bool LocalXDisplayExists(const std::string& display)
{
    if (display.empty() || display[0] != ':')
        return true; // remote or unusual: let Qt try
    size_t screen = display.find('.');
    std::string number = display.substr(1, screen == std::string::npos ? std::string::npos : screen - 1);
    struct stat info;
    return stat(("/tmp/.X11-unix/X" + number).c_str(), &info) == 0;
}

} // namespace

bool GuiDisplayAvailable()
{
    if (Set("QT_QPA_PLATFORM"))
        return true;
    if (Set("WAYLAND_DISPLAY"))
        return true;
    return Set("DISPLAY") && LocalXDisplayExists(std::getenv("DISPLAY"));
}

std::unique_ptr<DesktopBackend> CreateGuiBackend(int& argc, char** argv, const GuiOptions& options)
{
    if (!GuiDisplayAvailable())
        return nullptr;
    return std::make_unique<GuiDesktop>(argc, argv, options);
}
