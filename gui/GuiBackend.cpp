#include "gui/GuiBackend.h"

#include "gui/GuiDesktop.h"

#include <QDir>
#include <QLibraryInfo>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <optional>
#include <string>
#include <thread>

namespace {

bool Set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// A display that refuses us (another user's, a stale forwarding, a compositor that is gone)
// makes Qt abort, so we connect once through the client library Qt's own plugin uses and close
// again. The library is loaded at run time, as Qt loads it: when it is not there, neither can
// Qt's plugin be.
template <class Use>
bool WithLibrary(const char* library, Use use)
{
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    bool result = use([handle](const char* name) { return dlsym(handle, name); });
    dlclose(handle);
    return result;
}

constexpr int kConnectAttempts = 3;
constexpr auto kConnectRetryPause = std::chrono::milliseconds(100);

bool XDisplayAnswers()
{
    if (!Set("DISPLAY"))
        return false;
    return WithLibrary("libxcb.so.1", [](auto symbol) {
        auto connect = reinterpret_cast<void* (*)(const char*, int*)>(symbol("xcb_connect"));
        auto hasError = reinterpret_cast<int (*)(void*)>(symbol("xcb_connection_has_error"));
        auto disconnect = reinterpret_cast<void (*)(void*)>(symbol("xcb_disconnect"));
        if (!connect || !hasError || !disconnect)
            return false;
        // xcb hands back an object in an error state rather than null. A server busy with many
        // clients at once may drop a new one before it is set up: a display is given up only
        // when a few tries in a row fail.
        for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
            if (attempt > 0)
                std::this_thread::sleep_for(kConnectRetryPause);
            void* connection = connect(nullptr, nullptr);
            bool answered = connection && hasError(connection) == 0;
            if (connection)
                disconnect(connection);
            if (answered)
                return true;
        }
        return false;
    });
}

bool WaylandDisplayAnswers()
{
    if (!Set("WAYLAND_DISPLAY"))
        return false;
    return WithLibrary("libwayland-client.so.0", [](auto symbol) {
        auto connect = reinterpret_cast<void* (*)(const char*)>(symbol("wl_display_connect"));
        auto disconnect = reinterpret_cast<void (*)(void*)>(symbol("wl_display_disconnect"));
        void* display = connect && disconnect ? connect(nullptr) : nullptr;
        if (display)
            disconnect(display);
        return display != nullptr;
    });
}

bool PluginInstalled(const QString& platform)
{
    QStringList folders = QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH")).split(':', Qt::SkipEmptyParts);
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString& folder : folders)
        if (!QDir(folder + QStringLiteral("/platforms")).entryList({"libq" + platform + "*.so"}).isEmpty())
            return true;
    return false;
}

// Whether Qt can start with this platform name (as QT_QPA_PLATFORM spells it, arguments after ':').
bool PlatformWorks(const QString& entry)
{
    const QString name = entry.section(':', 0, 0);
    if (name == QLatin1String("xcb"))
        return XDisplayAnswers();
    if (name.startsWith(QLatin1String("wayland")))
        return WaylandDisplayAnswers();
    return true; // offscreen, minimal, vnc and the like need no display to connect to
}

// The QT_QPA_PLATFORM to start Qt with: the one given when one of its entries works (Qt tries
// them in order), else the display that answers; nothing when none does.
std::optional<std::string> PlatformToUse()
{
    if (Set("QT_QPA_PLATFORM")) {
        const std::string given = std::getenv("QT_QPA_PLATFORM");
        for (const QString& entry : QString::fromStdString(given).split(';', Qt::SkipEmptyParts))
            if (PlatformWorks(entry))
                return given;
        return std::nullopt;
    }
    const bool wayland = WaylandDisplayAnswers() && PluginInstalled(QStringLiteral("wayland"));
    const bool x = XDisplayAnswers();
    if (wayland && x)
        return ""; // Qt's own choice works either way
    if (wayland)
        return "wayland";
    if (x)
        return "xcb";
    return std::nullopt;
}

} // namespace

bool GuiDisplayAvailable()
{
    return PlatformToUse().has_value();
}

std::unique_ptr<DesktopBackend> CreateGuiBackend(int& argc, char** argv, const GuiOptions& options)
{
    std::optional<std::string> platform = PlatformToUse();
    if (!platform)
        return nullptr;
    const bool chosen = !platform->empty() && !Set("QT_QPA_PLATFORM");
    // Only Qt hears of our choice; programs the wizard starts see the environment it was given.
    if (chosen)
        setenv("QT_QPA_PLATFORM", platform->c_str(), 1);
    auto desktop = std::make_unique<GuiDesktop>(argc, argv, options);
    if (chosen)
        unsetenv("QT_QPA_PLATFORM");
    return desktop;
}
