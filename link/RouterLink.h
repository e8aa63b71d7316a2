#pragma once

#include "link/SerialPort.h"
#include "platform/serial/SerialDevice.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class FirmwareDownloader;
struct LinkOptions;
class MessageBoxes;
class PortSearch;
class RouterMessages;
class ProgressSink;
class Window;

// The router's end of the serial line: configures the port, sends AT command lines, collects
// each reply until the line falls silent and turns the router's result texts into code numbers.
// Exchanges show no messages; they return 1 or 0 and leave the read time-outs at the normal
// MAXDWORD / 500 ms. With quick replies on, an exchange of command lines ends as soon as the
// reply ends with a final result line (for the dial: the call's result) and a short settle time
// has passed without another byte; it still ends on the silence when no final line comes. The
// hang-up's escape then waits for its OK no longer than the router's guard time needs. The port
// search (PortSearch) and the firmware download (FirmwareDownloader) run on it and are reached
// through it.
class RouterLink {
public:
    static constexpr int kMaxCodes = 32;
    static constexpr int kReplySize = 1024; // at most 1023 bytes of reply are kept
    static constexpr int kMaxLineLength = 63; // longest query or set line, CR included

    // Fills the port list from the ports of `options`. The wizard's link: `owner` owns the
    // search's message boxes and its settings dialog; the transfer's boxes belong to the
    // desktop's main window.
    RouterLink(Window* owner, const LinkOptions& options);
    // A link that tells everything to `messages` (not owned, outlives the link) and never asks
    // the user: its search ends when no port answers. It reaches no desktop.
    RouterLink(RouterMessages& messages, const LinkOptions& options);
    virtual ~RouterLink(); // closes the port and the port directory
    RouterLink(const RouterLink&) = delete;
    RouterLink& operator=(const RouterLink&) = delete;

    // Opens the port named by PortName() at LineSpeed() with 8N1 and the chosen flow control.
    int ConfigurePort();
    int ClosePort();

    // Sends the line and collects the result codes. 1 when the line was written whole.
    int SendCommand(const std::string& line);
    // As QuickReplies gives it for the options the link is made with; off, every exchange ends on the silence.
    // The raw reads never end early.
    void SetQuickReplies(bool on) { quickReplies = on; }
    bool UsesQuickReplies() const { return quickReplies; }
    int HasResultCode(int code) const;
    // Codes of the last SendCommand, at most 32, in the order received.
    std::span<const int> Codes() const { return {codes.data(), static_cast<size_t>(codeCount)}; }

    // Reads a register ("S42") or information item ("I7"): 1 with the value; value unchanged on 0.
    // Only a reply that holds the line's echo is an answer.
    int QueryValue(const std::string& name, std::string& value);
    // Writes a register: 1 when the router echoed the line and answered OK. A reply without
    // the echo, or with no result, is tried once more; ERROR after the echo is the router's no.
    int SetValue(const std::string& name, const std::string& value);
    // After a failed QueryValue, SetValue or SaveToNvram: whether the router echoed a command of
    // its own in place of the line and answered OK, so that it may have run that command. Gives
    // what it echoed and the line sent, both without their CR.
    bool EchoedAnotherCommand(std::string& echoed, std::string& sent) const;
    // Sends a command line given as text, CR added, after the check every built line passes:
    // no control characters and no longer than kMaxLineLength with its CR. False with EINVAL,
    // and nothing sent, for a line that fails it; else as SendCommand.
    int SendCheckedLine(std::string_view text);
    // The check of SendCheckedLine: "AT" first, no control characters, room for the CR.
    static bool IsSendableLine(std::string_view text);
    // What came back to the last exchange, its echo included.
    std::string_view LastReply() const { return Reply(); }
    // Dials (the router stays in command mode): 1 when a CONNECT came back within 30 s. With
    // quick replies the reply ends at the call's result: CONNECT, or a failure (NO CARRIER, BUSY,
    // NO ANSWER, NO DIALTONE, ERROR), none of which is a result code.
    int Dial(const std::string& number);
    // Ends any call: 1 only when an attempt was confirmed by the router. Every attempt sends
    // "+++", then "ATH" after its OK, else "AT" and "ATH", whether quick replies are on or not.
    int Hangup();
    // Stores the working registers: 1 only when the router echoed the line and answered exactly
    // OK; tried once more when the echo or the result is missing.
    int SaveToNvram(long profile);
    // One read of up to n bytes waiting up to `seconds`: 1 with got > 0, else 0 with got = 0.
    int ReadRaw(void* buffer, int n, int& got, int seconds);
    // Optionally discards pending input, then writes n (at least 1) bytes: 1 with written = the
    // write's result (n, -1 or -2), 0 with written = 0 when the purge failed.
    int WriteRaw(const void* buffer, int n, bool purgeFirst, int& written);

