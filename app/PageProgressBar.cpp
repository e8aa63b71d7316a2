/*
 * Sizes the bar to the placeholder's client area; without a placeholder, `shown` keeps its earlier
 * value.
 */
#include "app/PageProgressBar.h"

#include "platform/window/Dialog.h"

bool PageProgressBar::Create(Dialog& page, int placeholderId)
{
    if (Window* placeholder = page.GetDlgItem(placeholderId))
        shown = bar.Create(placeholder, placeholderId, "", placeholder->GetClientRect());
    return shown;
}
