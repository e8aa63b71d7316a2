#include "model/RegisterCache.h"

#include "link/ProgressSink.h"
#include "link/RouterLink.h"
#include "model/ConfigurationLine.h"
#include "model/OperatingMode.h"
#include "model/RegisterValue.h"
#include "link/RouterMessages.h"
#include "model/SwitchType.h"
#include "platform/os/LastError.h"
#include "platform/os/TextFormat.h"
#include "resources/ProductTexts.h"

#include <cerrno>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kReadAttempts = 5;
// Reads of a saved register, after the one that disagreed with the value kept, before the save
// gives up on two of them agreeing.
constexpr int kAgreementReads = 4;

constexpr int kSwitchTypeReads = 5;
// A switch type answer this long is a name rather than a register value.
constexpr size_t kSwitchTypeNameLength = 3;

int PhoneNumberRow(int channel)
{
    return channel == 1 ? kPhoneNumber1Row : kPhoneNumber2Row;
}

int SpidRow(int channel)
{
    return channel == 1 ? kSpid1Row : kSpid2Row;
}

int PhonePortRow(int port)
{
    return port == 1 ? kPhonePort1Row : kPhonePort2Row;
}

// The value of S56 / S57 that enables the port: its own number.
int PhonePortOn(int port)
{
    return port == 1 ? 1 : 2;
}

// Checks a reply by the register's kind. A reply that fails is cut or replaced so that it fits:
// a number is cut before its first non-digit and replaced by the minimum when out of range; a
// digit string is cut the same way; a text is padded with "*" or cut to its length limits.
bool CheckReply(const RegisterDescriptor& row, std::string& text)
{
    switch (row.kind) {
    case RegisterKind::Choice:
    case RegisterKind::Number: {
        // No digits at all is no number: a digit lost on the line must not read as 0.
        bool passed = RegisterValue::CutAtNonDigit(text) && !text.empty();
        uint64_t number = RegisterValue::DecimalValue(text);
        if (text.empty() || number < row.minimum || number > row.maximum) {
            text = std::to_string(row.minimum);
            passed = false;
        }
        return passed;
    }
    case RegisterKind::Digits: {
        bool passed = RegisterValue::CutAtNonDigit(text);
        return RegisterValue::FitLength(row, text) && passed;
    }
    case RegisterKind::Text:
        return RegisterValue::FitLength(row, text);
    case RegisterKind::Skipped:
        break;
    }
    return false;
}

// A read's value as the entry keeps it: decoded for S50 and S71.
void StoreReadInto(int index, const std::string& text, RegisterEntry& entry)
{
    if (RegisterValue::IsNumeric(RegisterTable[index].kind))
        entry.number = RegisterValue::Decode(index, RegisterValue::DecimalValue(text));
    else
        entry.text = text;
}

// Whether two entries of register `index` hold the same value, in the form the table keeps.
bool SameValue(int index, const RegisterEntry& a, const RegisterEntry& b)
{
    return RegisterValue::IsNumeric(RegisterTable[index].kind) ? a.number == b.number : a.text == b.text;
}

} // namespace

int RegisterCache::ReadRegister(int index, std::string& text)
{
    const RegisterDescriptor& row = RegisterTable[index];
    // A skipped register never passes, so it is not worth asking the router.
    if (row.kind == RegisterKind::Skipped || !link)
        return 0;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        if (link->QueryValue(row.name, text)) {
            if (CheckReply(row, text))
                return 1;
        } else if (ReportForeignEcho()) {
            return 0;
        }
    }
    return 0;
}

bool RegisterCache::ReportForeignEcho()
{
    std::string echoed, sent;
    if (!link || !link->EchoedAnotherCommand(echoed, sent))
        return false;
    // The echo itself may be what the line garbled: it shows what came back, no more.
    if (messages)
        messages->Tell(FormatText(ProductTexts::kForeignEcho, EncodeCEscapes(echoed).c_str(),
                           EncodeCEscapes(sent).c_str()),
            GetLastError());
    SetLastError(EIO);
    return true;
}

