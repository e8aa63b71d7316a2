/*
 * Drives the wizard through `user` as far as the tools page, then starts a tool and reads what it
 * shows. OpenTools comes first, since StartTool clicks a tool by its text on that page. The other
 * helpers look at an open dialog, box or port, or prepare a file.
 */
#include "ToolsRun.h"

#include "model/RouterDevice.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

void ToolsRun::OpenTools()
{
    // A failed ASSERT returns only from this helper, so the calling test still runs on.
    StartWizard();
    SearchToDone();
    OpenOptions();
    ASSERT_TRUE(user->Click("Access the Corvane Tools Menu"));
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_EQ(PageTitle(), kToolsTitle);
}

void ToolsRun::StartTool(const char* tool)
{
    ASSERT_TRUE(user->Click(tool));
    ASSERT_TRUE(user->Click("Next >"));
}

FileDialog* ToolsRun::AwaitFileDialog()
{
    user->WaitUntil([this] { return user->OpenFileDialog() != nullptr; }, 1000);
    return user->OpenFileDialog();
}

std::string ToolsRun::TakeMessage()
{
    // Read before the answer, while the box is still the active one.
    std::string seen = user->ActiveCaption() + ": " + user->MessageText();
    EXPECT_TRUE(user->Answer("OK")) << seen;
    return seen;
}

bool ToolsRun::PortSettingsRestored()
{
    bool restored = false;
    user->Inspect([&] {
        auto* search = static_cast<SearchPage*>(theOptionsPage->Owner());
        RouterLink* link = search->Device()->Link();
        LineSettings now;
        // A missing link or a failed GetState counts as not restored.
        restored = link && link->Port().GetState(now) && now == link->PortSettings();
    });
    return restored;
}

ProgressControl* ToolsRun::FirmwareProgress() const
{
    Window* holder = user->Find(1104);
    if (auto* bar = dynamic_cast<ProgressControl*>(holder))
        return bar;
    if (holder)
        for (Window* child : holder->Children())
            if (auto* bar = dynamic_cast<ProgressControl*>(child))
                return bar;
    return nullptr;
}

void MakeSocket(const std::string& path)
{
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The zeroed struct and the spared last byte keep the path terminated.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    // Closing leaves the bound entry in the file system.
    close(fd);
}
