/*
 * Paints a ruler from ticks that are handed to it, and the corner piece beside it. onVisibleUnits
 * replaces the stored ticks and requests a repaint, and paintEvent then draws background, tick
 * lines, edge lines and labels from that list alone. Positions are converted once, on arrival, so
 * painting works purely in the widget's own coordinates.
 */
#include "ruler_widget.h"

#include <QPainter>
#include <cmath>

RulerWidget::RulerWidget(int orientation, QWidget* parent)
    : QFrame(parent), orientation(orientation), backgroundBrush(QColor(9, 76, 157)), textPen(Qt::white),
      tickPen(QColor(84, 131, 187))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void RulerWidget::edges(bool& left, bool& top, bool& right, bool& bottom) const
{
    left = leftEdge;
    top = topEdge;
    right = rightEdge;
    bottom = bottomEdge;
}

void RulerWidget::setEdges(bool left, bool top, bool right, bool bottom)
{
    leftEdge = left;
    topEdge = top;
    rightEdge = right;
    bottomEdge = bottom;
}

void RulerWidget::onVisibleUnits(const QVector<CoordUnit>& ticks)
{
    units.clear();
    units.reserve(ticks.size());
    for (CoordUnit tick : ticks) {
        // The loop variable is a copy, so the sender's list keeps its global positions.
        tick.pos = mapFromGlobal(tick.pos);
        units.append(tick);
    }
    update();
}

// Changes only the width of the painter's current pen, so the edges take whatever colour is set
// before the call. With an edge of 2, e is 1 and the left line covers pixel columns 0 and 1.
void RulerWidget::drawEdges(QPainter& painter) const
{
    QPen pen = painter.pen();
    pen.setWidth(edge);
    painter.setPen(pen);
    const int w = width(), h = height(), e = edge / 2;
    if (leftEdge)
        painter.drawLine(e, 0, e, h);
    if (topEdge)
        painter.drawLine(0, e, w - e, e);
    if (rightEdge)
        painter.drawLine(w - e, 0, w - e, h);
    if (bottomEdge)
        painter.drawLine(0, h - e, w, h - e);
}

void RulerWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.save();
    const int w = width(), h = height();
    painter.fillRect(rect(), backgroundBrush);

    QFont font = painter.font();
    font.setPixelSize(labelSize);
    const QFontMetrics metrics(font);
    painter.setFont(font);

    for (const CoordUnit& tick : units) {
        painter.setPen(tickPen);
        const int length = tick.major ? majorTick : minorTick;
        if (isHorizontal())
            painter.drawLine(tick.pos.x(), h, tick.pos.x(), h - length);
        else
            painter.drawLine(w, tick.pos.y(), w - length, tick.pos.y());
        // The edge lines are part of every tick: a ruler without ticks shows its background only.
        drawEdges(painter);
        // Must follow drawEdges, which would otherwise draw the edges in the text colour.
        painter.setPen(textPen);
        if (!tick.major)
            continue;
        // Rounds to one decimal, halves upwards: 12.34 becomes 123.9, floors to 123 and gives
        // 12.3. Printing six significant digits hides the float's remainder.
        const float rounded = float(std::floor(tick.value * 10.0 + 0.5)) / 10.0f;
        const QString label = QString::number(double(rounded), 'g', 6);
        const QRect bounds = metrics.boundingRect(label);
        const int tw = bounds.width(), th = bounds.height();
        if (isHorizontal()) {
            painter.drawText(QPoint(tick.pos.x() - tw / 2, h - th), label);
        } else {
            painter.save();
            painter.translate(0, h);
            painter.rotate(270);
            // After the turn, a point (x, y) lands at (y, h - x) in the widget, so text runs
            // upwards. With h 200, a tick at 50 and a label 20 wide, x is 140: the label spans 60
            // up to 40, centred on the tick.
            painter.drawText(QPoint(h - tick.pos.y() - tw / 2, w - 1 - th), label);
            painter.restore();
        }
    }
    painter.restore();
}

TopLeftWodget::TopLeftWodget(QWidget* parent)
    : QWidget(parent), background(9, 76, 157), pen(QColor(84, 131, 187), 2)
{
}

void TopLeftWodget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    const int w = width(), h = height();
    painter.fillRect(rect(), background);
    painter.setPen(pen);
    // The pen is 2 wide, so a line at h - 1 fills the last two pixel rows.
    painter.drawLine(0, h - 1, w, h - 1);
    painter.drawLine(w - 1, 0, w - 1, h);
}
