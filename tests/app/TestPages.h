#pragma once

#include "app/PageFactory.h"
#include "app/WizardPage.h"

#include <set>
#include <string>

// Pages for tests of the page chain: a selection page that opens flow pages, and flow pages
// that open the next flow page. Each has a title (1037), an edit (1100) that keeps what was
// typed, and buttons for every way a page can end.
namespace TestPages {

constexpr int kFlowTemplateId = 9002;
constexpr int kEditId = 1100;
constexpr int kFinishFlowId = 1201; // reports 1 (a completion box's OK)
constexpr int kOddCodeId = 1202;    // reports a code no page knows
constexpr int kLeaveId = 1203;      // reports 1062 (Add Modem)
constexpr int kGoneId = 1204;       // opens a page that goes back while it starts

// The pages alive now, and how often each page object was deleted (on the program's thread).
std::set<const WizardPage*>& Alive();
int& Deleted();
int& Created();
// Start on the welcome page opens the selection page in place of the router search.
PageFactory FirstPage();

class SelectionPage : public WizardPage {
public:
    explicit SelectionPage(WizardPage* owner);
    ~SelectionPage() override;
    void OnPageReturn(int code) override { ReturnAsSelectionPage(code); }

protected:
    bool OnInitDialog() override;
};

class FlowPage : public WizardPage {
public:
    // A page that `endsAtStart` reports Previous from its OnInitDialog and destroys itself there.
    FlowPage(int depth, WizardPage* owner, bool endsAtStart = false);
    ~FlowPage() override;
    void OnPageReturn(int code) override { ReturnAsFlowPage(code); }

protected:
    bool OnInitDialog() override;

private:
    int depth;
    bool endsAtStart;
};

}
