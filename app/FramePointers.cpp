#include "app/WizardFrame.h"

// Kept beside the error reporter so that the layers below the pages can name the frame as the
// owner of their messages without linking the pages.
WizardFrame* theFrame = nullptr;
const Font* theTitleFont = nullptr;
