#include "gui/ClipWidget.h"

#include "platform/AnimationControl.h"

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
    bool play = control.IsPlaying() && frames.size() > 1;
    if (play && !ticker.isActive())
        ticker.start();
    else if (!play)
        ticker.stop();
    update();
}

void ClipWidget::Advance()
{
    if (frames.empty() || !isVisible())
        return;
    frame = (frame + 1) % int(frames.size());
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
