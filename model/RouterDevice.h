#pragma once

#include "model/FirmwareUpdate.h"
#include "model/LineDetection.h"
#include "model/RegistrationLine.h"
#include "model/OperatingMode.h"
#include "model/RegisterEntry.h"
#include "model/RegisterTable.h"
#include "model/SwitchType.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class ErrorReporter;
struct LinkOptions;
class ProgressSink;
class RouterLink;
class Window;

// The wizard's model of one router: owns the router link once the router has been found, holds
// one cached value per register, and offers the operations the pages are built on. Pages read
// and write registers only through the accessors below; a valid entry is trusted until a write
// or a restore replaces it, and a failed write or read marks it invalid so that the next read
// asks the router again. The line detection (LineDetection), the configuration file's lines
// (ConfigurationLine), the firmware steps (FirmwareUpdate) and the registration call
// (RegistrationLine) are reached through it.
// Results: nonzero success, 0 (false) failure.
class RouterDevice {
public:
    // `owner` (not owned) becomes the link's owner window.
    explicit RouterDevice(Window* owner);
    virtual ~RouterDevice(); // deletes the link, which closes the port
    RouterDevice(const RouterDevice&) = delete;
    RouterDevice& operator=(const RouterDevice&) = delete;

    // Finds the router on the ports of `options` and keeps the link. 0 when none was found (the
    // search has shown its messages); the device then has no link.
    int ConnectRouter(const LinkOptions& options);
    bool IsConnected() const { return link != nullptr; }
    // The link for the operations built on it (test call, registration call); null before
    // ConnectRouter succeeded.
    RouterLink* Link() { return link.get(); }

    // The register table -----------------------------------------------------------------

    // Validated read of one register, up to 5 attempts. 1 with the value text; 0 with the last
    // reply, cut or replaced to fit the register. Does not touch the entry. A router that echoed
    // another command for the query is told at once and ends the read.
    int ReadRegister(int index, std::string& text);
    // Before the saved registers go into a file: each one kept is read again; where the router
    // answers otherwise, it is read until two reads agree (the entry takes that value). False
    // (last error EIO) when no two reads of a register agree. Without a link, true.
    bool ConfirmSavedValues();
    // The same for the values the configuration flows compare their choices with (switch type,
    // numbers, SPIDs, phone ports, operating mode), since they write only what differs; a value
    // no two reads agree on is dropped from the cache. True when any value kept changed.
    bool ConfirmConfigurationValues();
    // One step of reading the whole table; the caller repeats while `index` is not back at 0.
    // `progress` (may be null) runs over 0..113.
    int ReadNextRegister(unsigned& index, ProgressSink* progress);
    const RegisterEntry& Entry(int index) const { return entries[size_t(index)]; }
    // Drops the cached value, so that the next read asks the router.
    void Invalidate(int index) { entries[size_t(index)].valid = 0; }

    // Waiting and calls -------------------------------------------------------------------

    // Ends the waiting loops at their next tick; the cancel action of the waiting popups.
    void AbortWait() { abortFlag = 1; }
    // For the waiting loops: whether AbortWait came since the loop's start cleared it.
    bool WaitAborted() const { return abortFlag != 0; }
    void ClearAbort() { abortFlag = 0; }
    // One tick of waiting for the ISDN line, with the caller's `state` (0 to start). Returns 1
    // with state 0 when the line is up, 1 with state 1 while polling goes on, 0 when the wait
    // gave up (limit reached or aborted; state 0) or a read failed (state unchanged). A limit of
    // -1 never runs out.
    int PollLineStatus(unsigned& state, unsigned limit);
    int Hangup();
    int SaveToNvram(long profile);
    // A test call: dials `dialText`, waits up to 30 s for CONNECT and hangs up. True when the
    // call connected; a connected call that would not hang up is reported. An empty text, or
    // one the router cannot dial, fails with EINVAL without sending anything.
    bool TestCall(const std::string& dialText);
    // The serial number (I7), from the entry when valid.
    bool GetSerialNumber(std::string& text);

