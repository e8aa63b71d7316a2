#include "gui/ClipWidget.h"

#include "platform/window/AnimationControl.h"

#include <QPainter>

ClipWidget::ClipWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&ticker, &QTimer::timeout, this, [this] { Advance(); });
}

void ClipWidget::Sync(const AnimationControl& control)
{
    uint32_t style = control.AnimationStyle();
    bool wantTransparent = (style & AnimationControl::kTransparent) != 0;
    centred = (style & AnimationControl::kCenter) != 0;
    std::string path = control.IsOpen() ? control.ClipPath() : std::string();
    if (path != clipPath || wantTransparent != transparent) {
        clipPath = path;
        transparent = wantTransparent;
        frames.clear();
        frame = 0;
        AviClip clip;
        if (!clipPath.empty() && AviClip::Load(clipPath, clip)) {
            ticker.setInterval(clip.FramePeriodMs());
            for (int i = 0; i < clip.FrameCount(); ++i) {
                std::vector<uint32_t> argb = clip.FrameArgb(i, transparent);
                QImage image(reinterpret_cast<const uchar*>(argb.data()), clip.Width(), clip.Height(),
                    clip.Width() * 4, QImage::Format_ARGB32);
                frames.push_back(image.copy()); // the pixels above go out of scope
            }
        }
    }
    playing = control.IsPlaying() && frames.size() > 1;
    if (playing && isVisible() && !ticker.isActive())
        ticker.start();
    else if (!playing)
        ticker.stop();
    update();
}

// A hidden clip keeps no timer running: the busy and idle clips share one place, and only the
// one on show wakes the program.
void ClipWidget::showEvent(QShowEvent*)
{
    if (playing)
        ticker.start();
}

void ClipWidget::hideEvent(QHideEvent*)
{
    ticker.stop();
}

void ClipWidget::Advance()
{
    if (frames.empty())
        return;
    int next = (frame + 1) % int(frames.size());
    bool changed = frames[size_t(next)] != frames[size_t(frame)];
    frame = next;
    if (changed) // a clip that holds a picture for a while costs no painting meanwhile
        update();
}

void ClipWidget::paintEvent(QPaintEvent*)
{
    if (frames.empty())
        return;
    const QImage& image = frames[size_t(frame)];
    QPoint at(0, 0);
    if (centred)
        at = QPoint((width() - image.width()) / 2, (height() - image.height()) / 2);
    QPainter painter(this);
    painter.drawImage(at, image);
}