bool RegisterCache::ConfirmEntry(int index, bool& changed)
{
    RegisterEntry& kept = entries[size_t(index)];
    changed = false;
    // The value kept was one read (or a write read back); each later read that answers is one
    // more voice, and two alike settle it.
    std::vector<RegisterEntry> readings{kept};
    for (int read = 0; read <= kAgreementReads; ++read) {
        std::string text;
        RegisterEntry reading;
        if (!ReadRegister(index, text))
            continue;
        StoreReadInto(index, text, reading);
        for (const RegisterEntry& earlier : readings) {
            if (SameValue(index, earlier, reading)) {
                changed = !SameValue(index, kept, reading);
                kept.number = reading.number;
                kept.text = reading.text;
                return true;
            }
        }
        readings.push_back(reading);
    }
    return false;
}

bool RegisterCache::ConfirmSavedValues()
{
    if (!link)
        return true;
    for (unsigned index = 0; index < kRegisterCount; ++index) {
        bool changed = false;
        if (RegisterTable[index].saved && entries[index].valid && !ConfirmEntry(int(index), changed)) {
            SetLastError(EIO);
            return false;
        }
    }
    return true;
}

bool RegisterCache::ConfirmConfigurationValues()
{
    static constexpr int kRows[] = {kSwitchTypeRow, kPhoneNumber1Row, kSpid1Row, kPhoneNumber2Row, kSpid2Row,
        kPhonePort1Row, kPhonePort2Row, kOperatingModeRow};
    bool anyChanged = false;
    if (!link)
        return false;
    for (int index : kRows) {
        bool changed = false;
        if (!entries[size_t(index)].valid)
            continue;
        if (!ConfirmEntry(index, changed)) {
            // No two reads agree: the accessors ask the router again when the flow needs it.
            Invalidate(index);
            changed = true;
        }
        anyChanged = anyChanged || changed;
    }
    return anyChanged;
}

void RegisterCache::StoreRead(int index, int ok, const std::string& text)
{
    RegisterEntry& entry = entries[size_t(index)];
    entry.valid = ok;
    StoreReadInto(index, text, entry);
}

int RegisterCache::ReadNextRegister(unsigned& index, ProgressSink* progress)
{
    if (index >= kRegisterCount) {
        index = 0;
        return 1;
    }
    Invalidate(int(index));
    if (RegisterTable[index].kind != RegisterKind::Skipped) {
        std::string text;
        int ok = ReadRegister(int(index), text);
        // Even a failed read keeps the value it ended with.
        StoreRead(int(index), ok, text);
    }
    if (progress) {
        if (index == 0) {
            progress->SetRange(0, int(kRegisterCount) - 1);
            progress->SetStep(1);
            progress->Enable(true);
        }
        progress->SetPos(int(index));
    }
    ++index;
    return 1;
}

bool RegisterCache::ReadEntry(int index)
{
    if (entries[size_t(index)].valid)
        return true;
    std::string text;
    int ok = ReadRegister(index, text);
    if (ok)
        StoreRead(index, 1, text);
    else
        Invalidate(index);
    return ok;
}

bool RegisterCache::WriteEntry(int index, const std::string& value, int32_t number, WriteCheck check)
{
    const RegisterDescriptor& row = RegisterTable[index];
    RegisterEntry written;
    written.valid = 1;
    if (RegisterValue::IsNumeric(row.kind))
        written.number = number;
    else
        written.text = value;

    bool ok = false;
    if (!RegisterValue::Fits(row, value)) {
        // Never sent, since the router would take it as more than one setting: the write only
        // fails, with no system error to tell.
        SetLastError(0);
    } else if (!link) {
        SetLastError(ENOTCONN);
    } else if (!link->SetValue(row.name, value)) {
        ReportForeignEcho();
    } else {
        // An OK says the router took a line; only a read says it holds this value.
        ok = check == WriteCheck::AsAnswered || ReadsBackAs(index, written);
    }

    if (ok)
        entries[size_t(index)] = written;
    else
        Invalidate(index);
    return ok;
}