    // ISDN parameters. A channel or port of 1 selects the first, any other value the second.
    // Setters write at once; a value that does not fit its register is refused without sending.
    // A write counts once the router has answered OK and a read gives the value back (the
    // stored form, through the same tables); a value the router then changes on its own (a
    // detection's guess, the SPIDs it fills in) is written with WriteCheck::AsAnswered.
    enum class WriteCheck { ReadBack, AsAnswered };

    // S42: 1..4 as read; any other value or a failed read gives 0.
    int GetLineStatus();
    // From a valid S42 entry, else a fresh read that leaves the entry alone.
    bool IsLineUp();
    // S50 as a SwitchType; re-read up to five times while it answers 0 or Auto-SPID (5).
    int GetSwitchType();
    // S50 asked of the router again, whatever the entry holds.
    int RefreshSwitchType();
    // Switch types 1..5; 0 or anything else writes nothing and fails. Auto-SPID is never read
    // back: the router replaces it with what it finds.
    bool SetSwitchType(int switchType, WriteCheck check = WriteCheck::ReadBack);
    static const char* SwitchTypeName(int switchType);
    static int SwitchTypeFromName(const std::string& name);
    // Enumerates the names of switch types 0..4 for a selection list; `cursor` starts at 0.
    static bool NextSwitchTypeName(int& cursor, std::string& name);
    bool GetPhoneNumber(int channel, std::string& number); // S51 / S53
    bool SetPhoneNumber(int channel, const std::string& number);
    bool GetSpid(int channel, std::string& spid); // S52 / S54
    bool SetSpid(int channel, const std::string& spid, WriteCheck check = WriteCheck::ReadBack);
    bool IsPortEnabled(int port); // S56 / S57
    bool SetPortEnabled(int port, bool on);
    // S71 as an OperatingMode (0 for an unlisted raw value); `mode` untouched on failure.
    bool GetOperatingMode(int& mode);
    // Modes 1..5 (5 writes S73 = 0 first); any other value writes nothing and fails.
    bool SetOperatingMode(int mode);
    static const char* OperatingModeName(int mode);

    // One step of the router's own detection of switch type and SPIDs. The caller sets `step`
    // to 0 to begin a run and calls again after `delayMs` (written only when the procedure
    // wants to wait) while the result is true and `step` is not 0. A run has succeeded when
    // the result is true and `step` is back at 0; `failedChannel` (0 at the start of every
    // call) then names a channel whose SPID was not found. False: failed, aborted or more than
    // `stepLimit` steps.
    bool AutoConfigureStep(int& step, int& delayMs, int& failedChannel, unsigned stepLimit, bool channel1Enabled,
                           const std::string& phoneNumber1, bool channel2Enabled, const std::string& phoneNumber2);

    // Writes `raw` to register `index` as it stands (a plain set, not through the mode or
    // switch tables) and keeps it in the entry as a read of it would be: decoded for S50 and
    // S71; invalid when the write failed. A value that does not fit is refused unsent. The
    // registration call's mode settings go so, counted done on the router's OK.
    bool WriteRawValue(int index, const std::string& raw);

    // The registration call (RegistrationLine) ------------------------------------------------

