#pragma once

#include "platform/window/AviClip.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

class AnimationControl;

// Shows an animation control: the clip it has open, looped while it plays, centred or at the
// top left, with the clip's background colour transparent when the control asks for it.
class ClipWidget : public QWidget {
public:
    explicit ClipWidget(QWidget* parent);

    // Follows the control's clip, style and playing state.
    void Sync(const AnimationControl& control);
    int CurrentFrame() const { return frame; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Advance();

    std::string clipPath;
    bool transparent = false;
    bool centred = false;
    std::vector<QImage> frames;
    int frame = 0;
    bool playing = false;
    QTimer ticker;
};
