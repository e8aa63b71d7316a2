/*
 * Paints the pictures with QPainter calls on fixed coordinates, back to front, so a later shape
 * covers an earlier one. FramePicture works directly in pixels and leaves the router to
 * DrawRouter, while ProgramIcon draws on a grid of 32 units that it scales to the wanted size.
 * ForResource picks between these two by id, and ProgramIconSet collects several renderings of the
 * icon. Nothing is cached, so each call paints afresh.
 */
#include "gui/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// The router seen from the front, at an angle: body, lit top, lamps.
void DrawRouter(QPainter& painter, const QRectF& body, double lampSize)
{
    // The top and side faces are the front's edges shifted right and up by the same depth. For the
    // frame picture's body, 20 high with its corner at (20, 72), depth is 9 and the shifted corner
    // is (29, 63).
    double depth = body.height() * 0.45;
    QPolygonF top({body.topLeft(), body.topLeft() + QPointF(depth, -depth),
        body.topRight() + QPointF(depth, -depth), body.topRight()});
    QPolygonF side({body.topRight(), body.topRight() + QPointF(depth, -depth),
        body.bottomRight() + QPointF(depth, -depth), body.bottomRight()});
    painter.setPen(QPen(QColor(0x1c, 0x22, 0x30), 1));
    painter.setBrush(QColor(0x7a, 0x88, 0xa4));
    painter.drawPolygon(top);
    painter.setBrush(QColor(0x2c, 0x34, 0x46));
    painter.drawPolygon(side);
    QLinearGradient front(body.topLeft(), body.bottomLeft());
    front.setColorAt(0, QColor(0x4e, 0x5a, 0x74));
    front.setColorAt(1, QColor(0x34, 0x3e, 0x54));
    painter.setBrush(front);
    painter.drawRect(body);
    const QColor lamps[] = {QColor(0x50, 0xf0, 0x60), QColor(0x50, 0xf0, 0x60), QColor(0xff, 0xbe, 0x00),
        QColor(0x1e, 0x3c, 0x1e)};
    // Four lamps divide the width into five equal gaps. A body 52 wide from x = 20 gives a gap of
    // 10.4 and centres at 30.4, 40.8, 51.2 and 61.6.
    double gap = body.width() / 5;
    for (int i = 0; i < 4; ++i) {
        QPointF centre(body.left() + gap * (i + 1), body.center().y());
        painter.setPen(Qt::NoPen);
        painter.setBrush(lamps[i]);
        painter.drawEllipse(centre, lampSize, lampSize);
    }
}

} // namespace

