/*
 * Derives the line status afresh on every update from two moments, when the line comes up and when
 * the set-up was last written, and from registers 50 to 54. No stage is remembered between
 * updates. What an update finds goes back into those same registers, so a switch type or SPID
 * written by one call is input to the next.
 */
#include "sim/SimLineSetup.h"

#include <algorithm>
#include <cstdlib>

void SimLineSetup::PowerOn(int64_t nowMs)
{
    // Never is passed on as it is: Update compares against that exact value, and adding nowMs
    // would turn it into an ordinary time.
    lineUpAtMs = options->lineUpAfterMs == SimRouterOptions::kNever
        ? SimRouterOptions::kNever
        : nowMs + options->lineUpAfterMs;
    configuredAtMs = nowMs;
}

std::string SimLineSetup::SpidFor(SimSwitch lineSwitch, const std::string& number)
{
    switch (lineSwitch) {
    case SimSwitch::Ni1:
        return (number + "0101").substr(0, 20); // the generic format: number, then 01 01
    case SimSwitch::Dms100:
        return (number + "00").substr(0, 20);
    // 5105551234 gives 0155512340; a number of seven digits or fewer is used whole.
    case SimSwitch::Ess5:
        // "01", the seven-digit local number, "0".
        return "01" + number.substr(number.size() > 7 ? number.size() - 7 : 0) + "0";
    case SimSwitch::PointToPoint:
    case SimSwitch::AutoSpid:
        break;
    }
    return {};
}

bool SimLineSetup::SettingFinds(int setting, SimSwitch lineSwitch)
{
    if (setting == int(lineSwitch))
        return true;
    return setting == int(SimSwitch::AutoSpid) && (lineSwitch == SimSwitch::Ni1 || lineSwitch == SimSwitch::Dms100);
}

bool SimLineSetup::KnowsNumber(const std::string& number) const
{
    return !number.empty() && (number == options->lineNumber1 || number == options->lineNumber2);
}

int SimLineSetup::Update(int64_t nowMs, SimRegisterBank& registers) const
{
    int status = 0;
    if (lineUpAtMs != SimRouterOptions::kNever && nowMs >= lineUpAtMs) {
        // The stages count from the later moment: line up at 5000, set-up written at 8000 and a
        // stage 3 delay of 2000 give status 3 from 10000 on.
        const int64_t startMs = std::max(lineUpAtMs, configuredAtMs);
        const int setting = std::atoi(registers.Value(50).c_str());
        const int lineSwitch = int(options->lineSwitch);
        status = 1;
        if (options->lineSwitch == SimSwitch::PointToPoint) {
            // No SPIDs on a point-to-point line, and Auto-SPID finds nothing to negotiate there.
            if (setting == lineSwitch && nowMs >= startMs + options->stage2AfterMs)
                status = 2;
        } else if (SettingFinds(setting, options->lineSwitch) && nowMs >= startMs + options->stage3AfterMs) {
            bool anyChannel = false;
            bool spidsComplete = true;
            bool spidRefused = false;
            for (int channel = 0; channel < 2; ++channel) {
                const std::string& number = registers.Value(channel == 0 ? 51 : 53);
                const std::string& spid = registers.Value(channel == 0 ? 52 : 54);
                if (number.empty())
                    continue; // a disabled channel gets no SPID
                anyChannel = true;
                // An unknown number only keeps the status from reaching 4. A known number with a
                // wrong SPID holds it at 1, while an empty SPID passes and is filled in below.
                if (!KnowsNumber(number))
                    spidsComplete = false;
                else if (!spid.empty() && spid != SpidFor(options->lineSwitch, number))
                    spidRefused = true;
            }
            if (anyChannel && !spidRefused) {
                status = 3;
                // From here on the register holds the type itself, so later updates match it
                // directly.
                registers.Put(50, std::to_string(lineSwitch));
            }
            if (status == 3 && nowMs >= startMs + options->stage3AfterMs + options->stage4AfterMs) {
                for (int channel = 0; channel < 2; ++channel) {
                    const std::string& number = registers.Value(channel == 0 ? 51 : 53);
                    // A channel with an unknown number keeps the SPID it has.
                    if (KnowsNumber(number))
                        registers.Put(channel == 0 ? 52 : 54, SpidFor(options->lineSwitch, number));
                }
                if (spidsComplete)
                    status = 4;
            }
        }
    }
    registers.Put(42, std::to_string(status));
    return status;
}
