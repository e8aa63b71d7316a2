#include "gui/ElidingComboBox.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>

ElidingComboBox::ElidingComboBox(QWidget* parent) : QComboBox(parent)
{
    view()->setTextElideMode(Qt::ElideMiddle);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { UpdateToolTips(); });
}

void ElidingComboBox::SetItems(const QStringList& texts)
{
    clear();
    addItems(texts);
    UpdateToolTips();
}

// The styles draw the label one pixel in from each side of the text field.
int ElidingComboBox::TextWidth() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width() - 2;
}

QString ElidingComboBox::ShownText() const
{
    return fontMetrics().elidedText(currentText(), Qt::ElideMiddle, TextWidth());
}

void ElidingComboBox::UpdateToolTips()
{
    const int width = TextWidth();
    for (int i = 0; i < count(); ++i) {
        QString text = itemText(i);
        setItemData(i, fontMetrics().horizontalAdvance(text) > width ? text : QString(), Qt::ToolTipRole);
    }
    setToolTip(ShownText() != currentText() ? currentText() : QString());
}

void ElidingComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = ShownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void ElidingComboBox::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    UpdateToolTips();
}
