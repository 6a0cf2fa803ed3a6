/*
 * Paints a gallery tile whose fill is swapped on hover: entering saves the current colour, leaving
 * puts it back. A selected tile uses its selected colour, hovered or not.
 */
#include "preset_tile.h"

#include <QPainter>

Preset::Preset(QWidget* parent) : CollectionViewItem(parent), margin(0) {}

Preset::~Preset() = default;

void Preset::SetBackgroundDefault(const QColor& colour)
{
    background = colour;
    // Saved too, so a colour set while the mouse is over the tile is not undone by leaveEvent.
    savedBackground = colour;
}

QColor Preset::Fill() const
{
    return selected() ? backgroundSelected : background;
}

void Preset::enterEvent(QEvent* event)
{
    CollectionViewItem::enterEvent(event);
    savedBackground = background;
    background = backgroundHover;
    repaint();
}

void Preset::leaveEvent(QEvent* event)
{
    CollectionViewItem::leaveEvent(event);
    background = savedBackground;
    repaint();
}

void Preset::paintEvent(QPaintEvent* event)
{
    CollectionViewItem::paintEvent(event);
    QPainter painter(this);
    painter.save();
    painter.fillRect(QRect(0, 0, width(), height()), Fill());
    if (!thumbnailImage.isNull())
        painter.drawImage(ThumbnailPosition(), thumbnailImage);
    painter.restore();
}