    // The port search (see PortSearch).
    int NextRegistryPort();
    int FindRouter();
    int ScanPorts();
    int ProbePort();

    // One step of a firmware download; the caller keeps the state (0..5). See FirmwareDownloader.
    bool DownloadFirmware(int& state, const char* command, std::FILE* image, ProgressSink* progress);
    // Ends a download left between two of its steps in order (see FirmwareDownloader::Abort).
    bool AbortDownload(int& state, ProgressSink* progress);
    // Puts the port back as ConfigurePort left it and disables the bar.
    bool RestoreAfterDownload(ProgressSink* progress);

    // Back to the read time-outs every exchange expects (MAXDWORD / 500 ms).
    int RestoreNormalTimeouts();
    SerialPort& Port() { return *port; }
    // The settings the last successful ConfigurePort applied.
    const LineSettings& PortSettings() const { return portSettings; }

    const std::string& PortName() const { return portName; }
    void SetPortName(const std::string& name) { portName = name; }
    int LineSpeed() const { return lineSpeed; }
    void SetLineSpeed(int speed) { lineSpeed = speed; }
    int HardwareFlowControl() const { return hardwareFlowControl; }
    void SetHardwareFlowControl(int on) { hardwareFlowControl = on; }
    int ScanRates() const;
    void SetScanRates(int on);
    const std::vector<std::string>& PortList() const;
    // Where the link's search and transfer tell what went wrong.
    RouterMessages& Messages() { return *messages; }
    RouterMessages& SearchMessages() { return *searchMessages; }
    // The ports the last failed FindRouter gave up, with why (see PortSearch::GivenUp).
    const PortSearch& Search() const { return *search; }

private:
    // The lines that end a reply with quick replies: a command's OK or ERROR, or a dial's result.
    enum class FinalLines { kCommand, kCall };

    // Writes the line and appends the reply until one read brings nothing, or, with quick
    // replies, until one of `finalLines` has been followed by the settle time; false when the
    // line was not written whole (the port's input is then discarded).
    bool CollectReply(const std::string& line, FinalLines finalLines = FinalLines::kCommand);
    // Whether what follows the last echo of `line` ends with one of `finalLines` on a line of
    // its own.
    bool EndsWithFinalLine(std::string_view line, FinalLines finalLines) const;
    // How long `count` characters take at the line's speed (0 when it is not known).
    uint32_t CharactersMs(uint32_t count) const;
    // A few character times at the line's speed, at least 10 ms.
    uint32_t SettleMs() const;
    int Exchange(const std::string& line, FinalLines finalLines);
    std::string_view Reply() const;
    // Keeps, for EchoedAnotherCommand, the command the router echoed in the reply in place of
    // `line` when it answered it with OK; false when there is none.
    bool NoteForeignEcho(const std::string& line);
    void ParseResultCodes(std::string_view line);
    void AddCode(int code);
    // "AT", name, rest, CR; false (nothing to send) for control characters or an over-long line.
    bool BuildValueLine(std::string& line, std::string_view name, std::string_view rest);
    int WriteBytes(const void* buffer, int count);
    void WaitForEscapeGuard();

    int hardwareFlowControl = 1;
    bool quickReplies = false;
    std::string portName;
    int lineSpeed = 0;
    int codeCount = 0;
    std::array<int, kMaxCodes> codes{};
    std::unique_ptr<SerialPort> port;
    std::array<char, kReplySize> reply{};
    int replyLength = 0;
    LineSettings portSettings;
    int64_t lastSentMs = INT64_MIN / 2; // when our last byte went out, for the guard time before "+++"
    std::string foreignEcho;            // see EchoedAnotherCommand; empty when there was none
    std::string foreignEchoFor;
    // The wizard's message boxes, when the link was made with an owner window.
    std::unique_ptr<MessageBoxes> searchBoxes;
    std::unique_ptr<MessageBoxes> transferBoxes;
    RouterMessages* searchMessages; // not owned (or one of the boxes above)
    RouterMessages* messages;       // not owned (or one of the boxes above)
    std::unique_ptr<FirmwareDownloader> download;
    std::unique_ptr<PortSearch> search; // made last: it fills the port list through this link
};
