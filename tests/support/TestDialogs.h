#pragma once

#include "platform/window/Dialog.h"
#include "platform/headless/HeadlessDesktop.h"

#include <functional>
#include <string>
#include <vector>

// Templates for the window model's tests: a top-level frame, a page inside it and a popup.
extern const DialogTemplate kTestFrameTemplate;
extern const DialogTemplate kTestPageTemplate;
extern const DialogTemplate kTestPopupTemplate;

// Control ids of the test page.
enum TestPageId {
    kTitle = 1037,
    kNext = 1040,
    kNumber = 1068,  // numeric, at most 5 characters
    kName = 1069,    // plain
    kFixed = 1071,
    kList = 1070,    // sorted drop-down list
    kEnable = 1066,  // auto check box
    kRadioA = 1080,  // auto radios, one group
    kRadioB = 1081,
    kProgress = 1090,
};

// A dialog whose behaviour a test gives as lambdas; it logs every notification ("clicked 1040",
// "changed 1068", "lost 1068", "selected 1070", "timer 1", "command 16", "destroy") and counts
// how often self-deleting ones were deleted.
class TestDialog : public Dialog {
public:
    TestDialog(const DialogTemplate* layout, Window* parent, bool deletesSelf);
    ~TestDialog() override;

    std::function<void(TestDialog&, int id)> onClick;
    std::function<void(TestDialog&, int id)> onTimer;
    std::function<void(TestDialog&, int id)> onCommand;
    std::function<void(TestDialog&)> onInit;
    std::function<void(TestDialog&, int code)> onPageReturn;
    std::vector<std::string> log;

    void PageReturn(int code)
    {
        if (onPageReturn)
            onPageReturn(*this, code);
    }
    void AppendMenu(int command, const std::string& text) { AppendSystemMenuItem(command, text); }

    static int deletions;

protected:
    bool OnInitDialog() override;
};

// A self-deleting page of the test page template inside `parent`, created.
TestDialog* OpenTestPage(Window* parent);

// Runs a test frame modally on the headless desktop's program thread; `init` runs inside the
// frame's OnInitDialog. `frame` points at it while it runs, `result` gets DoModal's value.
struct FrameRun {
    void Start(HeadlessDesktop& desktop, std::function<void(TestDialog& frame)> init);

    TestDialog* frame = nullptr; // not owned: the program thread's
    int result = 0;
};
