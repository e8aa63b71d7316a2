/*
 * Sends the given lines to the router in turn and gathers each reply for the terminal text and the
 * JSON document. Prepare refuses the whole command if one line cannot be sent, so Run sends
 * without checking again.
 */
#include "cli/AtCommand.h"

#include "cli/CommandMessages.h"
#include "cli/PortJob.h"
#include "cli/ReplyText.h"
#include "link/RouterLink.h"

namespace {

// The reply's lines after the echo (everything up to the first CR).
std::vector<std::string> ReplyLines(std::string_view reply)
{
    // Without a CR the whole reply counts as echo and nothing of it is passed on.
    const size_t echoEnd = reply.find('\r');
    return ReplyText::Lines(echoEnd == std::string_view::npos ? std::string_view() : reply.substr(echoEnd + 1));
}

}

int AtCommand::Prepare(CommandMessages& messages)
{
    for (const std::string& line : lines) {
        if (!RouterLink::IsSendableLine(line)) {
            messages.Say("the line \"" + line + "\" cannot be sent: a command line begins with AT, holds no control "
                "characters and is at most " + std::to_string(RouterLink::kMaxLineLength - 1) + " characters long", {}, 0);
            return PortJob::kExitUsage;
        }
    }
    return 0;
}

int AtCommand::Run(PortJob& job)
{
    RouterLink& link = *job.Device().Link();
    int status = PortJob::kExitOk;
    nlohmann::ordered_json exchanges = nlohmann::ordered_json::array();
    for (const std::string& line : lines) {
        link.SendCheckedLine(line);
        const std::vector<std::string> reply = ReplyLines(link.LastReply());
        // Stays null when the reply ends in anything but OK or ERROR.
        nlohmann::ordered_json result = nullptr;
        if (!reply.empty() && (reply.back() == "OK" || reply.back() == "ERROR"))
            result = reply.back();
        // A reply with some other last line does not fail the command. A failure does not stop the
        // lines after it, and a later OK does not clear it.
        if (reply.empty() || reply.back() == "ERROR")
            status = PortJob::kExitFailed;
        for (const std::string& text : reply)
            job.summary += text + "\n";
        exchanges.push_back({{"line", line}, {"reply", reply}, {"result", result}});
    }
    job.fields["exchanges"] = exchanges;
    if (status != PortJob::kExitOk)
        job.Messages().Say("the router answered ERROR or nothing", {}, 0);
    return status;
}
