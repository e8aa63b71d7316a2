/*
 * Lists the ttys in sysfs that have a driver and are neither consoles nor ports without a UART.
 * The calls go in order: Open takes the directory handle, QueryInfo reads and sorts all names and
 * gives the handle up, and Next then hands out one path per call until kNoMoreItems. Filtering
 * happens in Next, which notes each tty it passes over in `leftOut` with the reason, so that list
 * is complete only at the end. Failures come back as errno values.
 */
#include "platform/serial/SystemSerialPorts.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Negative, so it cannot be mistaken for 0 (success) or an errno value, which is positive.
constexpr int kNoMoreItems = -1;
constexpr int kPortUnknown = 0; // the serial core's type of a port with no UART behind it

bool ReadWords(const std::string& file, std::vector<std::string>& words)
{
    std::ifstream in(file);
    if (!in)
        return false;
    std::string word;
    while (in >> word)
        words.push_back(word);
    return true;
}

// The first word of each line: the console devices the kernel writes to.
std::vector<std::string> FirstWords(const std::string& file)
{
    std::vector<std::string> words;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word;
        if (fields >> word)
            words.push_back(word);
    }
    return words;
}

}

// Compares digit runs by value and other characters one by one, so ttyS2 comes before ttyS10. The
// runs stay strings, so a long number cannot overflow: without leading zeros the shorter run is
// the smaller, and equal lengths compare as text.
bool SystemSerialPorts::NaturalLess(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei])))
                ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej])))
                ++ej;
            std::string da = a.substr(i, ei - i), db = b.substr(j, ej - j);
            // A run of zeros only finds npos, which min turns into the full length; "0" and "00"
            // both become "" and count as equal.
            da.erase(0, std::min(da.find_first_not_of('0'), da.size()));
            db.erase(0, std::min(db.find_first_not_of('0'), db.size()));
            if (da.size() != db.size())
                return da.size() < db.size();
            if (da != db)
                return da < db;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

std::string SystemSerialPorts::OwningGroup(const std::string& devicePath)
{
    struct stat st;
    if (stat(devicePath.c_str(), &st) != 0)
        return "";
    group* entry = getgrgid(st.st_gid);
    return entry ? entry->gr_name : "";
}

int SystemSerialPorts::Open()
{
    // Drops a handle and listing left from an earlier round.
    Close();
    std::string dir = root + "/sys/class/tty";
    DIR* handle = opendir(dir.c_str());
    if (!handle)
        return errno ? errno : ENOENT;
    directory = handle;
    return 0;
}

int SystemSerialPorts::QueryInfo()
{
    DIR* handle = static_cast<DIR*>(directory);
    if (!handle)
        return EBADF;
    names.clear();
    leftOut.clear();
    index = 0;
    for (;;) {
        // readdir returns null both at the end and on failure; only an errno cleared beforehand
        // tells them apart.
        errno = 0;
        dirent* entry = readdir(handle);
        if (!entry) {
            // Saved before closedir, which may change errno.
            int error = errno;
            closedir(handle);
            directory = nullptr;
            if (error)
                return error;
            break;
        }
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    consoles.clear();
    // Either source may be missing, and a name found in both does no harm, since the list is only
    // searched.
    ReadWords(root + "/sys/class/tty/console/active", consoles);
    for (const std::string& console : FirstWords(root + "/proc/consoles"))
        consoles.push_back(console);
    return 0;
}

int SystemSerialPorts::Next(std::string& path)
{
    while (index < names.size()) {
        // The index moves on before the checks, so after an error the following call resumes with
        // the next tty.
        const std::string& name = names[index++];
        std::string base = root + "/sys/class/tty/" + name;
        // A tty without a device behind it (virtual consoles, pseudo-terminals) is no port.
        char link[4096];
        if (readlink((base + "/device/driver").c_str(), link, sizeof link) < 0) {
            if (errno != ENOENT && errno != ENOTDIR)
                return errno;
            leftOut.push_back({name, kNoDriver});
            continue;
        }
        if (std::find(consoles.begin(), consoles.end(), name) != consoles.end()) {
            leftOut.push_back({name, kConsole});
            continue;
        }
        std::vector<std::string> type;
        // A tty whose type file is missing or empty is still listed.
        if (ReadWords(base + "/type", type) && !type.empty() && std::strtol(type[0].c_str(), nullptr, 10) == kPortUnknown) {
            leftOut.push_back({name, kUnknownUart});
            continue;
        }
        path = "/dev/" + name;
        return 0;
    }
    return kNoMoreItems;
}

void SystemSerialPorts::Close()
{
    if (directory)
        closedir(static_cast<DIR*>(directory));
    directory = nullptr;
    names.clear();
    consoles.clear();
    leftOut.clear();
    index = 0;
}
