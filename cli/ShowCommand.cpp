#include "cli/ShowCommand.h"

#include "cli/PortJob.h"
#include "cli/RouterReport.h"

int ShowCommand::Run(PortJob& job)
{
    const RouterReport report = RouterReport::Read(job.Device());
    job.summary = report.Text();
    job.fields.update(report.Json());
    return PortJob::kExitOk;
}
