#include "platform/serial/PortDiagnosis.h"

#include "platform/os/LastError.h"
#include "platform/serial/PosixSerialDevice.h"
#include "platform/serial/SystemSerialPorts.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether this process runs with `gid` among its groups.
bool InGroup(gid_t gid)
{
    if (getegid() == gid)
        return true;
    int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    count = getgroups(count, groups.data());
    return count > 0 && std::find(groups.begin(), groups.begin() + count, gid) != groups.begin() + count;
}

const char* KindOf(const struct stat& st)
{
    if (S_ISREG(st.st_mode))
        return "a regular file";
    if (S_ISDIR(st.st_mode))
        return "a directory";
    if (S_ISFIFO(st.st_mode))
        return "a named pipe";
    if (S_ISCHR(st.st_mode))
        return "a device without terminal settings";
    return "no terminal";
}

}

PortDiagnosis PortDiagnosis::Of(const std::string& name)
{
    if (PosixSerialDevice::Open(name))
        return PortDiagnosis(Verdict::kOpens, 0);
    return OfFailure(name, GetLastError());
}

PortDiagnosis PortDiagnosis::OfFailure(const std::string& name, int error)
{
    const std::string path = PosixSerialDevice::DevicePath(name);
    struct stat st {};
    const bool exists = stat(path.c_str(), &st) == 0;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV:
        return PortDiagnosis(Verdict::kMissing, error);
    case EACCES:
    case EPERM: {
        PortDiagnosis diagnosis(Verdict::kPermission, error);
        // Joining the group helps only where the group may read and write the device.
        constexpr mode_t kGroupReadWrite = S_IRGRP | S_IWGRP;
        if (exists && (st.st_mode & kGroupReadWrite) == kGroupReadWrite && !InGroup(st.st_gid))
            diagnosis.group = SystemSerialPorts::OwningGroup(path);
        return diagnosis;
    }
    case EBUSY: {
        PortDiagnosis diagnosis(Verdict::kInUse, error);
        diagnosis.holders = PortHolders::Of(path);
        return diagnosis;
    }
    case ENOTTY:
    case EISDIR: {
        PortDiagnosis diagnosis(Verdict::kNotSerial, error);
        diagnosis.kind = exists ? KindOf(st) : "no terminal";
        return diagnosis;
    }
    default:
        return PortDiagnosis(Verdict::kFailed, error);
    }
}

std::string PortDiagnosis::Text() const
{
    switch (verdict) {
    case Verdict::kOpens:
        return "this user can open it";
    case Verdict::kMissing:
        return error == ENOENT || error == ENOTDIR ? "does not exist" : "no device is connected behind it";
    case Verdict::kPermission:
        if (group.empty())
            return "permission denied";
        return "permission denied: it belongs to the group \"" + group + "\", which this user is not in; "
               "join it with sudo adduser \"$USER\" " + group + ", then log in again";
    case Verdict::kInUse: {
        std::string text = "in use by another program";
        for (size_t i = 0; i < holders.size(); ++i) {
            const PortHolders::Holder& holder = holders[i];
            text += i == 0 ? ": " : ", ";
            const std::string process = "process " + std::to_string(holder.pid);
            text += holder.name.empty() ? process : holder.name + " (" + process + ")";
        }
        return text;
    }
    case Verdict::kNotSerial:
        return "not a serial port (" + kind + ")";
    case Verdict::kFailed:
        break;
    }
    return "cannot be used: " + SystemErrorText(error);
}
