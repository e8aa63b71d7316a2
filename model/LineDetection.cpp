#include "model/LineDetection.h"

#include "model/RegisterTable.h"
#include "model/RouterDevice.h"

#include "platform/os/Clock.h"

#include <iterator>

namespace {

// The switch types tried, in order, each for one window.
constexpr int kGuesses[] = {SwitchType::AutoSpid, SwitchType::Att5essCustom, SwitchType::AttPointToPoint};
constexpr int64_t kGuessWindowSeconds = 60;
constexpr int kPollDelayMs = 1000;

// Line status values of S42 during detection.
constexpr int kLinePointToPoint = 2; // far enough up for a point-to-point switch
constexpr int kLineSpidStage = 3;    // switch type and SPIDs can be read back
constexpr int kLineConfigured = 4;   // fully up; at the start of a run: already configured

enum Step {
    Start = 0,
    WriteNumber1,
    WriteNumber2,
    ClearSpid1,
    ClearSpid2,
    Prepared,
    NextGuess,
    Wait,
    PollLine,
    ReadSwitchType,
    ReadSpid1,
    ReadSpid2,
};

int64_t NowSeconds()
{
    return TheClock().NowMs() / 1000;
}

} // namespace

bool LineDetection::Step(int& step, int& delayMs, int& failedChannel, unsigned stepLimit, bool channel1Enabled,
                         const std::string& phoneNumber1, bool channel2Enabled, const std::string& phoneNumber2)
{
    failedChannel = 0;
    tickLimit = stepLimit;
    bool result = false;

    switch (step) {
    case Start: {
        device.ClearAbort();
        tickCount = 0;
        guessIndex = 0;
        guess = SwitchType::Unknown;
        device.Invalidate(kLineStatusRow);
        int status = device.GetLineStatus();
        if (status == kLineSpidStage) {
            // Already at the SPID stage: read back what the router has, within a window of its own.
            spidStageReached = 1;
            spid1Found = 0;
            spid2Found = 0;
            guessTime = NowSeconds();
            step = Wait;
        } else if (status != kLineConfigured) {
            step = WriteNumber1;
        }
        result = true;
        break;
    }
    case WriteNumber1:
        result = device.SetPhoneNumber(1, channel1Enabled ? phoneNumber1 : std::string());
        step = WriteNumber2;
        break;
    case WriteNumber2:
        result = device.SetPhoneNumber(2, channel2Enabled ? phoneNumber2 : std::string());
        step = ClearSpid1;
        break;
    case ClearSpid1:
        result = device.SetSpid(1, std::string(), RouterDevice::WriteCheck::AsAnswered);
        step = ClearSpid2;
        break;
    case ClearSpid2:
        result = device.SetSpid(2, std::string(), RouterDevice::WriteCheck::AsAnswered);
        step = Prepared;
        break;
    case Prepared:
        result = true;
        step = NextGuess;
        break;
    case NextGuess:
        result = true;
        spidStageReached = 0;
        spid1Found = 0;
        spid2Found = 0;
        if (size_t(guessIndex) <= std::size(kGuesses))
            ++guessIndex;
        if (size_t(guessIndex) <= std::size(kGuesses)) {
            guess = kGuesses[guessIndex - 1];
            result = device.SetSwitchType(guess, RouterDevice::WriteCheck::AsAnswered);
            guessTime = NowSeconds();
        } else {
            guess = SwitchType::Unknown;
        }
        step = Wait;
        break;
    case Wait:
        if (device.WaitAborted()) {
            step = PollLine;
            result = false;
            break;
        }
        result = true;
        if (guessTime + kGuessWindowSeconds >= NowSeconds()) {
            delayMs = kPollDelayMs;
            step = PollLine;
        } else if (spidStageReached) {
            step = Start;
            failedChannel = !spid1Found ? 1 : !spid2Found ? 2 : 0;
        } else {
            // Every guess has had its window without the line reaching the SPID stage. The last
            // guess is no finding, so only the abort (the user's Cancel) ends the run; until
            // then it waits between passes rather than spinning.
            if (size_t(guessIndex) > std::size(kGuesses))
                delayMs = kPollDelayMs;
            step = NextGuess;
        }
        break;
    case PollLine: {
        result = true;
        device.Invalidate(kLineStatusRow);
        int status = device.GetLineStatus();
        if (status == kLinePointToPoint) {
            step = guess == SwitchType::AttPointToPoint ? Start : Wait;
        } else if (status == kLineSpidStage || status == kLineConfigured) {
            spidStageReached = 1;
            step = ReadSwitchType;
        } else {
            step = Wait;
        }
        break;
    }
    case ReadSwitchType: {
        result = true;
        device.Invalidate(kSwitchTypeRow);
        int found = device.GetSwitchType();
        if (found == SwitchType::Unknown || found == SwitchType::AutoSpid) {
            step = Wait;
            break;
        }
        if (guessIndex == 1)
            spidStageReached = 1;
        step = found == SwitchType::AttPointToPoint ? Start : ReadSpid1;
        break;
    }
    case ReadSpid1:
    case ReadSpid2: {
        bool first = step == ReadSpid1;
        result = true;
        device.Invalidate(first ? kSpid1Row : kSpid2Row);
        if (first ? channel1Enabled : channel2Enabled) {
            std::string spid;
            if (!device.GetSpid(first ? 1 : 2, spid) || spid.empty()) {
                result = false;
            } else {
                spidStageReached = 1;
                (first ? spid1Found : spid2Found) = 1;
            }
        }
        if (result)
            step = first ? ReadSpid2 : Start;
        else
            step = Wait;
        result = true;
        break;
    }
    default:
        break;
    }

    ++tickCount;
    if (tickCount > tickLimit)
        result = false;
    return result;
}
