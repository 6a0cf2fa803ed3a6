// The rulers beside the curve editor's canvas. They draw no scale of their own: the canvas sends
// each ruler its visible grid lines as ticks with their millimetre values.
#pragma once

#include <QBrush>
#include <QFrame>
#include <QMetaType>
#include <QPen>
#include <QPoint>
#include <QVector>

// One tick: where its grid line starts (global screen coordinates as sent, ruler coordinates
// once received), its value in millimetres, and whether it is long and labelled.
struct CoordUnit
{
    QPoint pos;
    qreal value = 0;
    bool major = false;
};

Q_DECLARE_METATYPE(CoordUnit)
Q_DECLARE_METATYPE(QVector<CoordUnit>)

class RulerWidget : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(bool isHorizontal READ isHorizontal)

public:
    // orientation 0 horizontal, 1 vertical.
    RulerWidget(int orientation, QWidget* parent = nullptr);

    bool isHorizontal() const { return orientation == 0; }

    QColor textColor() const { return textPen.color(); }
    void setTextColor(const QColor& color) { textPen.setColor(color); }
    QColor backgroundColor() const { return backgroundBrush.color(); }
    void setBackgroundColor(const QColor& color) { backgroundBrush.setColor(color); }
    int majorTickLength() const { return majorTick; }
    void setMajorTickLength(int length) { majorTick = length; }
    int minorTickLength() const { return minorTick; }
    void setMinorTickLength(int length) { minorTick = length; }
    int labelPixelSize() const { return labelSize; }
    void setLabelPixelSize(int size) { labelSize = size; }
    int edgeWidth() const { return edge; }
    void setEdgeWidth(int width) { edge = width; }
    void edges(bool& left, bool& top, bool& right, bool& bottom) const;
    void setEdges(bool left, bool top, bool right, bool bottom);

    // The ticks as received, in ruler coordinates.
    const QVector<CoordUnit>& ticks() const { return units; }

public slots:
    void onVisibleUnits(const QVector<CoordUnit>& ticks);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawEdges(QPainter& painter) const;

    int orientation;
    QBrush backgroundBrush;
    QPen textPen;
    QPen tickPen;
    int majorTick = 7;
    int minorTick = 4;
    int labelSize = 9;
    int edge = 2;
    bool leftEdge = false, topEdge = false, rightEdge = false, bottomEdge = false;
    QVector<CoordUnit> units;
};

// The corner piece where the two rulers meet.
class TopLeftWodget : public QWidget
{
    Q_OBJECT

public:
    explicit TopLeftWodget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background;
    QPen pen;
};
