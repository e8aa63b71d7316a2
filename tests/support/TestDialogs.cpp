/*
 * Supplies the dialog layouts and the scriptable dialog on which the window model is tested. The
 * TestDialog constructor maps the notifications to handlers that write a log entry and then, for
 * clicks, timers and system commands, call the test's hook if it is set. FrameRun puts such a
 * dialog on the desktop as a modal frame, and OpenTestPage creates pages inside a parent.
 */
#include "tests/support/TestDialogs.h"

#include <string>

namespace {
using namespace ControlFlag;

constexpr ControlTemplate kFrameControls[] = {
    {1097, ControlKind::Animation, "", 10, 151, 102, 55},
};

constexpr ControlTemplate kPageControls[] = {
    {kTitle, ControlKind::Static, "Test Page", 7, 7, 236, 21},
    {kNumber, ControlKind::Edit, "", 7, 40, 80, 12, kNumeric | kTabStop, 0, 5},
    {kName, ControlKind::Edit, "", 7, 60, 80, 12, kTabStop},
    {kFixed, ControlKind::Edit, "fixed", 7, 80, 80, 12, ControlFlag::kReadOnly},
    {kList, ControlKind::ComboBox, "", 7, 100, 80, 60, kSorted | kTabStop},
    {kEnable, ControlKind::CheckBox, "Enable", 7, 120, 80, 10, kAutoCheck | kTabStop},
    {kRadioA, ControlKind::RadioButton, "Alpha", 7, 140, 80, 10, kAutoCheck | kGroup},
    {kRadioB, ControlKind::RadioButton, "Beta", 7, 150, 80, 10, kAutoCheck},
    {kProgress, ControlKind::ProgressBar, "", 7, 170, 200, 10, kGroup},
    {kNext, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kTabStop},
    {kIdCancel, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

constexpr ControlTemplate kPopupControls[] = {
    {1065, ControlKind::Static, "00:00", 57, 111, 31, 8},
    {kIdCancel, ControlKind::PushButton, "Cancel", 226, 113, 50, 14, kTabStop},
};
}

// A const at namespace scope is normally local to its source file; the extern declarations in the
// included header make these three visible to the tests.
const DialogTemplate kTestFrameTemplate {9000, "Test Frame", 0, 0, 367, 256,
    DialogStyle::kVisible | DialogStyle::kCaption | DialogStyle::kSysMenu, "MS Sans Serif", 8, kFrameControls};
const DialogTemplate kTestPageTemplate {9001, "", 116, 0, 250, 255, DialogStyle::kChild | DialogStyle::kVisible,
    "MS Sans Serif", 8, kPageControls};
const DialogTemplate kTestPopupTemplate {9002, "Test Popup", 0, 0, 283, 134,
    DialogStyle::kPopup | DialogStyle::kVisible | DialogStyle::kCaption, "MS Sans Serif", 8, kPopupControls};

int TestDialog::deletions = 0;

TestDialog::TestDialog(const DialogTemplate* layout, Window* parent, bool deletesSelf) : Dialog(layout, parent)
{
    if (deletesSelf)
        DeleteSelfAfterDestroy();
    MapClicked(kAnyId, [this](int id) {
        // The entry is written before the hook runs, so anything the hook triggers is logged after
        // its cause.
        log.push_back("clicked " + std::to_string(id));
        if (onClick)
            onClick(*this, id);
    });
    MapEditChanged(kAnyId, [this](int id) { log.push_back("changed " + std::to_string(id)); });
    MapEditLostFocus(kAnyId, [this](int id) { log.push_back("lost " + std::to_string(id)); });
    MapSelectionChanged(kAnyId, [this](int id) { log.push_back("selected " + std::to_string(id)); });
    MapTimer([this](int id) {
        log.push_back("timer " + std::to_string(id));
        if (onTimer)
            onTimer(*this, id);
    });
    MapSystemCommand([this](int id) {
        log.push_back("command " + std::to_string(id));
        // A hook replaces the default handling: a test that sets onCommand must call for the
        // default itself if it wants it.
        if (onCommand)
            onCommand(*this, id);
        else
            DefaultSystemCommand(id);
    });
    MapDestroy([this] { log.push_back("destroy"); });
}

TestDialog::~TestDialog()
{
    // The count is static because a self-deleting dialog is gone by the time a test looks; dialogs
    // owned elsewhere are not counted.
    if (DeletesSelf())
        ++deletions;
}

bool TestDialog::OnInitDialog()
{
    if (onInit)
        onInit(*this);
    return true;
}

TestDialog* OpenTestPage(Window* parent)
{
    // The page deletes itself after it is destroyed, so the caller must not delete the pointer,
    // nor use it after that.
    auto* page = new TestDialog(&kTestPageTemplate, parent, true);
    page->Create();
    return page;
}

void FrameRun::Start(HeadlessDesktop& desktop, std::function<void(TestDialog& frame)> init)
{
    // The lambda keeps a pointer to this FrameRun, which must therefore live until the frame has
    // ended.
    desktop.Start([this, init = std::move(init)] {
        TestDialog running(&kTestFrameTemplate, nullptr, false);
        // The hook has to be in place before DoModal, during which OnInitDialog calls it; frame is
        // set by then too, so init may use it.
        running.onInit = init;
        frame = &running;
        result = running.DoModal();
        // The dialog lives on this lambda's stack, so the pointer is cleared before it goes.
        frame = nullptr;
    });
}
