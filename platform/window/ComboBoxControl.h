#pragma once

#include "platform/window/Control.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A drop-down list: items with item data, kept sorted when the template says so, and a current
// selection (-1 for none). Program changes to the selection notify nobody; a user's selection
// reaches the parent as selection-changed.
class ComboBoxControl : public Control {
public:
    using Control::Control;

    static constexpr int kError = -1;

    bool IsSorted() const { return HasFlag(ControlFlag::kSorted); }

    // Adds an item (at its sorted place in a sorted list, else at the end); returns its index.
    int AddString(const std::string& item);
    // Inserts at `index` (-1: at the end) without sorting; returns the index or kError.
    int InsertString(int index, const std::string& item);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const { return int(items.size()); }
    std::string GetLBText(int index) const;

    int SetItemData(int index, intptr_t data);
    intptr_t GetItemData(int index) const;

    int GetCurSel() const { return selection; }
    // Selects `index` (-1 clears); returns the index, or kError for an index out of range (the
    // selection is then cleared).
    int SetCurSel(int index);
    // The first item from `start + 1` on (wrapping) that begins with `prefix`, case-insensitive;
    // kError when there is none.
    int FindString(int start, const std::string& prefix) const;
    int FindStringExact(int start, const std::string& item) const;
    // Selects the first item beginning with `prefix`; returns its index or kError (selection kept).
    int SelectString(int start, const std::string& prefix);

    bool TakesFocusOnClick() const override { return true; }

private:
    struct Item {
        std::string text;
        intptr_t data = 0;
    };
    bool Valid(int index) const { return index >= 0 && index < GetCount(); }
    int InsertAt(int index, const std::string& item);
    int Search(int start, const std::function<bool(const std::string&)>& matches) const;

    std::vector<Item> items;
    int selection = kError;
};
