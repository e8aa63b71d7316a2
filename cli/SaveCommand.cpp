/*
 * Writes the registers held by the job's device to a configuration file, then reports their count
 * and the file's name. Run asks PathFor for the name, which differs from the given path only on a
 * bench.
 */
#include "cli/SaveCommand.h"

#include "cli/PortJob.h"
#include "model/ConfigurationFile.h"
#include "model/JobTexts.h"
#include "model/RegisterTable.h"

#include <filesystem>

int SaveCommand::Run(PortJob& job)
{
    const std::string file = PathFor(job.serialNumber);
    int error = 0;
    const ConfigurationFile::Outcome outcome = ConfigurationFile::Save(file, job.Device().Registers(), error);
    if (outcome != ConfigurationFile::Outcome::Done)
        return job.Fail(JobTexts::SaveFailure(outcome, file), "saving the configuration", error);
    job.summary = "saved " + std::to_string(RegisterTableCheck::CountSaved()) + " registers to " + file;
    job.fields["file"] = file;
    return PortJob::kExitOk;
}

std::string SaveCommand::PathFor(const std::string& serialNumber) const
{
    if (!bench)
        return path;
    std::filesystem::path file(path);
    const std::string tag = serialNumber.empty() ? "unknown" : serialNumber;
    // On a bench "out/router.cfg" with serial number "123" becomes "out/router-123.cfg". Only the
    // last extension is split off.
    return (file.parent_path() / (file.stem().string() + "-" + tag + file.extension().string())).string();
}
