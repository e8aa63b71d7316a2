/*
 * Keeps the items and the selected index in step while items come and go. AddString and
 * InsertString pick a position and share InsertAt; the find methods share Search and differ only
 * in how they compare text. An index shift caused by inserting or deleting is reported as an Items
 * change, not as a Selection change.
 */
#include "platform/window/ComboBoxControl.h"

#include "platform/window/DesktopObserver.h"

#include <strings.h>

namespace {
bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}
}

int ComboBoxControl::AddString(const std::string& item)
{
    int index = GetCount();
    // Stepping past equal texts puts a new item after its equals: "b" added to "a", "B", "c" gets
    // index 2. The scan relies on the list being in order already.
    if (IsSorted()) {
        index = 0;
        while (index < GetCount() && strcasecmp(items[index].text.c_str(), item.c_str()) <= 0)
            ++index;
    }
    return InsertAt(index, item);
}

int ComboBoxControl::InsertString(int index, const std::string& item)
{
    if (index == -1)
        index = GetCount();
    if (index < 0 || index > GetCount())
        return kError;
    return InsertAt(index, item);
}

int ComboBoxControl::InsertAt(int index, const std::string& item)
{
    items.insert(items.begin() + index, Item {item, 0});
    // The selection follows its item: with 2 selected, inserting at 2 makes it 3. No selection
    // (-1) stays below every valid index.
    if (selection >= index)
        ++selection;
    NotifyChanged(WindowChange::Items);
    return index;
}

int ComboBoxControl::DeleteString(int index)
{
    if (!Valid(index))
        return kError;
    items.erase(items.begin() + index);
    if (selection == index)
        selection = kError;
    else if (selection > index)
        --selection;
    NotifyChanged(WindowChange::Items);
    return GetCount();
}

void ComboBoxControl::ResetContent()
{
    items.clear();
    selection = kError;
    NotifyChanged(WindowChange::Items);
}

std::string ComboBoxControl::GetLBText(int index) const
{
    return Valid(index) ? items[index].text : std::string();
}

int ComboBoxControl::SetItemData(int index, intptr_t data)
{
    if (!Valid(index))
        return kError;
    items[index].data = data;
    NotifyChanged(WindowChange::Items);
    return 0;
}

// A stored value of -1 reads the same as an invalid index.
intptr_t ComboBoxControl::GetItemData(int index) const
{
    return Valid(index) ? items[index].data : kError;
}

int ComboBoxControl::SetCurSel(int index)
{
    int newSelection = Valid(index) ? index : kError;
    if (newSelection != selection) {
        selection = newSelection;
        NotifyChanged(WindowChange::Selection);
    }
    return newSelection;
}

int ComboBoxControl::FindString(int start, const std::string& prefix) const
{
    return Search(start, [&](const std::string& text) { return StartsWithNoCase(text, prefix); });
}

int ComboBoxControl::FindStringExact(int start, const std::string& item) const
{
    return Search(start, [&](const std::string& text) { return strcasecmp(text.c_str(), item.c_str()) == 0; });
}

int ComboBoxControl::Search(int start, const std::function<bool(const std::string&)>& matches) const
{
    // From the item after `start` to the end, then round from the top, as the list searches.
    int count = GetCount();
    // With three items and `start` 2 the order is 0, 1, 2, so `start` itself is tried last; a
    // negative `start` begins at 0. An empty list skips the loop and so never divides by zero.
    for (int step = 1; step <= count; ++step) {
        int index = ((start < 0 ? -1 : start) + step) % count;
        if (matches(items[index].text))
            return index;
    }
    return kError;
}

int ComboBoxControl::SelectString(int start, const std::string& prefix)
{
    int index = FindString(start, prefix);
    if (index != kError)
        SetCurSel(index);
    return index;
}
