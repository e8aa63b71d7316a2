/*
 * Shows a message in an error box, setting the caller's error code again just before the box
 * opens.
 */
#include "link/MessageBoxes.h"

#include "platform/os/LastError.h"
#include "platform/window/Desktop.h"
#include "platform/window/ErrorReporter.h"

void MessageBoxes::Tell(const std::string& text, int lastError)
{
    ErrorReporter reporter;
    reporter.Append(text);
    SetLastError(lastError);
    reporter.ShowLastError(ownerGiven ? owner : TheDesktop().MainWindow());
}
