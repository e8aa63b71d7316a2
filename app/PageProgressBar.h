#pragma once

#include "app/ProgressBarSink.h"
#include "platform/window/ProgressControl.h"

class Dialog;

// A page's progress bar, made over a placeholder static of the page's template and filling it.
// The page hands Sink() to the device's long operations: null when the bar could not be made,
// so that they then report to nothing.
class PageProgressBar {
public:
    // Makes the bar inside placeholder `placeholderId` of `page`, under the same id; false when
    // the template has no such placeholder or the bar could not be made.
    bool Create(Dialog& page, int placeholderId);
    ProgressSink* Sink() { return shown ? &sink : nullptr; }

private:
    bool shown = false;
    ProgressControl bar {ControlKind::ProgressBar, ControlFlag::kBorder};
    ProgressBarSink sink {bar};
};
