/*
 * Paints an etched frame with an optional title over its top line, and repaints when the title
 * changes. Mouse events pass through it, so it does not block controls beneath it.
 */
#include "gui/GroupBoxWidget.h"

#include <QPainter>

namespace {
constexpr int kTitleIndent = 6;
constexpr int kTitleGap = 2;
}

GroupBoxWidget::GroupBoxWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GroupBoxWidget::SetTitle(const QString& text)
{
    if (text == title)
        return;
    title = text;
    update();
}

void GroupBoxWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QFontMetrics metrics(font());
    // Half the text height puts the line through the title: a height of 14 gives 7.
    int top = metrics.height() / 2;
    QRect frame = rect().adjusted(0, top, -1, -1);
    // An etched line: dark, then light one pixel further in.
    painter.setPen(palette().color(QPalette::Mid));
    // With a one pixel pen drawRect reaches one pixel past the rectangle's width and height, hence
    // the extra -1.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, 0, 0));
    if (title.isEmpty())
        return;
    QRect text(kTitleIndent, 0, metrics.horizontalAdvance(title) + 2 * kTitleGap, metrics.height());
    // Blanks the frame line behind the title, so it must follow both rectangles.
    painter.fillRect(text, palette().color(QPalette::Window));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(text, Qt::AlignCenter, title);
}
