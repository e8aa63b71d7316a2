/*
 * Checks the verdict and the exact sentence that PortDiagnosis gives for a path. Most tests let
 * Of() examine something real, such as a pseudo-terminal or a file in a temporary directory; the
 * group test hands OfFailure() an error code instead, so no open has to fail. Sentences are
 * compared whole, so a change of wording has to be made here as well.
 */
#include "platform/serial/PortDiagnosis.h"

#include "tests/support/PortHolderProcess.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Verdict = PortDiagnosis::Verdict;

TEST(PortDiagnosisTest, SaysWhatAPathIsWhenItIsNoUsablePort)
{
    TempDirectory directory;
    const std::string file = directory.File("capture.bin");
    WriteWholeFile(file, "not a port");
    PtyPair pty;
    ASSERT_FALSE(pty.slavePath.empty());
    struct Case {
        std::string path;
        Verdict verdict;
        std::string text;
    };
    // The last row separates a device from a port: /dev/null can be opened and is no regular file,
    // yet it has no terminal settings.
    const Case cases[] = {
        {pty.slavePath, Verdict::kOpens, "this user can open it"},
        {directory.File("gone"), Verdict::kMissing, "does not exist"},
        {file, Verdict::kNotSerial, "not a serial port (a regular file)"},
        {directory.Path(), Verdict::kNotSerial, "not a serial port (a directory)"},
        {"/dev/null", Verdict::kNotSerial, "not a serial port (a device without terminal settings)"},
    };
    for (const Case& c : cases) {
        const PortDiagnosis diagnosis = PortDiagnosis::Of(c.path);
        EXPECT_EQ(diagnosis.GetVerdict(), c.verdict) << c.path;
        EXPECT_EQ(diagnosis.Text(), c.text) << c.path;
    }
}

TEST(PortDiagnosisTest, APortHeldByAnotherProcessNamesTheHolder)
{
    PtyPair pty;
    ASSERT_FALSE(pty.slavePath.empty());
    PortHolderProcess holder(pty.slavePath, "port-holder");
    // Until the other process holds the port the verdict would be kOpens, so the test stops here
    // if the holder did not get that far.
    ASSERT_TRUE(holder.Ready());

    const PortDiagnosis diagnosis = PortDiagnosis::Of(pty.slavePath);
    EXPECT_EQ(diagnosis.GetVerdict(), Verdict::kInUse);
    EXPECT_EQ(diagnosis.Text(),
              "in use by another program: port-holder (process " + std::to_string(holder.Pid()) + ")");
}

TEST(PortDiagnosisTest, AFileThisUserMayNotOpenIsAPermissionProblem)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permission does not stop an open by root";
    TempDirectory directory;
    const std::string file = directory.File("locked");
    WriteWholeFile(file, "");
    // Mode 0 shuts out the owner too. The path is a regular file, but the expected verdict is
    // kPermission and not kNotSerial.
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
    const PortDiagnosis diagnosis = PortDiagnosis::Of(file);
    EXPECT_EQ(diagnosis.GetVerdict(), Verdict::kPermission);
    EXPECT_EQ(diagnosis.Text(), "permission denied"); // the group may not open it either
}

TEST(PortDiagnosisTest, PermissionDeniedByAGroupNamesItAndTheCommandThatJoinsIt)
{
    // A device of a group this process is not in, readable and writable by that group.
    group* other = nullptr;
    setgrent();
    while ((other = getgrent()) && other->gr_gid == getegid()) {
    }
    endgrent();
    ASSERT_NE(other, nullptr);
    // getgrent returns storage that later group lookups may overwrite, so the name is copied
    // before the diagnosis runs.
    const std::string name = other->gr_name;
    TempDirectory directory;
    const std::string port = directory.File("ttyUSB0");
    WriteWholeFile(port, "");
    // An owner id of -1 leaves the owner as it is and changes the group alone.
    if (chown(port.c_str(), static_cast<uid_t>(-1), other->gr_gid) != 0)
        GTEST_SKIP() << "this user cannot give a file to another group";
    // With 0660 joining the group would really help, so the text names it; the mode 0 file above
    // gets the bare "permission denied".
    ASSERT_EQ(chmod(port.c_str(), 0660), 0);

    const PortDiagnosis diagnosis = PortDiagnosis::OfFailure(port, EACCES);
    EXPECT_EQ(diagnosis.GetVerdict(), Verdict::kPermission);
    EXPECT_EQ(diagnosis.Text(), "permission denied: it belongs to the group \"" + name +
                                    "\", which this user is not in; join it with sudo adduser \"$USER\" " +
                                    name + ", then log in again");
}

}
