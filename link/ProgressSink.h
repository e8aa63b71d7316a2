#pragma once

// Where a long operation of the link or the model reports how far it has got: a bar on a page,
// or nothing. The operations set the range and the step once, then move the position; the bar
// is enabled while it means something.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;

    virtual void SetRange(int lower, int upper) = 0;
    virtual void SetStep(int step) = 0;
    virtual void SetPos(int position) = 0;
    virtual void Enable(bool on) = 0;
};
