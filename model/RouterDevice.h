#pragma once

#include "link/PortSearch.h"
#include "model/AbortFlag.h"
#include "model/DetectionChoices.h"
#include "model/JobOutcome.h"
#include "model/OperatingMode.h"
#include "model/RegisterCache.h"
#include "model/RegisterEntry.h"
#include "link/RouterMessages.h"
#include "model/SwitchType.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class BoundedPoll;
class FirmwareUpdate;
class LineDetection;
struct LinkOptions;
class MessageBoxes;
class ProgressSink;
class RegistrationLine;
class RouterLink;
class RouterMessages;
class Window;

// The wizard's model of one router: owns the router link once the router has been found, and
// offers the operations the pages are built on. Each job lives in a class of its own, which
// this device owns and forwards to: the register cache and its accessors (RegisterCache), the
// line detection (LineDetection), the waits (BoundedPoll), the firmware update (FirmwareUpdate)
// and the registration call (RegistrationLine). What they tell beyond a result goes to the
// device's RouterMessages: message boxes for the wizard, a command's own words for `corvane`.
// Results: nonzero success, 0 (false) failure.
class RouterDevice {
public:
    using WriteCheck = RegisterCache::WriteCheck;

    // The wizard's device: `owner` (not owned) becomes the link's owner window, which owns the
    // search's boxes and settings dialog; everything else is shown in a box owned by the
    // desktop's main window.
    explicit RouterDevice(Window* owner);
    // A device that tells everything to `messages` (not owned, outlives the device) and never
    // opens a dialog or reaches a desktop, so that each of several may run on a thread of its own.
    explicit RouterDevice(RouterMessages& messages);
    virtual ~RouterDevice(); // deletes the link, which closes the port
    RouterDevice(const RouterDevice&) = delete;
    RouterDevice& operator=(const RouterDevice&) = delete;

    // Finds the router on the ports of `options` and keeps the link. 0 when none was found (the
    // search has told its messages); the device then has no link, and SearchFindings says which
    // ports were given up and why.
    int ConnectRouter(const LinkOptions& options);
    const std::vector<PortSearch::Finding>& SearchFindings() const { return searchFindings; }
    bool IsConnected() const { return link != nullptr; }
    // The link for the operations built on it (test call, registration call); null before
    // ConnectRouter succeeded.
    RouterLink* Link() { return link.get(); }
    // The register cache, for what works on the table as a whole (the configuration file).
    RegisterCache& Registers() { return registers; }

    // The register table (RegisterCache) ---------------------------------------------------

    int ReadRegister(int index, std::string& text) { return registers.ReadRegister(index, text); }
    bool ConfirmConfigurationValues() { return registers.ConfirmConfigurationValues(); }
    int ReadNextRegister(unsigned& index, ProgressSink* progress)
    {
        return registers.ReadNextRegister(index, progress);
    }
    const RegisterEntry& Entry(int index) const { return registers.Entry(index); }
    void Invalidate(int index) { registers.Invalidate(index); }
    // Writes every accepted value of `file` to the router; 1 only if every write succeeded.
    int RestoreFrom(const RegisterCache& file) { return registers.RestoreFrom(file); }

    // Waiting and calls -------------------------------------------------------------------

    // Ends the running wait (line, detection or reboot) at its next tick; the cancel action of
    // the waiting popups.
    void AbortWait() { abort.Raise(); }
    // Whether AbortWait came since the running wait began (each wait's Begin clears it).
    bool WaitAborted() const { return abort.IsRaised(); }
    // The wait for the ISDN line: BeginLineWait, then one PollLineStatus a tick, each under the
    // limit in force (BoundedPoll::kNoLimit never runs out). Done once S42, read afresh, is
    // above 0; Running while it is 0; Failed past the limit, on the abort, or when a read fails.
    void BeginLineWait();
    JobOutcome PollLineStatus(unsigned limit);
    int Hangup();
    int SaveToNvram(long profile);
    // A test call: dials `dialText`, waits up to 30 s for CONNECT and hangs up. True when the
    // call connected; a connected call that would not hang up is reported. An empty text, or
    // one the router cannot dial, fails with EINVAL without sending anything.
    bool TestCall(const std::string& dialText);
    bool GetSerialNumber(std::string& text) { return registers.GetSerialNumber(text); }

    // ISDN parameters (RegisterCache) -------------------------------------------------------

