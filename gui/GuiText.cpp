/*
 * Removes mnemonic marks from labels: "&Save && Exit" becomes "Save & Exit", and a trailing lone
 * "&" is dropped.
 */
#include "gui/GuiText.h"

QString GuiText::WithoutMnemonics(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        else if (text[i] == '&')
            continue;
        shown += text[i];
    }
    return shown;
}
