/*
 * Opens the router for one port's job and holds what is reported about it. Open ticks the opening
 * through its phases, switching the progress as they change, and holds back the search's messages
 * until it is known whether a router was found. On success it records the port's name and the
 * serial number for the result. Commands then use the same device, and report errors through Fail,
 * which adds the step and the router's last answer.
 */
#include "cli/PortJob.h"

#include "cli/Interrupt.h"
#include "cli/RegisterReadProgress.h"
#include "cli/ReplyText.h"
#include "link/RouterLink.h"
#include "model/RouterOpening.h"
#include "platform/os/Clock.h"

// Without a named port the name stays empty until Open takes it from the link.
PortJob::PortJob(ErrorStream& stream, TerminalProgress::Style style, const std::string& port, LinkOptions link)
    : portName(port), link(std::move(link)), messages(stream, port), progress(stream, style, port.empty() ? "" : port + ": ", TheClock())
{
}

namespace {

// What the progress shows while the opening is in `phase`.
void BeginPhase(TerminalProgress& progress, RouterOpening::Phase phase)
{
    switch (phase) {
    case RouterOpening::Phase::FindRouter:
        progress.Begin(TerminalProgress::Kind::Clock, "looking for the router");
        break;
    case RouterOpening::Phase::CheckLine:
    case RouterOpening::Phase::WaitForLine:
        progress.Begin(TerminalProgress::Kind::Clock, "waiting for the ISDN line");
        break;
    case RouterOpening::Phase::ReadConfiguration:
        progress.Begin(TerminalProgress::Kind::Count, "registers read");
        break;
    case RouterOpening::Phase::Done:
        break;
    }
}

}

int PortJob::Open()
{
    RouterOpening opening(device, link);
    RegisterReadProgress reads(progress);
    opening.Begin();
    // A failed search is told with its findings below, not in the search's own words.
    messages.Hold();
    RouterOpening::Phase shown = opening.CurrentPhase();
    BeginPhase(progress, shown);
    JobOutcome outcome;
    do {
        // Returns with the progress still showing; RunOnPort finishes it.
        if (Interrupt::Raised())
            return kExitInterrupted;
        // Without a popup the wait for the line ends where the page would show one.
        outcome = opening.Tick(RouterOpening::kPollsBeforePopup, &reads);
        if (opening.CurrentPhase() != shown) {
            // Leaving the search phase means a router was found, so the messages held back are
            // told now.
            if (shown == RouterOpening::Phase::FindRouter)
                messages.Release(true);
            // CheckLine and WaitForLine share one text, so going from one to the other does not
            // begin it again and the clock keeps counting.
            shown = opening.CurrentPhase();
            if (shown != RouterOpening::Phase::WaitForLine)
                BeginPhase(progress, shown);
        } else {
            progress.Update();
        }
    } while (outcome.IsRunning());
    if (outcome.IsFailed()) {
        messages.Release(false);
        progress.Finish();
        std::vector<std::string> lines;
        // Each finding becomes a line of the message, and the first one with a text also becomes
        // the short reason in the result.
        for (const PortSearch::Finding& finding : device.SearchFindings()) {
            lines.push_back(finding.port + ": " + finding.text);
            if (noRouterReason.empty())
                noRouterReason = finding.text;
        }
        if (noRouterReason.empty())
            noRouterReason = "no port to try";
        messages.Say("no router answered", lines, 0);
        return kExitNoRouter;
    }
    if (RouterLink* routerLink = device.Link())
        portName = routerLink->PortName();
    // A serial number that cannot be read is left out without failing the opening.
    if (std::string serial; device.GetSerialNumber(serial))
        serialNumber = serial;
    return kExitOk;
}

int PortJob::Fail(const std::string& text, const std::string& step, int lastError)
{
    progress.Finish();
    std::vector<std::string> details {"step: " + step};
    if (RouterLink* routerLink = device.Link()) {
        // The reply's last line is the router's answer; its first, the echo of what was sent.
        const std::vector<std::string> lines = ReplyText::Lines(routerLink->LastReply());
        // A reply of "AT&W0" and "ERROR" gives "router answered: ERROR (to AT&W0)". A single line
        // is either the echo or the answer with no telling which, so it adds nothing.
        if (lines.size() >= 2)
            details.push_back("router answered: " + lines.back() + " (to " + lines.front() + ")");
        else if (lines.empty())
            details.push_back("router answered: nothing");
    }
    messages.Say(text, details, lastError);
    return kExitFailed;
}

void PortJob::Pause(int delayMs)
{
    if (delayMs > 0)
        TheClock().SleepMs(delayMs);
}
