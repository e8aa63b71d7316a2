/*
 * Builds a one-button dialog in memory, sized from its text, and runs it modally. The constructor
 * estimates the text's place, derives the button and window size from it, and fills the template
 * that the Dialog base was given by address. Each way of closing the box by hand leads to the same
 * OK result.
 */
#include "platform/window/MessageBoxDialog.h"

#include "platform/window/Desktop.h"

#include <algorithm>

namespace {
// Rough text metrics in dialog units: four units a character, eight a line.
constexpr int kCharWidth = 4;
constexpr int kLineHeight = 8;
constexpr int kMargin = 10;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kMaxTextWidth = 300;

// Estimates the text's rectangle, wrapping each line at kMaxTextWidth. A line of 100 characters is
// 400 units wide, so it counts as two lines and the width stays at 300.
Rect TextPlace(const std::string& text)
{
    int lines = 0;
    int widest = 0;
    size_t start = 0;
    // The <= gives an empty text, or the empty piece after a final newline, a pass of its own, and
    // max(1, ...) counts it as one line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        int width = int(end - start) * kCharWidth;
        lines += std::max(1, (width + kMaxTextWidth - 1) / kMaxTextWidth);
        widest = std::max(widest, std::min(width, kMaxTextWidth));
        start = end + 1;
    }
    return {kMargin, kMargin, std::max(widest, kButtonWidth + 2 * kMargin), lines * kLineHeight};
}
}

MessageBoxDialog::MessageBoxDialog(
    Window* owner, const std::string& text, const std::string& caption, MessageBoxKind kind)
    : Dialog(&layout, owner), boxText(text), boxCaption(caption), boxKind(kind)
{
    Rect textPlace = TextPlace(boxText);
    int width = textPlace.w + 2 * kMargin;
    int buttonY = textPlace.y + textPlace.h + kMargin;
    // The rows point into boxText and the layout into boxCaption and rows, so these members must
    // not change while the dialog uses them. "Hello" gives a text 70 wide and 8 high, a button at
    // 20, 28 and a box of 90 by 52.
    rows = {
        {kTextId, ControlKind::Static, boxText.c_str(), textPlace.x, textPlace.y, textPlace.w, textPlace.h},
        {kIdOk, ControlKind::PushButton, "OK", (width - kButtonWidth) / 2, buttonY, kButtonWidth, kButtonHeight,
            ControlFlag::kDefault | ControlFlag::kTabStop},
    };
    layout = DialogTemplate {0, boxCaption.c_str(), 0, 0, width, buttonY + kButtonHeight + kMargin,
        DialogStyle::kPopup | DialogStyle::kCaption | DialogStyle::kSysMenu | DialogStyle::kModalFrame
            | DialogStyle::kCentered | DialogStyle::kVisible,
        "MS Sans Serif", 8, rows};
}

int MessageBoxDialog::Show(Window* owner, const std::string& text, const std::string& caption, MessageBoxKind kind)
{
    MessageBoxDialog box(owner, text, caption, kind);
    return box.DoModal();
}

bool MessageBoxDialog::OnInitDialog()
{
    // Escape and the close box answer OK, the box's only button.
    SetEscapeId(kIdOk);
    TheDesktop().Notify([&](DesktopObserver& observer) { observer.MessageBoxOpened(*this, boxCaption, boxText); });
    return true;
}

void MessageBoxDialog::OnCancel()
{
    EndDialog(kIdOk);
}
