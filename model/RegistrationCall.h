#pragma once

#include "model/JobOutcome.h"
#include "model/RegistrationRecord.h"
#include "model/RegistrationSettings.h"

#include <cstddef>
#include <string>
#include <vector>

class ProgressSink;
class RouterDevice;

// The registration call: a data call through the router's own line to the registration service
// and a fixed terminal dialogue, one step a tick. Logins at the terminal host and, through its
// telnet, at the registration host, where a here-document writes the record to a file named
// after the serial number. Whatever the outcome, the caller ends the call with HangUp once it has
// told the user what it must: the line is hung up and the router's operating mode put back.
class RegistrationCall {
public:
    // The dialogue, one step a tick; kUploadRows takes one tick per row and one more.
    enum Step : int {
        kDial = 0,
        kWaitConnect,
        kWaitSystemPasswordPrompt,
        kSendSystemPassword,
        kWaitLoginPrompt,
        kSendAccount,
        kWaitPasswordPrompt,
        kSendPassword,
        kWaitShellPrompt,
        kSendTelnet,
        kWaitHostLoginPrompt,
        kSendHostAccount,
        kWaitHostPasswordPrompt,
        kSendHostPassword,
        kWaitHostPrompt,
        kSendCreateFile,
        kWaitCreateFileEcho,
        kUploadRows,
        kSendEndMarker,
        kSendLogout,
        kScriptDone,
    };

    explicit RegistrationCall(RouterDevice& device) : device(device) {}
    RegistrationCall(const RegistrationCall&) = delete;
    RegistrationCall& operator=(const RegistrationCall&) = delete;

    // Sets up a call of `settings` (the password goes to the router's line and nowhere else)
    // that sends `record`, dialled after the two prefixes; `progress` (not owned, may be null)
    // counts the rows. Every value of the record is checked first, so that a refused row never
    // leaves a half-written file and an open here-document at the far end: false, with nothing
    // sent, the last error 0 and FailedStep naming the step whose check refused it.
    bool Begin(const RegistrationSettings& settings, const RegistrationRecord& record,
        const std::string& outsideLinePrefix, const std::string& callWaitingPrefix, ProgressSink* progress);
    // One step: Running while steps are left, Done after the logout, Failed (RouterFailed) when
    // the step failed; FailedStep then names it. The dial step fails with EINVAL, before anything
    // reaches the router, when the settings are not usable or the prefixes and the number not
    // dialable.
    JobOutcome Tick();
    // The step the next Tick runs; after a failure, the step that failed.
    Step NextStep() const { return step; }
    int FailedStep() const { return step; }
    // Whether anything reached the router: HangUp has a call to end.
    bool IsPlaced() const { return placed; }
    // Hangs up and puts the operating mode back, once a call; the registers not put back (S73
    // before S71, the last error that of the first), empty when both went back or nothing was
    // placed.
    std::vector<int> HangUp();

private:
    bool Dial();
    // Sends the next row and waits for its echo; the progress counts the row either way.
    bool UploadRow();

    RouterDevice& device; // not owned: the caller's
    RegistrationSettings settings;
    RegistrationRecord record;
    std::string outsideLinePrefix;
    std::string callWaitingPrefix;
    ProgressSink* progress = nullptr; // not owned: the caller's
    size_t rowIndex = 0; // next row of the record to upload
    Step step = kDial;
    bool placed = false;
};
