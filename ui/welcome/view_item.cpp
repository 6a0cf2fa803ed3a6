/*
 * Paints a collection tile as a background that depends on the selection, with the picture, if
 * there is one, scaled into a centred square.
 */
#include "view_item.h"

#include <QPainter>

ViewItem::ViewItem(QWidget* parent) : CollectionViewItem(parent), parentWidget_(parent) {}

ViewItem::ViewItem(const QImage& picture, QWidget* parent)
    : CollectionViewItem(parent), parentWidget_(parent), picture(picture), backgroundDefault(Qt::white),
      backgroundSelected(Qt::black), textColor(Qt::black), textColorSelected(Qt::white)
{
}

ViewItem::~ViewItem() = default;

QRect ViewItem::PictureRect(const QSize& tile)
{
    QRect square(0, 0, kPictureSide, kPictureSide);
    // A tile of 100 x 60 gives a square with its top left corner at (30, 10).
    square.moveCenter(QRect(QPoint(0, 0), tile).center());
    return square;
}

void ViewItem::paintEvent(QPaintEvent* event)
{
    CollectionViewItem::paintEvent(event);
    QPainter painter(this);
    // Fills the whole tile, over anything the base class has painted.
    painter.fillRect(rect(), selected() ? backgroundSelected : backgroundDefault);
    if (!picture.isNull())
        painter.drawImage(PictureRect(size()), picture);
}
