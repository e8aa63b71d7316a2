#include "model/RouterDevice.h"

#include "platform/window/ErrorReporter.h"
#include "link/RouterLink.h"
#include "model/RegisterValue.h"
#include "platform/os/LastError.h"
#include "platform/window/ProgressControl.h"

#include <cerrno>

namespace {

constexpr int kReadAttempts = 5;

// Checks a reply by the register's kind. A reply that fails is cut or replaced so that it fits:
// a number is cut before its first non-digit and replaced by the minimum when out of range; a
// digit string is cut the same way; a text is padded with "*" or cut to its length limits.
bool CheckReply(const RegisterDescriptor& row, std::string& text)
{
    switch (row.kind) {
    case RegisterKind::Choice:
    case RegisterKind::Number: {
        bool passed = RegisterValue::CutAtNonDigit(text);
        uint64_t number = RegisterValue::DecimalValue(text);
        if (number < row.minimum || number > row.maximum) {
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

} // namespace

RouterDevice::RouterDevice(Window* owner) : reporter(std::make_unique<ErrorReporter>()), owner(owner) {}

RouterDevice::~RouterDevice() = default;

int RouterDevice::ConnectRouter()
{
    link = std::make_unique<RouterLink>(owner);
    if (link->FindRouter())
        return 1;
    link.reset();
    return 0;
}

int RouterDevice::ReadRegister(int index, std::string& text)
{
    const RegisterDescriptor& row = RegisterTable[index];
    // A skipped register never passes, so it is not worth asking the router.
    if (row.kind == RegisterKind::Skipped || !link)
        return 0;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        if (link->QueryValue(row.name, text) && CheckReply(row, text))
            return 1;
    }
    return 0;
}

void RouterDevice::StoreRead(int index, int ok, const std::string& text)
{
    RegisterEntry& entry = entries[size_t(index)];
    entry.valid = ok;
    if (RegisterValue::IsNumeric(RegisterTable[index].kind))
        entry.number = RegisterValue::Decode(index, RegisterValue::DecimalValue(text));
    else
        entry.text = text;
}

int RouterDevice::ReadNextRegister(unsigned& index, ProgressControl* progress)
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
            progress->EnableWindow(true);
        }
        progress->SetPos(int(index));
    }
    ++index;
    return 1;
}

int RouterDevice::PollLineStatus(unsigned& state, unsigned limit)
{
    tickLimit = limit;
    if (state == 0) {
        abortFlag = 0;
        tickCount = 0;
        state = 1;
    }
    if (state != 1)
        return 0;
    ++tickCount;
    if (tickCount > tickLimit || abortFlag) {
        state = 0;
        return 0;
    }
    std::string text;
    if (!ReadRegister(kLineStatusRow, text))
        return 0;
    if (RegisterValue::DecimalValue(text) > 0)
        state = 0;
    return 1;
}

int RouterDevice::Hangup()
{
    return link ? link->Hangup() : 0;
}

int RouterDevice::SaveToNvram(long profile)
{
    return link ? link->SaveToNvram(profile) : 0;
}

bool RouterDevice::ReadEntry(int index)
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

bool RouterDevice::WriteEntry(int index, const std::string& value, int32_t number)
{
    const RegisterDescriptor& row = RegisterTable[index];
    bool ok = false;
    if (!RegisterValue::Fits(row, value))
        SetLastError(EINVAL); // never sent: the router would take it as more than one setting
    else if (!link)
        SetLastError(ENOTCONN);
    else
        ok = link->SetValue(row.name, value);

    RegisterEntry& entry = entries[size_t(index)];
    entry.valid = ok;
    if (ok) {
        if (RegisterValue::IsNumeric(row.kind))
            entry.number = number;
        else
            entry.text = value;
    }
    return ok;
}

bool RouterDevice::ReadText(int index, std::string& text)
{
    if (!ReadEntry(index))
        return false;
    text = entries[size_t(index)].text;
    return true;
}

bool RouterDevice::GetSerialNumber(std::string& text)
{
    return ReadText(kSerialNumberRow, text);
}
