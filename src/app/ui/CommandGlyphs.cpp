#include "app/ui/CommandGlyphs.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace {

constexpr int kSize = 32;   // drawn at 32 x 32, scaled by the icon engine

void DrawPanes(QPainter& p, int panes)
{
    const QRectF r(5, 7, 22, 18);
    p.drawRect(r);
    if (panes >= 2)
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    if (panes >= 3)
        p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), panes == 3 ? r.center().y() : r.bottom()));
}

void DrawMagnifier(QPainter& p, bool plus)
{
    p.drawEllipse(QPointF(13, 13), 8, 8);
    p.drawLine(QPointF(19, 19), QPointF(27, 27));
    p.drawLine(QPointF(9, 13), QPointF(17, 13));
    if (plus)
        p.drawLine(QPointF(13, 9), QPointF(13, 17));
}

} // namespace

QIcon DrawCommandGlyph(CommandGlyph glyph, const QColor& ink)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case CommandGlyph::Print:
        p.drawRect(QRectF(5, 12, 22, 11));
        p.drawRect(QRectF(9, 5, 14, 7));
        p.drawRect(QRectF(9, 19, 14, 8));
        break;
    case CommandGlyph::SourceData: {
        QPainterPath wave;
        wave.moveTo(3, 16);
        for (int x = 3; x <= 29; ++x)
            wave.lineTo(x, 16 - 9 * std::sin((x - 3) * 0.48));
        p.drawPath(wave);
        break;
    }
    case CommandGlyph::Histogram: {
        const int heights[] = {6, 14, 20, 12, 5};
        for (int i = 0; i < 5; ++i)
            p.drawRect(QRectF(3 + i * 5.4, 28 - heights[i], 4.4, heights[i]));
        break;
    }
    case CommandGlyph::Spectrum:
        p.drawLine(QPointF(3, 28), QPointF(29, 28));
        for (int i = 0; i < 6; ++i)
            p.drawLine(QPointF(5 + i * 4.5, 28), QPointF(5 + i * 4.5, 28 - 22.0 / (1 + i)));
        break;
    case CommandGlyph::Smooth: {
        QPainterPath curve;
        curve.moveTo(3, 24);
        curve.cubicTo(12, 2, 20, 30, 29, 8);
        p.drawPath(curve);
        break;
    }
    case CommandGlyph::ZoomIn: DrawMagnifier(p, true); break;
    case CommandGlyph::ZoomOut: DrawMagnifier(p, false); break;
    case CommandGlyph::Panes1: DrawPanes(p, 1); break;
    case CommandGlyph::Panes2: DrawPanes(p, 2); break;
    case CommandGlyph::Panes3: DrawPanes(p, 3); break;
    case CommandGlyph::Panes4: DrawPanes(p, 4); break;
    }
    return QIcon(pixmap);
}

void SetCompactButtons(QToolBar& bar, const QList<QAction*>& actions, bool compact)
{
    for (QAction* action : actions)
        if (auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(action)))
            button->setToolButtonStyle(compact ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
}
