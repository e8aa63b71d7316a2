#pragma once

#include <functional>
#include <vector>

// What a dialog can be told about.
enum class Notification {
    Clicked,          // a button was clicked (id: the button)
    EditChanged,      // an edit's text changed (id: the edit)
    EditLostFocus,    // an edit lost the focus (id: the edit)
    SelectionChanged, // the user chose an item of a list (id: the list)
    Timer,            // a window timer fired (id: the timer)
    SystemCommand,    // a system-menu item or the close box (id: the command)
    Destroy,          // the dialog's window is being destroyed (id: 0)
};

// Matches every id in a message map entry.
constexpr int kAnyId = -0x7fffffff;

// A dialog's message map: which handler runs for which notification and id. The first entry
// that matches runs; an unmatched notification gets the dialog's default processing.
class DialogMessageMap {
public:
    using Handler = std::function<void(int id)>;

    void Add(Notification what, int id, Handler handler);
    // Runs the matching handler; false when there is none.
    bool Dispatch(Notification what, int id) const;
    bool Handles(Notification what, int id) const;

private:
    struct Entry {
        Notification what;
        int id;
        Handler handler;
    };
    const Entry* Find(Notification what, int id) const;

    std::vector<Entry> entries;
};
