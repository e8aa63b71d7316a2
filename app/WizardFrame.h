#pragma once

#include "platform/window/ErrorReporter.h"
#include "app/WizardPage.h"
#include "app/WizardStart.h"
#include "platform/window/AnimationControl.h"
#include "platform/window/Font.h"
#include "resources/ProductTexts.h"

#include <string>
#include <vector>

// The wizard frame: the modal dialog the program is. It shows the picture, the busy or idle
// animation below it and, on its right, the current page; it opens the welcome page and ends
// its modal run when the welcome page reports Exit. Its system menu carries the About item.
// Pages still open when the frame goes are destroyed newest first.
class WizardFrame : public WizardPage {
public:
    // The caption of the frame and of every message box.
    static constexpr const char* kCaption = ProductTexts::kWizardCaption;
    static constexpr int kTemplateId = TemplateId::kFrame;
    static constexpr int kAboutCommand = 16;

    // `start` holds what the program hands in: the first flow page, the settings, the clips' folders.
    explicit WizardFrame(Window* parentWindow, WizardStart start = {});

    // The program's settings, as handed in.
    const Settings& GetSettings() const { return start.settings; }

    // Switch which animation shows; nothing happens unless both clips are open.
    void ShowBusy();
    void ShowIdle();
    bool IsAnimationReady() const { return animationReady; }

    // The welcome page ended the wizard: the modal run ends with `code`.
    void OnPageReturn(int code) override;

    // Where the clips are looked for, in this order (before the frame is run), over those of the
    // start values.
    void SetClipDirectories(std::vector<std::string> directories);
    // The program's full path, from /proc/self/exe unless set (before the frame is run).
    void SetProgramPath(std::string path);

    // The title font rule: bold, height 14, on the frame's font, `frameFont` may be null.
    static Font TitleFontFor(const Font* frameFont);

protected:
    bool OnInitDialog() override;
    // The close box ends the modal run with the cancel code.
    void OnCancel() override;

private:
    void EnterProgramDirectory();
    void AddAboutItem();
    void MakeTitleFont();
    void CreateAnimations();
    bool CreateAnimation(AnimationControl& animation, int placeholderId);
    std::string ClipPath(const std::string& name) const;
    void OnSystemCommand(int command);
    // Destroys the pages still open when the frame goes.
    void ClosePages();

    bool animationReady = false;
    AnimationControl busyAnimation;
    AnimationControl idleAnimation;
    AnimationControl* busy = nullptr; // not owned: busyAnimation once it is created
    AnimationControl* idle = nullptr; // not owned: idleAnimation once it is created
    ErrorReporter reporter;
    WizardStart start;
    std::string programPath;
};

// The running frame: set just before its modal run, null again after. Parent of every page
// window and owner of every message box and popup.
extern WizardFrame* theFrame;
// The bold font of every page's title (control 1037); null until the frame has started, then
// kept for the rest of the process.
extern const Font* theTitleFont;
