#pragma once

#include "app/WizardPage.h"

#include <cstddef>
#include <memory>
#include <span>

class RouterDevice;

// A page of the registration chain: opened with the router device and the completion box the
// chain ends with, both handed on to the next page. Edits and a drop-down list show rows of the
// wizard's registration record when the page opens and store them back on Next only; Previous
// and Cancel keep nothing typed here.
class RegChainPage : public WizardPage {
public:
    // An edit box and the record row it shows.
    struct FieldControl {
        int controlId;
        size_t row;
    };
    // A drop-down list, its fixed items in order, and the record row it shows.
    struct ListControl {
        int controlId;
        size_t row;
        std::span<const char* const> items;
    };

    void OnPageReturn(int code) override { ReturnAsFlowPage(code); }

protected:
    RegChainPage(int templateId, RouterDevice* device, int completionTemplateId, WizardPage* owner,
        std::span<const FieldControl> fields = {}, const ListControl* list = nullptr);

    bool OnInitDialog() override;
    // Next checks the page's values (false keeps the page, the user told why), stores them,
    // then opens this page's successor.
    virtual bool CheckFields() { return true; }
    virtual void StoreFields();
    // Previous: back to the page before.
    virtual void OnPrevious() { EndPage(kPagePrevious); }
    virtual std::unique_ptr<WizardPage> MakeNextPage() = 0;
    // A page without edits starts with the focus on its default button, so that Enter goes on
    // rather than pressing the first button of the page. Returns false for OnInitDialog.
    bool FocusDefaultButton();

    RouterDevice* device; // not owned: the search page's
    // The box the chain ends with (EndWithCompletion).
    int completionTemplateId;

private:
    void OnNext();

    std::span<const FieldControl> fields;
    const ListControl* list; // not owned: static data of the page class, null for none
};