bool RegisterCache::ReadsBackAs(int index, const RegisterEntry& written)
{
    std::string text;
    RegisterEntry reading;
    if (!ReadRegister(index, text))
        return false;
    StoreReadInto(index, text, reading);
    if (SameValue(index, written, reading))
        return true;
    SetLastError(EIO);
    return false;
}

bool RegisterCache::WriteRawValue(int index, const std::string& raw)
{
    int32_t number = RegisterValue::IsNumeric(RegisterTable[index].kind)
        ? RegisterValue::Decode(index, RegisterValue::DecimalValue(raw))
        : 0;
    return WriteEntry(index, raw, number, WriteCheck::AsAnswered);
}

bool RegisterCache::ReadText(int index, std::string& text)
{
    if (!ReadEntry(index))
        return false;
    text = entries[size_t(index)].text;
    return true;
}

bool RegisterCache::GetSerialNumber(std::string& text)
{
    return ReadText(kSerialNumberRow, text);
}

int RegisterCache::GetLineStatus()
{
    if (!ReadEntry(kLineStatusRow))
        return 0;
    int status = entries[kLineStatusRow].number;
    return status >= 1 && status <= 4 ? status : 0;
}

bool RegisterCache::IsLineUp()
{
    if (entries[kLineStatusRow].valid)
        return entries[kLineStatusRow].number >= 1;
    std::string text;
    return ReadRegister(kLineStatusRow, text) && RegisterValue::DecimalValue(text) >= 1;
}

int RegisterCache::GetSwitchType()
{
    RegisterEntry& entry = entries[kSwitchTypeRow];
    if (entry.valid)
        return entry.number;
    // While the router still looks for the switch type it answers Auto-SPID: ask again.
    int result = SwitchType::Unknown;
    for (int read = 0; read < kSwitchTypeReads; ++read) {
        std::string text;
        if (ReadRegister(kSwitchTypeRow, text)) {
            if (text.size() >= kSwitchTypeNameLength)
                result = SwitchTypeFromName(text);
            else
                result = RegisterValue::Decode(kSwitchTypeRow, RegisterValue::DecimalValue(text));
        }
        if (result != SwitchType::Unknown && result != SwitchType::AutoSpid)
            break;
    }
    entry.number = result;
    entry.valid = result != SwitchType::Unknown && result != SwitchType::AutoSpid;
    return result;
}

int RegisterCache::RefreshSwitchType()
{
    Invalidate(kSwitchTypeRow);
    return GetSwitchType();
}

bool RegisterCache::SetSwitchType(int switchType, WriteCheck check)
{
    if (switchType < SwitchType::AttPointToPoint || switchType > SwitchType::AutoSpid) {
        SetLastError(0); // nothing is written: no system error to tell
        return false;
    }
    if (switchType == SwitchType::AutoSpid)
        check = WriteCheck::AsAnswered;
    return WriteEntry(kSwitchTypeRow, std::to_string(SwitchTypeTable[switchType].rawValue), switchType, check);
}

const char* RegisterCache::SwitchTypeName(int switchType)
{
    if (switchType < 0 || size_t(switchType) >= std::size(SwitchTypeTable))
        return SwitchTypeTable[SwitchType::Unknown].name;
    return SwitchTypeTable[switchType].name;
}

int RegisterCache::SwitchTypeFromName(const std::string& name)
{
    for (size_t index = 0; index < std::size(SwitchTypeTable); ++index) {
        if (name == SwitchTypeTable[index].name)
            return int(index);
    }
    return SwitchType::Unknown;
}

bool RegisterCache::NextSwitchTypeName(int& cursor, std::string& name)
{
    // Auto-SPID is the detection's own setting, never a choice in a list.
    if (cursor == SwitchType::AutoSpid)
        ++cursor;
    if (cursor < 0 || cursor > SwitchType::Dms100Custom)
        return false;
    name = SwitchTypeTable[cursor].name;
    ++cursor;
    return true;
}

