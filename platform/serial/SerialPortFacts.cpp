/*
 * Gathers what sysfs and /dev/serial/by-id tell about one port without opening it. Read resolves
 * the path to a device name, and that name keys the rest: the tty's driver link, the USB
 * attributes above its device directory, and the by-id links that end in it. Whatever cannot be
 * read stays empty, so there is no error result.
 */
#include "platform/serial/SerialPortFacts.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <unistd.h>

namespace {

constexpr int kUsbLevelsUp = 4; // tty device, interface, USB device: a few steps up at most

std::string BaseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LinkTarget(const std::string& path)
{
    char buffer[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length.
    ssize_t n = readlink(path.c_str(), buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

std::string RealPath(const std::string& path)
{
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

std::string FirstLine(const std::string& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The USB device above a tty's device directory: the first folder up that has an idVendor.
void ReadUsb(const std::string& deviceDirectory, SerialPortFacts& facts)
{
    // Links are resolved first, because cutting names off the unresolved path would climb the tty
    // class folders instead of the device tree.
    std::string directory = RealPath(deviceDirectory);
    for (int level = 0; level < kUsbLevelsUp && !directory.empty(); ++level) {
        if (access((directory + "/idVendor").c_str(), R_OK) == 0) {
            facts.usbVendor = FirstLine(directory + "/idVendor");
            facts.usbProduct = FirstLine(directory + "/idProduct");
            facts.usbSerial = FirstLine(directory + "/serial");
            std::string maker = FirstLine(directory + "/manufacturer");
            std::string product = FirstLine(directory + "/product");
            facts.usbName = maker.empty() || product.empty() ? maker + product : maker + " " + product;
            return;
        }
        // The resolved path is absolute, so a slash is always found; /sys is cut to "", which ends
        // the loop.
        directory.resize(directory.rfind('/'));
    }
}

}

SerialPortFacts SerialPortFacts::Read(const std::string& root, const std::string& path)
{
    SerialPortFacts facts;
    facts.device = RealPath(path);
    // A device straight under /dev is a tty of the listing; the system's own ports need not exist
    // here when `root` is another system's copy.
    const std::string device = facts.device.empty() ? path : facts.device;
    // The search starts after "/dev/": /dev/ttyS0 passes, while /dev/pts/3 has another slash at 8
    // and returns with only `device` set.
    if (!device.starts_with("/dev/") || device.find('/', 5) != std::string::npos)
        return facts;
    const std::string name = BaseName(device);
    const std::string tty = root + "/sys/class/tty/" + name;
    facts.driver = BaseName(LinkTarget(tty + "/device/driver"));
    if (!facts.driver.empty())
        ReadUsb(tty + "/device", facts);

    const std::string byIdDirectory = root + "/dev/serial/by-id";
    if (DIR* listing = opendir(byIdDirectory.c_str())) {
        while (dirent* entry = readdir(listing)) {
            std::string link = entry->d_name;
            // Only the last part of the target counts, so a relative link such as ../../ttyUSB0
            // matches ttyUSB0.
            if (link != "." && link != ".." && BaseName(LinkTarget(byIdDirectory + "/" + link)) == name)
                facts.byId.push_back("/dev/serial/by-id/" + link);
        }
        closedir(listing);
        std::sort(facts.byId.begin(), facts.byId.end());
    }
    return facts;
}
