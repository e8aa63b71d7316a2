#pragma once

#include "link/ProgressSink.h"

class TerminalProgress;

// The opening's progress counted in registers read: the register cache walks every row of its
// table, but reads only those it keeps, so a user sees "registers read 12/44" rather than rows.
class RegisterReadProgress : public ProgressSink {
public:
    explicit RegisterReadProgress(TerminalProgress& shown) : shown(shown) {}

    void SetRange(int lower, int upper) override;
    void SetStep(int) override {}
    void SetPos(int position) override;
    void Enable(bool) override {}

private:
    TerminalProgress& shown; // not owned: the job's
    int lower = 0;
};
