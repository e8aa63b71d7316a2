#pragma once

#include <QComboBox>
#include <QStringList>

// A drop-down list that shows a text too long for it as a whole as it can: the closed box and
// the list elide it in the middle (both ends of a port name tell which port it is), and the
// whole text is the tooltip of the box and of the item. The items keep the model's texts.
class ElidingComboBox : public QComboBox {
public:
    explicit ElidingComboBox(QWidget* parent);

    void SetItems(const QStringList& texts);
    // The current text as the closed box shows it.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int TextWidth() const;
    void UpdateToolTips();
};
