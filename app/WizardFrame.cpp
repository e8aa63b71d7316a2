#include "app/WizardFrame.h"

#include "app/AboutDialog.h"
#include "app/OpenWindow.h"
#include "app/WelcomePage.h"
#include "platform/os/LastError.h"
#include "platform/window/Desktop.h"
#include "platform/os/ProgramPaths.h"
#include "resources/DialogTemplates.h"

#include <cerrno>
#include <strings.h>
#include <unistd.h>

#include <optional>

namespace {

constexpr uint32_t kAnimationStyle =
    AnimationControl::kCenter | AnimationControl::kTransparent | AnimationControl::kAutoPlay;

// The title font lives as long as the process, as the pages keep pointing at it.
std::optional<Font> titleFontStorage;

// A font without a height has no logical description to build a variant from.
bool ReadLogicalFont(const Font& font, Font& logical)
{
    if (font.height == 0)
        return false;
    logical = font;
    return true;
}

// The system keeps flags of its own in the low four bits of a system command.
constexpr int kSystemCommandFlags = 0xF;
// The title's height in logical units, bold on the frame's font.
constexpr int kTitleFontHeight = 14;

}

WizardFrame* theFrame = nullptr;
const Font* theTitleFont = nullptr;

WizardFrame::WizardFrame(Window* parentWindow, WizardStart start)
    : WizardPage(kTemplateId, parentWindow), start(std::move(start)), programPath(ProgramPaths::ExecutablePath())
{
    TheDesktop().SetApplicationName(kCaption);
    MapSystemCommand([this](int command) { OnSystemCommand(command); });
    MapDestroy([this] { ClosePages(); });
}

void WizardFrame::SetClipDirectories(std::vector<std::string> directories)
{
    start.clipDirectories = std::move(directories);
}

void WizardFrame::SetProgramPath(std::string path)
{
    programPath = std::move(path);
}

bool WizardFrame::OnInitDialog()
{
    TheDesktop().SetMainWindow(this);
    EnterProgramDirectory();
    AddAboutItem();
    MakeTitleFont();
    CreateAnimations();
    OpenWindow(std::make_unique<WelcomePage>(this, start.pages));
    return true;
}

// The program finds its files beside itself: unless the working directory already leads to the
// program (the same path, or a directory above it), the program's directory becomes it.
void WizardFrame::EnterProgramDirectory()
{
    std::string current = ProgramPaths::CurrentDirectory();
    size_t shorter = std::min(current.size(), programPath.size());
    if (strncasecmp(current.c_str(), programPath.c_str(), shorter) == 0)
        return;
    size_t slash = programPath.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return;
    std::string directory = programPath.substr(0, slash);
    if (chdir(directory.c_str()) != 0) {
        SetLastError(errno);
        reporter.Format("Unable to change current working directory to %s", directory.c_str());
        reporter.ShowLastError(theFrame);
    }
}

void WizardFrame::AddAboutItem()
{
    std::string about = DialogTemplates::LoadString(StringId::kAboutItem);
    if (about.empty())
        return;
    AppendSystemMenuSeparator();
    AppendSystemMenuItem(kAboutCommand, about);
}

void WizardFrame::MakeTitleFont()
{
    theTitleFont = nullptr;
    titleFontStorage = TitleFontFor(GetFont());
    theTitleFont = &*titleFontStorage;
}

Font WizardFrame::TitleFontFor(const Font* frameFont)
{
    if (!frameFont)
        return Font{"", kTitleFontHeight, kFontWeightBold};
    Font logical;
    if (!ReadLogicalFont(*frameFont, logical))
        return *frameFont;
    logical.height = kTitleFontHeight;
    logical.weight = kFontWeightBold;
    return logical;
}

void WizardFrame::CreateAnimations()
{
    // animationReady ends up true only if both controls are created and both clips open; the first
    // failure skips the remaining steps. ShowBusy and ShowIdle test it before they use the two
    // pointers, which stay null when a control is missing.
    animationReady = CreateAnimation(busyAnimation, ControlId::kBusyAnimation);
    if (animationReady)
        animationReady = CreateAnimation(idleAnimation, ControlId::kIdleAnimation);
    if (animationReady) {
        busy = &busyAnimation;
        idle = &idleAnimation;
        if (!busy->Open(ClipPath("Busy.avi")))
            animationReady = false;
        else if (!idle->Open(ClipPath("Idle.avi")))
            animationReady = false;
    }
    ShowIdle();
}

bool WizardFrame::CreateAnimation(AnimationControl& animation, int placeholderId)
{
    Window* placeholder = GetDlgItem(placeholderId);
    if (!placeholder)
        return false;
    return animation.Create(placeholder, placeholderId, placeholder->GetClientRect(), kAnimationStyle);
}

std::string WizardFrame::ClipPath(const std::string& name) const
{
    if (std::string path = ProgramPaths::FindFile(name, start.clipDirectories); !path.empty())
        return path;
    // Not installed: the bare name, found in the working directory if anywhere.
    return name;
}

void WizardFrame::ShowBusy()
{
    if (!animationReady)
        return;
    idle->ShowWindow(kHide);
    busy->ShowWindow(kShow);
}

void WizardFrame::ShowIdle()
{
    if (!animationReady)
        return;
    busy->ShowWindow(kHide);
    idle->ShowWindow(kShow);
}

void WizardFrame::OnPageReturn(int code)
{
    EndDialog(code);
}

void WizardFrame::OnCancel()
{
    EndDialog(kIdCancel);
}

// Newest first, so that each page goes while the pages it borrows from (the search page's router
// device) are still there: a page can still end its call or transfer on its way out.
void WizardFrame::ClosePages()
{
    std::vector<Window*> pages;
    for (Window* child : Children())
        if (child->IsDialog())
            pages.push_back(child);
    for (auto page = pages.rbegin(); page != pages.rend(); ++page)
        (*page)->DestroyWindow();
}

void WizardFrame::OnSystemCommand(int command)
{
    if ((command & ~kSystemCommandFlags) == kAboutCommand) {
        AboutDialog about(this);
        about.DoModal();
        return;
    }
    DefaultSystemCommand(command);
}
