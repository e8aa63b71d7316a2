#include "model/LineDetection.h"

#include "model/AbortFlag.h"
#include "model/RegisterCache.h"
#include "model/RegisterTable.h"

#include "platform/os/Clock.h"

#include <iterator>
#include <string>

namespace {

// The switch types tried, in order, each for one window.
constexpr int kGuesses[] = {SwitchType::AutoSpid, SwitchType::Att5essCustom, SwitchType::AttPointToPoint};
static_assert(std::size(kGuesses) == LineDetection::kGuessCount);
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

void LineDetection::Begin()
{
    step = Start;
}

int64_t LineDetection::WindowElapsedSeconds() const
{
    return NowSeconds() - guessTime;
}

JobOutcome LineDetection::Tick(unsigned stepLimit, const DetectionChoices& choices)
{
    failedChannel = 0;
    int delayMs = 0;
    bool result = false;
    JobOutcome::Reason failure = JobOutcome::Reason::RouterFailed;

    switch (step) {
    case Start: {
        abort.Clear();
        tickCount = 0;
        guessIndex = 0;
        guess = SwitchType::Unknown;
        guessTime = NowSeconds(); // the progress line's clock runs from the start
        registers.Invalidate(kLineStatusRow);
        int status = registers.GetLineStatus();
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
        result = registers.SetPhoneNumber(1, choices.channel1Enabled ? choices.phoneNumber1 : std::string());
        step = WriteNumber2;
        break;
    case WriteNumber2:
        result = registers.SetPhoneNumber(2, choices.channel2Enabled ? choices.phoneNumber2 : std::string());
        step = ClearSpid1;
        break;
    case ClearSpid1:
        result = registers.SetSpid(1, std::string(), RegisterCache::WriteCheck::AsAnswered);
        step = ClearSpid2;
        break;
    case ClearSpid2:
        result = registers.SetSpid(2, std::string(), RegisterCache::WriteCheck::AsAnswered);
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
            result = registers.SetSwitchType(guess, RegisterCache::WriteCheck::AsAnswered);
            guessTime = NowSeconds();
        } else {
            guess = SwitchType::Unknown;
        }
        step = Wait;
        break;
    case Wait:
        if (abort.IsRaised()) {
            step = PollLine;
            failure = JobOutcome::Reason::Aborted;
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
        registers.Invalidate(kLineStatusRow);
        int status = registers.GetLineStatus();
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
        registers.Invalidate(kSwitchTypeRow);
        int found = registers.GetSwitchType();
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
        registers.Invalidate(first ? kSpid1Row : kSpid2Row);
        if (first ? choices.channel1Enabled : choices.channel2Enabled) {
            std::string spid;
            if (!registers.GetSpid(first ? 1 : 2, spid) || spid.empty()) {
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
    JobOutcome outcome = !result           ? JobOutcome::Failed(failure)
        : tickCount > stepLimit            ? JobOutcome::Failed(JobOutcome::Reason::LimitReached)
        : step == Start                    ? JobOutcome::Done()
                                           : JobOutcome::Running();
    // A step that ends the run may still have asked for its wait; the caller keeps to it.
    outcome.delayMs = delayMs;
    return outcome;
}