    // The registration call's dial line: the router's echo and result-code options, V.120
    // (S71 = 2, S73 = 0, not stored) and the dial of the prefixes and the number, sent with
    // SendLine. False without sending anything when a prefix or the number holds anything but
    // dial characters, the number is empty, or the line would be longer than the link allows.
    bool SendRegistrationDial(const std::string& outsideLinePrefix, const std::string& callWaitingPrefix,
        const std::string& number)
    {
        return registration.SendDial(outsideLinePrefix, callWaitingPrefix, number);
    }
    // The check SendRegistrationDial makes before it sends.
    static bool IsRegistrationDialUsable(const std::string& outsideLinePrefix, const std::string& callWaitingPrefix,
        const std::string& number)
    {
        return RegistrationLine::IsDialUsable(outsideLinePrefix, callWaitingPrefix, number);
    }
    // Sends `text` and a carriage return through the link, the port's input purged first; an
    // empty text sends the carriage return alone. False as soon as a write fails.
    bool SendLine(const std::string& text) { return registration.SendLine(text); }
    // Waits until `text` has arrived (`clear` empties the receive buffer first): true once it
    // is there, with everything up to it removed; false after `seconds` without a byte, or when
    // 4095 bytes came without it. Any byte value (NUL included) is ordinary text.
    bool WaitForText(const std::string& text, bool clear, int seconds)
    {
        return registration.WaitForText(text, clear, seconds);
    }
    // Before a call that switches the operating mode: keeps S71 and S73 as the router holds
    // them. After the hang-up, RestoreCallModes writes back each that was read (S73 first) and
    // updates its entry; an entry that could not be read is marked invalid. Returns the
    // registers not put back (not read, or their write failed), S73 before S71, with the last
    // error of the first; empty when both went back.
    void KeepCallModes() { registration.KeepCallModes(); }
    std::vector<int> RestoreCallModes() { return registration.RestoreCallModes(); }

    // Configuration file ------------------------------------------------------------------

    // The file line of register `index` with its line end, or "" when it is not saved or its
    // entry is not valid; advances `index`. 0 once `index` is past the last register.
    int FormatNextLine(unsigned& index, std::string& line);
    // Checks one file line (without line end) and stores its value; 1 accepted, 0 in error.
    int ParseLine(const std::string& line);
    // Writes every accepted value of `scratch` to the router; 1 only if every write succeeded.
    // Each failed write is reported.
    int RestoreFrom(RouterDevice& scratch);

    // Firmware -----------------------------------------------------------------------------

    // False (last error set) for an empty image and one too large for the download's progress.
    bool CheckFirmwareImage(std::FILE* image);
    // One step of a firmware download (states 0..5, kept by the caller).
    bool DownloadFirmware(int& state, std::FILE* image, ProgressSink* progress);
    // Orderly end of a download left mid-way: the receiver hears the cancel, the link is restored.
    bool AbortDownload(int& state, ProgressSink* progress);
    // One tick of waiting for the router to answer again after a download.
    bool PollReboot(int& state, unsigned limit);

private:
    // A read accessor: the valid entry, else a validated read stored in the entry.
    bool ReadEntry(int index);
    // A read accessor for a digit string or text.
    bool ReadText(int index, std::string& text);
    // A write accessor: refuses a value that does not fit, else writes it (and reads it back
    // unless `check` says not); the entry becomes valid with `number` / `text` on success,
    // invalid on failure.
    bool WriteEntry(int index, const std::string& value, int32_t number, WriteCheck check = WriteCheck::ReadBack);
    // Reads register `index` again; where the router answers otherwise than the entry, reads
    // until two reads agree and keeps that value (`changed` then says whether it differs).
    // False when no two agree; the entry is left as it was.
    bool ConfirmEntry(int index, bool& changed);
    // Whether register `index` reads back as the entry `written` holds it.
    bool ReadsBackAs(int index, const RegisterEntry& written);
    // Tells the user when the link's last exchange showed the router running another command;
    // true when it did (last error EIO).
    bool ReportForeignEcho();
    // Keeps a read's outcome and value in the entry, decoded for S50 and S71.
    void StoreRead(int index, int ok, const std::string& text);

    int abortFlag = 0;
    std::unique_ptr<RouterLink> link;
    std::unique_ptr<ErrorReporter> reporter;
    // Count and limit of PollLineStatus.
    uint32_t tickCount = 0;
    uint32_t tickLimit = 0;
    Window* owner; // not owned: the window given at construction
    LineDetection detection{*this};
    FirmwareUpdate firmware{*this};
    RegistrationLine registration{*this};
    std::array<RegisterEntry, kRegisterCount> entries;
};
