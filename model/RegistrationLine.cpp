#include "model/RegistrationLine.h"

#include "link/RouterLink.h"
#include "model/RegisterCache.h"
#include "model/RegisterTable.h"
#include "platform/os/LastError.h"
#include "platform/serial/DialString.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <string_view>

namespace {

// Echo on, result codes as words, short connect texts, DTR hangs up, hardware flow control,
// then V.120 for this call only (written, not stored) and the dial.
constexpr std::string_view kRegistrationDialCommand = "AT E1 Q0 V1 W0 X2 &D2 &K1 S71=2 S73=0 D";

// The registers the dial line changes, in the order they are read before the call.
constexpr int kCallModeRows[] = {kOperatingModeRow, kV120SettingRow};

} // namespace

bool RegistrationLine::IsDialUsable(
    const std::string& outsideLinePrefix, const std::string& callWaitingPrefix, const std::string& number)
{
    std::string dial = outsideLinePrefix + callWaitingPrefix + number;
    // The carriage return counts towards the link's line limit.
    return !number.empty() && DialString::IsDialText(dial)
        && kRegistrationDialCommand.size() + dial.size() + 1 <= size_t(RouterLink::kMaxLineLength);
}

bool RegistrationLine::SendDial(
    const std::string& outsideLinePrefix, const std::string& callWaitingPrefix, const std::string& number)
{
    if (!IsDialUsable(outsideLinePrefix, callWaitingPrefix, number)) {
        SetLastError(EINVAL);
        return false;
    }
    return SendLine(std::string(kRegistrationDialCommand) + outsideLinePrefix + callWaitingPrefix + number);
}

bool RegistrationLine::SendLine(const std::string& text)
{
    RouterLink* link = registers.Link();
    if (!link) {
        SetLastError(ENOTCONN);
        return false;
    }
    auto write = [link](const char* bytes, int count, bool purgeFirst) {
        int written = 0;
        return link->WriteRaw(bytes, count, purgeFirst, written) && written > 0 ? written : 0;
    };
    // Only the first piece purges: what the far end says after our line started must stay.
    bool first = true;
    for (size_t sent = 0; sent < text.size(); first = false) {
        int written = write(text.data() + sent, int(text.size() - sent), first);
        if (written <= 0)
            return false;
        sent += size_t(written);
    }
    return write("\r", 1, first) == 1;
}

bool RegistrationLine::WaitForText(const std::string& text, bool clear, int seconds)
{
    if (clear)
        receiveLength = 0;
    RouterLink* link = registers.Link();
    for (;;) {
        std::string_view received(receiveBuffer.data(), size_t(receiveLength));
        size_t at = received.find(text);
        if (at != std::string_view::npos) {
            size_t end = at + text.size();
            std::copy(receiveBuffer.begin() + long(end), receiveBuffer.begin() + receiveLength, receiveBuffer.begin());
            receiveLength -= int(end);
            return true;
        }
        int room = kReceiveBufferSize - 1 - receiveLength;
        if (room <= 0 || !link)
            return false;
        int got = 0;
        if (!link->ReadRaw(receiveBuffer.data() + receiveLength, room, got, seconds) || got <= 0)
            return false;
        receiveLength += got;
    }
}

void RegistrationLine::KeepCallModes()
{
    static_assert(std::size(kCallModeRows) == std::tuple_size_v<decltype(keptModes)>);
    callModesKept = true;
    for (size_t i = 0; i < keptModes.size(); ++i) {
        KeptMode& mode = keptModes[i];
        mode.index = kCallModeRows[i];
        // Only the read's own error may explain later why the mode did not go back.
        SetLastError(0);
        mode.read = registers.ReadRegister(mode.index, mode.raw);
        mode.readError = mode.read ? 0 : GetLastError();
    }
}

std::vector<int> RegistrationLine::RestoreCallModes()
{
    std::vector<int> notRestored;
    if (!callModesKept)
        return notRestored;
    callModesKept = false;
    int firstError = 0;
    // Plain sets of the raw values, not the operating-mode table: a value no mode lists goes
    // back as it was. Each register that was read goes back, whatever became of the other; S73
    // first, as the router takes V.120 settings in that order.
    for (auto mode = keptModes.rbegin(); mode != keptModes.rend(); ++mode) {
        int error = 0;
        if (!mode->read) {
            // Asked for again when next needed.
            registers.Invalidate(mode->index);
            error = mode->readError;
        } else {
            SetLastError(0);
            if (registers.WriteRawValue(mode->index, mode->raw))
                continue;
            error = GetLastError();
        }
        if (notRestored.empty())
            firstError = error;
        notRestored.push_back(mode->index);
    }
    if (!notRestored.empty())
        SetLastError(firstError);
    return notRestored;
}
