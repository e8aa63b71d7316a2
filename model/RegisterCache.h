#pragma once

#include "model/RegisterEntry.h"
#include "model/RegisterTable.h"

#include <array>
#include <cstdint>
#include <string>

class ProgressSink;
class RouterLink;
class RouterMessages;

// One cached value per register and the validated accessors on them. With a router link the
// accessors read and write the router; without one (a configuration file's values) the cache
// only holds what a file gave it. A valid entry is trusted until a write or a restore replaces
// it, and a failed write or read marks it invalid so that the next read asks the router again.
// What goes wrong beyond a result (an echo of another command, a register a restore could not
// write) is told to the messages given; a cache without them tells nothing.
// Results: nonzero success, 0 (false) failure.
class RegisterCache {
public:
    RegisterCache() = default;
    RegisterCache(const RegisterCache&) = delete;
    RegisterCache& operator=(const RegisterCache&) = delete;

    // The link the accessors use; null (the default) for a cache without a router.
    void SetLink(RouterLink* routerLink) { link = routerLink; }
    RouterLink* Link() const { return link; }
    // Where the cache tells its failures; null (the default) to tell nothing.
    void SetMessages(RouterMessages* sink) { messages = sink; }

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

    // Tells when the link's last exchange showed the router running another command; true when
    // it did (last error EIO).
    bool ReportForeignEcho();

    // ISDN parameters. A channel or port of 1 selects the first, any other value the second.
    // Setters write at once; a value that does not fit its register is refused without sending.
    // A write counts once the router has answered OK and a read gives the value back (the
    // stored form, through the same tables); a value the router then changes on its own (a
    // detection's guess, the SPIDs it fills in) is written with WriteCheck::AsAnswered.
    enum class WriteCheck { ReadBack, AsAnswered };

    // The serial number (I7), from the entry when valid.
    bool GetSerialNumber(std::string& text);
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

    // Writes `raw` to register `index` as it stands (a plain set, not through the mode or
    // switch tables) and keeps it in the entry as a read of it would be: decoded for S50 and
    // S71; invalid when the write failed. A value that does not fit is refused unsent.
    bool WriteRawValue(int index, const std::string& raw);

    // The configuration file's lines. The file line of register `index` with its line end, or
    // "" when it is not saved or its entry is not valid; advances `index`. 0 once `index` is
    // past the last register.
    int FormatNextLine(unsigned& index, std::string& line);
    // Checks one file line (without line end) and stores its value; 1 accepted, 0 in error.
    int ParseLine(const std::string& line);
    // Writes every accepted value of `file` (a cache a configuration file was read into) to the
    // router; 1 only if every write succeeded. Each failed write is told.
    int RestoreFrom(const RegisterCache& file);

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
    // Keeps a read's outcome and value in the entry, decoded for S50 and S71.
    void StoreRead(int index, int ok, const std::string& text);

    RouterLink* link = nullptr; // not owned: the router device's
    RouterMessages* messages = nullptr; // not owned: whoever set them (the router device)
    std::array<RegisterEntry, kRegisterCount> entries;
};
