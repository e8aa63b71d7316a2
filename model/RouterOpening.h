#pragma once

#include "link/LinkOptions.h"
#include "model/JobOutcome.h"

class ProgressSink;
class RouterDevice;

// The opening of a router, as the search page and every command begin: the router found on the
// ports, the wait for its ISDN line, then every register read, one piece of router work a tick.
// The wait for the line never keeps the opening from going on: a line still down when it ends
// is read as it stands.
class RouterOpening {
public:
    enum class Phase { FindRouter, CheckLine, WaitForLine, ReadConfiguration, Done };
    // The poll limit of the first line check; past it the search page shows its waiting popup,
    // and a caller without one lets the wait end there.
    static constexpr unsigned kPollsBeforePopup = 2;

    // `device` is not owned; the opening finds its router as `link` says.
    RouterOpening(RouterDevice& device, LinkOptions link) : device(device), link(std::move(link)) {}

    // Back to the first phase.
    void Begin();
    // One piece of the current phase, the wait for the line under `lineLimit`; `progress` (not
    // owned, may be null) counts the registers read. Running while phases are left; Done once
    // every register has been read; Failed (RouterFailed) when no router was found: the device
    // has told why.
    JobOutcome Tick(unsigned lineLimit, ProgressSink* progress);
    Phase CurrentPhase() const { return phase; }
    // Where the reading of the registers stands: the next register's index (0 before the first).
    unsigned RegistersRead() const { return registerIndex; }

private:
    RouterDevice& device; // not owned: the caller's
    LinkOptions link;
    Phase phase = Phase::FindRouter;
    unsigned registerIndex = 0;
};
