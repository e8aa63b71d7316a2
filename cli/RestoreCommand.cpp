#include "cli/RestoreCommand.h"

#include "cli/CommandMessages.h"
#include "cli/PortJob.h"
#include "model/ConfigurationFile.h"
#include "model/JobTexts.h"
#include "model/RegisterCache.h"
#include "platform/os/LastError.h"
#include "platform/os/TextFormat.h"

int RestoreCommand::Prepare(CommandMessages& messages)
{
    RegisterCache file;
    long line = 0;
    int error = 0;
    const ConfigurationFile::Outcome outcome = ConfigurationFile::Load(path, file, line, error);
    if (outcome == ConfigurationFile::Outcome::Done)
        return 0;
    // A line in error is the file's fault, which the load has set as the last error.
    messages.Say(JobTexts::LoadFailure(outcome, path, line), {},
        outcome == ConfigurationFile::Outcome::LineInError ? GetLastError() : error);
    return PortJob::kExitUsage;
}

int RestoreCommand::Run(PortJob& job)
{
    RegisterCache file;
    long line = 0;
    int error = 0;
    // Read again for each router: the file may have changed since it was checked.
    const ConfigurationFile::Outcome outcome = ConfigurationFile::Load(path, file, line, error);
    if (outcome != ConfigurationFile::Outcome::Done)
        return job.Fail(JobTexts::LoadFailure(outcome, path, line), "reading the file", error);
    if (!job.Device().RestoreFrom(file))
        return job.Fail(FormatText(JobTexts::kNotRestored, path.c_str()), "writing the file's values to the router",
            GetLastError());
    job.summary = "restored " + path;
    job.fields["file"] = path;
    return PortJob::kExitOk;
}