    int GetLineStatus() { return registers.GetLineStatus(); }
    bool IsLineUp() { return registers.IsLineUp(); }
    int GetSwitchType() { return registers.GetSwitchType(); }
    int RefreshSwitchType() { return registers.RefreshSwitchType(); }
    bool SetSwitchType(int switchType, WriteCheck check = WriteCheck::ReadBack)
    {
        return registers.SetSwitchType(switchType, check);
    }
    static const char* SwitchTypeName(int switchType) { return RegisterCache::SwitchTypeName(switchType); }
    static int SwitchTypeFromName(const std::string& name) { return RegisterCache::SwitchTypeFromName(name); }
    static bool NextSwitchTypeName(int& cursor, std::string& name)
    {
        return RegisterCache::NextSwitchTypeName(cursor, name);
    }
    bool GetPhoneNumber(int channel, std::string& number) { return registers.GetPhoneNumber(channel, number); }
    bool SetPhoneNumber(int channel, const std::string& number) { return registers.SetPhoneNumber(channel, number); }
    bool GetSpid(int channel, std::string& spid) { return registers.GetSpid(channel, spid); }
    bool SetSpid(int channel, const std::string& spid, WriteCheck check = WriteCheck::ReadBack)
    {
        return registers.SetSpid(channel, spid, check);
    }
    bool IsPortEnabled(int port) { return registers.IsPortEnabled(port); }
    bool SetPortEnabled(int port, bool on) { return registers.SetPortEnabled(port, on); }
    bool GetOperatingMode(int& mode) { return registers.GetOperatingMode(mode); }
    bool SetOperatingMode(int mode) { return registers.SetOperatingMode(mode); }
    static const char* OperatingModeName(int mode) { return RegisterCache::OperatingModeName(mode); }
    bool WriteRawValue(int index, const std::string& raw) { return registers.WriteRawValue(index, raw); }

    // The router's detection of switch type and SPIDs (LineDetection): BeginAutoConfigure, then
    // one AutoConfigureStep a tick with the step limit and the choices in force; after a Done,
    // AutoConfigureFailedChannel names a channel whose SPID was not found (0 for none).
    void BeginAutoConfigure();
    JobOutcome AutoConfigureStep(unsigned stepLimit, const DetectionChoices& choices);
    int AutoConfigureFailedChannel() const;

    // The registration call (RegistrationLine) ------------------------------------------------

    bool SendRegistrationDial(const std::string& outsideLinePrefix, const std::string& callWaitingPrefix,
        const std::string& number);
    static bool IsRegistrationDialUsable(const std::string& outsideLinePrefix, const std::string& callWaitingPrefix,
        const std::string& number);
    bool SendLine(const std::string& text);
    bool WaitForText(const std::string& text, bool clear, int seconds);
    void KeepCallModes();
    std::vector<int> RestoreCallModes();

    // Firmware (FirmwareUpdate) -------------------------------------------------------------

    bool CheckFirmwareImage(std::FILE* image);
    // A download: BeginDownload, then one DownloadFirmware per piece until it is no longer
    // Running; AbortDownload ends one left mid-way.
    void BeginDownload(std::FILE* image, ProgressSink* progress);
    JobOutcome DownloadFirmware();
    bool AbortDownload(ProgressSink* progress);
    // Whether the router is in its download mode: a download has begun and not ended.
    bool DownloadUnderway() const;
    // The wait for the router after a download: BeginRebootWait, then one PollReboot a tick.
    void BeginRebootWait();
    JobOutcome PollReboot(unsigned limit);

    // The detection itself, read-only: what a progress line shows of it (AutoConfiguration).
    const LineDetection& Detection() const { return *detection; }

private:
    // `told` when given, else the boxes.
    RouterDevice(std::unique_ptr<MessageBoxes> ownBoxes, RouterMessages* told, Window* owner);

    std::unique_ptr<RouterLink> link;
    std::unique_ptr<MessageBoxes> boxes; // the wizard's device only
    RouterMessages* messages;            // not owned (or `boxes`)
    Window* owner;                       // not owned: the window given at construction
    std::vector<PortSearch::Finding> searchFindings;
    AbortFlag abort;
    RegisterCache registers;
    std::unique_ptr<BoundedPoll> linePoll;
    std::unique_ptr<LineDetection> detection;
    std::unique_ptr<FirmwareUpdate> firmware;
    std::unique_ptr<RegistrationLine> registration;
};