bool RegisterCache::GetPhoneNumber(int channel, std::string& number)
{
    return ReadText(PhoneNumberRow(channel), number);
}

bool RegisterCache::SetPhoneNumber(int channel, const std::string& number)
{
    return WriteEntry(PhoneNumberRow(channel), number, 0);
}

bool RegisterCache::GetSpid(int channel, std::string& spid)
{
    return ReadText(SpidRow(channel), spid);
}

bool RegisterCache::SetSpid(int channel, const std::string& spid, WriteCheck check)
{
    return WriteEntry(SpidRow(channel), spid, 0, check);
}

bool RegisterCache::IsPortEnabled(int port)
{
    int row = PhonePortRow(port);
    return ReadEntry(row) && entries[size_t(row)].number == PhonePortOn(port);
}

bool RegisterCache::SetPortEnabled(int port, bool on)
{
    int value = on ? PhonePortOn(port) : 0;
    return WriteEntry(PhonePortRow(port), std::to_string(value), value);
}

bool RegisterCache::GetOperatingMode(int& mode)
{
    if (!ReadEntry(kOperatingModeRow))
        return false;
    mode = entries[kOperatingModeRow].number;
    return true;
}

bool RegisterCache::SetOperatingMode(int mode)
{
    if (mode < OperatingMode::AutoSelect || mode > OperatingMode::PointToPointV120) {
        SetLastError(EINVAL);
        return false;
    }
    // The router takes V.120 only with S73 cleared first.
    if (mode == OperatingMode::PointToPointV120 && !WriteEntry(kV120SettingRow, "0", 0)) {
        Invalidate(kOperatingModeRow);
        return false;
    }
    return WriteEntry(kOperatingModeRow, std::to_string(OperatingModeTable[mode].rawValue), mode);
}

const char* RegisterCache::OperatingModeName(int mode)
{
    if (mode < OperatingMode::AutoSelect || mode > OperatingMode::PointToPointV120)
        return OperatingModeTable[OperatingMode::Unknown].name;
    return OperatingModeTable[mode].name;
}

int RegisterCache::FormatNextLine(unsigned& index, std::string& line)
{
    if (index >= kRegisterCount)
        return 0;
    line = ConfigurationLine::Format(index, entries[index]);
    ++index;
    return 1;
}

int RegisterCache::ParseLine(const std::string& line)
{
    int index = -1;
    RegisterEntry parsed;
    if (!ConfigurationLine::Parse(line, index, parsed))
        return 0;
    if (index >= 0) {
        RegisterEntry& entry = entries[size_t(index)];
        entry.valid = 1;
        if (RegisterValue::IsNumeric(RegisterTable[index].kind))
            entry.number = parsed.number;
        else
            entry.text = parsed.text;
    }
    return 1;
}

int RegisterCache::RestoreFrom(const RegisterCache& file)
{
    int result = 1;
    for (unsigned index = 0; index < kRegisterCount; ++index) {
        const RegisterDescriptor& row = RegisterTable[index];
        const RegisterEntry& restored = file.entries[index];
        if (!row.restorable || row.kind == RegisterKind::Skipped || !restored.valid)
            continue;
        bool numeric = RegisterValue::IsNumeric(row.kind);
        std::string value = numeric ? std::to_string(restored.number) : restored.text;
        bool ok;
        if (index == unsigned(kSwitchTypeRow))
            ok = SetSwitchType(restored.number);
        else if (index == unsigned(kOperatingModeRow))
            ok = SetOperatingMode(restored.number);
        else
            ok = WriteEntry(int(index), value, restored.number);
        if (!ok) {
            if (messages)
                messages->Tell(FormatText("Unable to restore register %s to %s", row.name, value.c_str()),
                    GetLastError());
            result = 0;
        }
    }
    return result;
}
