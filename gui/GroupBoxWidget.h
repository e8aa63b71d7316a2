#pragma once

#include <QWidget>

// A group box drawn as the dialogs it comes from expect: the frame's top line runs through the
// middle of the title, so the controls placed inside the template rectangle sit inside the
// frame (Qt's own group box puts the whole title above its frame).
class GroupBoxWidget : public QWidget {
public:
    explicit GroupBoxWidget(QWidget* parent);

    void SetTitle(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title;
};
