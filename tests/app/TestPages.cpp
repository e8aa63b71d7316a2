/*
 * Builds a chain of dialog pages for tests: a selection page whose Next button opens a flow page
 * at depth 1, and flow pages that open another one level deeper. The page constructors bind
 * buttons to handlers that either open a page or end the current one with a code. Constructors and
 * destructors also keep a shared set and two counters up to date, so a test can see which pages
 * exist.
 */
#include "TestPages.h"

#include "platform/os/TextFormat.h"

#include <array>

namespace TestPages {
namespace {

using namespace ControlFlag;

constexpr ControlTemplate kSelectionControls[] = {
    {1037, ControlKind::Static, "", 7, 7, 236, 21},
    {1050, ControlKind::RadioButton, "First choice", 7, 40, 100, 10, kAutoCheck | kGroup},
    {1051, ControlKind::RadioButton, "Second choice", 7, 54, 100, 10, kAutoCheck},
    {1040, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault},
    {1062, ControlKind::PushButton, "Exit", 193, 234, 50, 14},
};

// The FlowPage constructor maps a handler for each push button here except Cancel (2), so a new
// button needs its own MapClicked there.
constexpr ControlTemplate kFlowControls[] = {
    {1037, ControlKind::Static, "", 7, 7, 236, 21},
    {kEditId, ControlKind::Edit, "", 7, 40, 100, 12},
    {kFinishFlowId, ControlKind::PushButton, "Done", 7, 200, 50, 14},
    {kOddCodeId, ControlKind::PushButton, "Odd", 65, 200, 50, 14},
    {kLeaveId, ControlKind::PushButton, "Leave", 122, 200, 50, 14},
    {kGoneId, ControlKind::PushButton, "Gone", 179, 200, 50, 14},
    {1041, ControlKind::PushButton, "< Previous", 65, 234, 50, 14},
    {1040, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault},
    {2, ControlKind::PushButton, "Cancel", 193, 234, 50, 14},
};

constexpr DialogTemplate kSelectionTemplate = {
    9001, "", 116, 0, 250, 255, DialogStyle::kChild | DialogStyle::kVisible, "MS Sans Serif", 8,
    kSelectionControls};
constexpr DialogTemplate kFlowTemplate = {
    kFlowTemplateId, "", 116, 0, 250, 255, DialogStyle::kChild | DialogStyle::kVisible, "MS Sans Serif", 8,
    kFlowControls};

}

std::set<const WizardPage*>& Alive()
{
    // Holds plain pointers that own nothing; the page destructors take them out again. The set
    // lives as long as the process, so its state carries over between tests.
    static std::set<const WizardPage*> alive;
    return alive;
}

int& Deleted()
{
    static int deleted = 0;
    return deleted;
}

int& Created()
{
    static int created = 0;
    return created;
}

SelectionPage::SelectionPage(WizardPage* owner) : WizardPage(&kSelectionTemplate, owner)
{
    Alive().insert(this);
    ++Created();
    MapClicked(1040, [this](int) { OpenPage<FlowPage>(1); });
    MapClicked(1062, [this](int) { EndPage(kPageExit); });
}

SelectionPage::~SelectionPage()
{
    Alive().erase(this);
    ++Deleted();
}

bool SelectionPage::OnInitDialog()
{
    SetDlgItemText(1037, "Selection");
    return true;
}

FlowPage::FlowPage(int depth, WizardPage* owner, bool endsAtStart)
    : WizardPage(&kFlowTemplate, owner), depth(depth), endsAtStart(endsAtStart)
{
    Alive().insert(this);
    ++Created();
    // Written this->depth because plain depth would name the constructor's parameter, which the
    // lambda does not capture.
    MapClicked(1040, [this](int) { OpenPage<FlowPage>(this->depth + 1); });
    MapClicked(1041, [this](int) { EndPage(kPagePrevious); });
    MapClicked(kFinishFlowId, [this](int) { EndPage(kPageFinished); });
    MapClicked(kOddCodeId, [this](int) { EndPage(7); });
    MapClicked(kLeaveId, [this](int) { EndPage(kPageExit); });
    MapClicked(kGoneId, [this](int) { OpenPage(std::make_unique<FlowPage>(this->depth + 1, this, true)); });
}

FlowPage::~FlowPage()
{
    Alive().erase(this);
    ++Deleted();
}

bool FlowPage::OnInitDialog()
{
    SetDlgItemText(1037, FormatText("Flow %d", depth));
    if (endsAtStart) {
        // EndPage can destroy this object, so the method must return at once without touching a
        // member.
        EndPage(kPagePrevious);
        return false;
    }
    return true;
}

}

PageFactory TestPages::FirstPage()
{
    return PageFactory([](WizardPage* owner) { return std::make_unique<SelectionPage>(owner); });
}
