#pragma once

#include "link/ProgressSink.h"
#include "platform/window/ProgressControl.h"

// Shows a device operation's progress on a page's progress bar.
class ProgressBarSink : public ProgressSink {
public:
    explicit ProgressBarSink(ProgressControl& bar) : bar(bar) {}

    void SetRange(int lower, int upper) override { bar.SetRange(lower, upper); }
    void SetStep(int step) override { bar.SetStep(step); }
    void SetPos(int position) override { bar.SetPos(position); }
    void Enable(bool on) override { bar.EnableWindow(on); }

private:
    ProgressControl& bar; // not owned: the page's bar, which outlives the sink beside it
};
