#pragma once

// The codes a page reports to its owner through OnPageReturn: the ids of the buttons that cause
// them.
enum PageCode : int {
    kPageFinished = 1,    // the flow finished (OK of a completion box)
    kPageCancelled = 2,   // Cancel, or a failed search
    kPagePrevious = 1041, // "< Previous": back one page
    kPageExit = 1062,     // Exit, or Add Modem: leave the wizard
};