QImage Artwork::FramePicture()
{
    QImage image(98, 143, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, 143);
    sky.setColorAt(0, QColor(0x0b, 0x2a, 0x5c));
    sky.setColorAt(0.6, QColor(0x1f, 0x6a, 0xb0));
    sky.setColorAt(1, QColor(0x6f, 0xb4, 0xe6));
    painter.fillRect(image.rect(), sky);

    // Signal arcs rising from the router: the ISDN line at work.
    QPointF source(49, 58);
    for (int ring = 1; ring <= 4; ++ring) {
        // The arcs fade outwards: alpha is 140, 110, 80 and 50 for radii 9, 18, 27 and 36. A fifth
        // ring would still have alpha 20, a seventh would go negative.
        QColor arc(255, 255, 255, 170 - 30 * ring);
        painter.setPen(QPen(arc, 2.2, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        double r = 9.0 * ring;
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at 40 degrees and spanning 100 ends at 140, which is symmetrical about straight
        // up.
        painter.drawArc(QRectF(source.x() - r, source.y() - r, 2 * r, 2 * r), 40 * 16, 100 * 16);
    }

    // The desk the router stands on.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x8a, 0x5a, 0x34));
    painter.drawRect(QRectF(0, 92, 98, 6));
    painter.setBrush(QColor(0x6a, 0x42, 0x24));
    painter.drawRect(QRectF(0, 98, 98, 3));

    // The body's bottom edge is 72 + 20 = 92, the y where the desk begins; move both together.
    DrawRouter(painter, QRectF(20, 72, 52, 20), 2.4);

    // The cable down to the wall jack.
    QPainterPath cable(QPointF(76, 84));
    cable.cubicTo(QPointF(92, 88), QPointF(86, 112), QPointF(70, 118));
    painter.setPen(QPen(QColor(0x26, 0x4c, 0xd8), 2.4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(cable);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    painter.setBrush(QColor(0xf2, 0xf0, 0xea));
    // Painted after the cable, so the plate hides the cable's end at (70, 118).
    painter.drawRoundedRect(QRectF(56, 112, 16, 18), 2, 2);
    painter.setBrush(QColor(0x40, 0x40, 0x40));
    painter.drawRect(QRectF(60, 118, 8, 5));

    // A phone on one of the analogue ports.
    painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    painter.setBrush(QColor(0xc8, 0x2a, 0x2a));
    painter.drawRoundedRect(QRectF(10, 112, 28, 16), 4, 4);
    painter.setBrush(QColor(0xe0, 0x40, 0x40));
    QPainterPath handset(QPointF(8, 112));
    handset.cubicTo(QPointF(10, 102), QPointF(38, 102), QPointF(40, 112));
    handset.lineTo(QPointF(34, 112));
    handset.cubicTo(QPointF(32, 108), QPointF(16, 108), QPointF(14, 112));
    handset.closeSubpath();
    painter.drawPath(handset);
    painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.2));
    painter.drawLine(QPointF(24, 112), QPointF(24, 98));
    painter.drawLine(QPointF(24, 98), QPointF(30, 92));
    return image;
}

QImage Artwork::ProgramIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the rounded square leaves its corners unpainted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A size of 48 gives a factor of 1.5. Pen widths are scaled too.
    double s = size / 32.0;
    painter.scale(s, s);

    QLinearGradient back(0, 0, 0, 32);
    back.setColorAt(0, QColor(0x2a, 0x7a, 0xd0));
    back.setColorAt(1, QColor(0x0b, 0x2a, 0x5c));
    painter.setPen(QPen(QColor(0x08, 0x1c, 0x40), 1));
    painter.setBrush(back);
    // The half unit inset keeps the one unit outline inside the 32 unit square.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);

    // At 16 pixels the factor is 0.5, so 2.6 comes out 1.3 pixels wide where 2.0 would give just
    // 1.
    painter.setPen(QPen(QColor(255, 255, 255, 200), size >= 32 ? 2.0 : 2.6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(8, 4, 16, 16), 30 * 16, 120 * 16);
    if (size >= 32)
        painter.drawArc(QRectF(3, -1, 26, 26), 40 * 16, 100 * 16);

    painter.setPen(QPen(QColor(0x10, 0x14, 0x20), 1));
    painter.setBrush(QColor(0x3c, 0x46, 0x5a));
    painter.drawRoundedRect(QRectF(4, 17, 24, 10), 1.5, 1.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x50, 0xf0, 0x60));
    painter.drawEllipse(QPointF(10, 22), 2, 2);
    painter.setBrush(QColor(0xff, 0xbe, 0x00));
    painter.drawEllipse(QPointF(17, 22), 2, 2);
    return image;
}

QIcon Artwork::ProgramIconSet()
{
    QIcon icon;
    // Drawn separately for each size, so the small icon keeps its simpler arcs. QPixmap needs a
    // QGuiApplication to exist first, unlike the QImage functions here.
    for (int size : {16, 32, 48})
        icon.addPixmap(QPixmap::fromImage(ProgramIcon(size)));
    return icon;
}

QImage Artwork::ForResource(int resourceId, int size)
{
    // The frame picture has one fixed size, so size is ignored here.
    if (resourceId == kFramePictureId)
        return FramePicture();
    if (resourceId == kProgramIconId)
        return ProgramIcon(size);
    return {};
}
