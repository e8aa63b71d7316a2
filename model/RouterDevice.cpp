#include "model/RouterDevice.h"

#include "link/MessageBoxes.h"
#include "link/RouterLink.h"
#include "model/BoundedPoll.h"
#include "model/FirmwareUpdate.h"
#include "model/LineDetection.h"
#include "model/RegisterTable.h"
#include "model/RegisterValue.h"
#include "model/RegistrationLine.h"
#include "platform/os/LastError.h"
#include "platform/serial/DialString.h"

#include <cerrno>

RouterDevice::RouterDevice(Window* owner) : RouterDevice(std::make_unique<MessageBoxes>(), nullptr, owner) {}

RouterDevice::RouterDevice(RouterMessages& messages) : RouterDevice(nullptr, &messages, nullptr) {}

RouterDevice::RouterDevice(std::unique_ptr<MessageBoxes> ownBoxes, RouterMessages* told, Window* owner)
    : boxes(std::move(ownBoxes)),
      messages(told ? told : boxes.get()),
      owner(owner),
      linePoll(std::make_unique<BoundedPoll>(abort)),
      detection(std::make_unique<LineDetection>(registers, abort)),
      firmware(std::make_unique<FirmwareUpdate>(registers, abort)),
      registration(std::make_unique<RegistrationLine>(registers))
{
    registers.SetMessages(messages);
}

// Defined here, where RouterLink and ErrorReporter are complete types, because the owning pointers
// need that to delete them.
RouterDevice::~RouterDevice() = default;

int RouterDevice::ConnectRouter(const LinkOptions& options)
{
    link = boxes ? std::make_unique<RouterLink>(owner, options) : std::make_unique<RouterLink>(*messages, options);
    searchFindings.clear();
    if (link->FindRouter()) {
        registers.SetLink(link.get());
        return 1;
    }
    searchFindings = link->Search().GivenUp();
    link.reset();
    return 0;
}

void RouterDevice::BeginLineWait()
{
    linePoll->Begin();
}

JobOutcome RouterDevice::PollLineStatus(unsigned limit)
{
    return linePoll->Tick(limit, [this] {
        // A fresh read each time: the entry does not say when the line came up.
        std::string text;
        if (!registers.ReadRegister(kLineStatusRow, text))
            return BoundedPoll::Check::Failed;
        return RegisterValue::DecimalValue(text) > 0 ? BoundedPoll::Check::Answered : BoundedPoll::Check::NotYet;
    });
}

int RouterDevice::Hangup()
{
    return link ? link->Hangup() : 0;
}

bool RouterDevice::TestCall(const std::string& dialText)
{
    if (!link) {
        SetLastError(ENOTCONN);
        return false;
    }
    if (dialText.empty() || !DialString::IsDialText(dialText)) {
        SetLastError(EINVAL);
        return false;
    }
    bool connected = link->Dial(dialText);
    // The caller words a failed call with the dial's own error, not the hang-up's.
    int dialError = GetLastError();
    bool hungUp = link->Hangup();
    if (connected && !hungUp)
        messages->Tell("Unable to successfully disconnect the call.", GetLastError());
    else
        SetLastError(dialError);
    return connected;
}

int RouterDevice::SaveToNvram(long profile)
{
    if (!link)
        return 0;
    if (link->SaveToNvram(profile))
        return 1;
    registers.ReportForeignEcho();
    return 0;
}

void RouterDevice::BeginAutoConfigure()
{
    detection->Begin();
}

JobOutcome RouterDevice::AutoConfigureStep(unsigned stepLimit, const DetectionChoices& choices)
{
    return detection->Tick(stepLimit, choices);
}

int RouterDevice::AutoConfigureFailedChannel() const
{
    return detection->FailedChannel();
}

bool RouterDevice::SendRegistrationDial(
    const std::string& outsideLinePrefix, const std::string& callWaitingPrefix, const std::string& number)
{
    return registration->SendDial(outsideLinePrefix, callWaitingPrefix, number);
}

bool RouterDevice::IsRegistrationDialUsable(
    const std::string& outsideLinePrefix, const std::string& callWaitingPrefix, const std::string& number)
{
    return RegistrationLine::IsDialUsable(outsideLinePrefix, callWaitingPrefix, number);
}

bool RouterDevice::SendLine(const std::string& text)
{
    return registration->SendLine(text);
}

bool RouterDevice::WaitForText(const std::string& text, bool clear, int seconds)
{
    return registration->WaitForText(text, clear, seconds);
}

void RouterDevice::KeepCallModes()
{
    registration->KeepCallModes();
}

std::vector<int> RouterDevice::RestoreCallModes()
{
    return registration->RestoreCallModes();
}

bool RouterDevice::CheckFirmwareImage(std::FILE* image)
{
    return FirmwareUpdate::CheckImage(image);
}

void RouterDevice::BeginDownload(std::FILE* image, ProgressSink* progress)
{
    firmware->BeginDownload(image, progress);
}

JobOutcome RouterDevice::DownloadFirmware()
{
    return firmware->TickDownload();
}

bool RouterDevice::DownloadUnderway() const
{
    return firmware->DownloadUnderway();
}

bool RouterDevice::AbortDownload(ProgressSink* progress)
{
    return firmware->AbortDownload(progress);
}

void RouterDevice::BeginRebootWait()
{
    firmware->BeginRebootWait();
}

JobOutcome RouterDevice::PollReboot(unsigned limit)
{
    return firmware->PollReboot(limit);
}
