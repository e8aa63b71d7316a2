/*
 * Reads a summary from the job's device and leaves it in the job twice: as text in the summary and
 * as JSON merged into the fields.
 */
#include "cli/ShowCommand.h"

#include "cli/PortJob.h"
#include "cli/RouterReport.h"
#include "model/RouterSummary.h"
#include "platform/os/LastError.h"

int ShowCommand::Run(PortJob& job)
{
    RouterSummary summary;
    if (!summary.Read(job.Device()))
        return job.Fail("Unable to read the router's configuration.", "reading the configuration", GetLastError());
    job.summary = RouterReport::Text(summary);
    job.fields.update(RouterReport::Json(summary));
    return PortJob::kExitOk;
}
