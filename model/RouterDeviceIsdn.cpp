// The router device's ISDN parameters: line status, switch type, phone numbers, SPIDs, phone
// ports and operating mode, in the decoded form the pages show and store.
#include "model/RouterDevice.h"

#include "model/RegisterValue.h"
#include "platform/os/LastError.h"

#include <cerrno>
#include <iterator>
#include <string>

namespace {

// Each of these reads may itself take up to five attempts inside ReadRegister, so a silent router
// can cost 25 attempts before GetSwitchType gives up.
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

} // namespace

int RouterDevice::GetLineStatus()
{
    if (!ReadEntry(kLineStatusRow))
        return 0;
    int status = entries[kLineStatusRow].number;
    return status >= 1 && status <= 4 ? status : 0;
}

bool RouterDevice::IsLineUp()
{
    if (entries[kLineStatusRow].valid)
        return entries[kLineStatusRow].number >= 1;
    std::string text;
    return ReadRegister(kLineStatusRow, text) && RegisterValue::DecimalValue(text) >= 1;
}

int RouterDevice::GetSwitchType()
{
    RegisterEntry& entry = entries[kSwitchTypeRow];
    if (entry.valid)
        return entry.number;
    // While the router still looks for the switch type it answers Auto-SPID: ask again.
    int result = SwitchType::Unknown;
    for (int read = 0; read < kSwitchTypeReads; ++read) {
        std::string text;
        // A failed read uses up one of the tries and leaves the result of the earlier reads in
        // place.
        if (ReadRegister(kSwitchTypeRow, text)) {
            // The answer "NI1" has three characters and goes through the name lookup, giving 3; a
            // shorter one such as "2" is taken as a raw number and decoded.
            if (text.size() >= kSwitchTypeNameLength)
                result = SwitchTypeFromName(text);
            else
                result = RegisterValue::Decode(kSwitchTypeRow, RegisterValue::DecimalValue(text));
        }
        if (result != SwitchType::Unknown && result != SwitchType::AutoSpid)
            break;
    }
    entry.number = result;
    // Only a settled type makes the entry valid. After 0 or Auto-SPID the number is stored but the
    // entry stays invalid, so the next call asks the router again instead of repeating an interim
    // answer.
    entry.valid = result != SwitchType::Unknown && result != SwitchType::AutoSpid;
    return result;
}

bool RouterDevice::SetSwitchType(int switchType)
{
    // The check also guards the table index below: row 0 carries -1, which is no register value
    // and must not be sent. Type 3 is written as "2" while the entry keeps 3.
    if (switchType < SwitchType::AttPointToPoint || switchType > SwitchType::AutoSpid) {
        SetLastError(EINVAL);
        return false;
    }
    return WriteEntry(kSwitchTypeRow, std::to_string(SwitchTypeTable[switchType].rawValue), switchType);
}

const char* RouterDevice::SwitchTypeName(int switchType)
{
    // A number outside the table gets the name of row 0, so the result is never null.
    if (switchType < 0 || size_t(switchType) >= std::size(SwitchTypeTable))
        return SwitchTypeTable[SwitchType::Unknown].name;
    return SwitchTypeTable[switchType].name;
}

int RouterDevice::SwitchTypeFromName(const std::string& name)
{
    for (size_t index = 0; index < std::size(SwitchTypeTable); ++index) {
        if (name == SwitchTypeTable[index].name)
            return int(index);
    }
    return SwitchType::Unknown;
}

bool RouterDevice::NextSwitchTypeName(int& cursor, std::string& name)
{
    // Auto-SPID is the detection's own setting, never a choice in a list.
    if (cursor == SwitchType::AutoSpid)
        ++cursor;
    // With the cursor starting at 0, five calls deliver types 0 to 4; the sixth moves it from 5 to
    // 6 and ends here with `name` untouched.
    if (cursor < 0 || cursor > SwitchType::Dms100Custom)
        return false;
    name = SwitchTypeTable[cursor].name;
    ++cursor;
    return true;
}

bool RouterDevice::GetPhoneNumber(int channel, std::string& number)
{
    return ReadText(PhoneNumberRow(channel), number);
}

bool RouterDevice::SetPhoneNumber(int channel, const std::string& number)
{
    // The digits are kept as the entry's text, so the numeric argument is only a filler.
    return WriteEntry(PhoneNumberRow(channel), number, 0);
}

bool RouterDevice::GetSpid(int channel, std::string& spid)
{
    return ReadText(SpidRow(channel), spid);
}

bool RouterDevice::SetSpid(int channel, const std::string& spid)
{
    return WriteEntry(SpidRow(channel), spid, 0);
}

bool RouterDevice::IsPortEnabled(int port)
{
    int row = PhonePortRow(port);
    // A failed read reports the port as disabled, and so does a value other than the port's own
    // number: port 2 holding 1 counts as off.
    return ReadEntry(row) && entries[size_t(row)].number == PhonePortOn(port);
}

bool RouterDevice::SetPortEnabled(int port, bool on)
{
    int value = on ? PhonePortOn(port) : 0;
    return WriteEntry(PhonePortRow(port), std::to_string(value), value);
}

bool RouterDevice::GetOperatingMode(int& mode)
{
    if (!ReadEntry(kOperatingModeRow))
        return false;
    mode = entries[kOperatingModeRow].number;
    return true;
}

bool RouterDevice::SetOperatingMode(int mode)
{
    if (mode < OperatingMode::AutoSelect || mode > OperatingMode::PointToPointV120) {
        SetLastError(EINVAL);
        return false;
    }
    // The router takes V.120 only with S73 cleared first.
    if (mode == OperatingMode::PointToPointV120 && !WriteEntry(kV120SettingRow, "0", 0)) {
        // S71 has not been written at this point; dropping its entry makes the next
        // GetOperatingMode ask the router instead of relying on the earlier mode.
        Invalidate(kOperatingModeRow);
        return false;
    }
    return WriteEntry(kOperatingModeRow, std::to_string(OperatingModeTable[mode].rawValue), mode);
}

const char* RouterDevice::OperatingModeName(int mode)
{
    if (mode < OperatingMode::AutoSelect || mode > OperatingMode::PointToPointV120)
        return OperatingModeTable[OperatingMode::Unknown].name;
    return OperatingModeTable[mode].name;
}
