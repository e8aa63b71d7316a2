/*
 * Keeps the frame on the stack and lets theFrame point at it only during DoModal.
 */
#include "app/SetupApp.h"

#include "app/WizardFrame.h"
#include "platform/os/LastError.h"

int SetupApp::InitInstance()
{
    SetLastError(0);
    WizardFrame frame(nullptr, start);
    theFrame = &frame;
    frame.DoModal();
    theFrame = nullptr;
    return 0;
}
