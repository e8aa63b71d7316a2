#pragma once

// Whether the router link's exchanges end at their final result line (see RouterLink): the
// setting [Link] QuickReplies=1, unless the program's command line decided for this run.
class QuickReplies {
public:
    // Read when a link is made, so that a changed settings file counts from the next search.
    static bool Enabled();
    // The choice of this run (--quick, --no-quick, --demo), over the setting.
    static void Override(bool on);
    static void ClearOverride();
};
