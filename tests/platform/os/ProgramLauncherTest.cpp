/*
 * Starts one program that exists and one that does not, and checks the process id or the error
 * code.
 */
#include "platform/os/LastError.h"
#include "platform/os/ProgramLauncher.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/wait.h>

TEST(ProgramLauncher, SpawnsWithoutWaitingAndReportsAMissingProgram)
{
    pid_t pid = ProgramLauncher::Spawn("/bin/true", {});
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // Clearing the code first shows that ENOENT comes from this call.
    SetLastError(0);
    EXPECT_EQ(ProgramLauncher::Spawn("/nonexistent/program", {}), 0);
    EXPECT_EQ(GetLastError(), ENOENT);
}
