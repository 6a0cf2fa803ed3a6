/*
 * Draws one tile in a single paint pass: background, icon, then a filled strip with the name on
 * it. The setters store a value and call update(), so the change shows once Qt delivers the next
 * paint event. IconRect and LabelRect compute from the current size, icon, name and font on each
 * call, so there is no cached layout to invalidate.
 */
#include "view_item.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace {

const int kIconSize = 48;

// A default-constructed QColor is invalid, which is how a colour left unset ends up at the palette
// fallback.
QColor Or(const QColor& colour, const QColor& fallback)
{
    return colour.isValid() ? colour : fallback;
}

} // namespace

ViewItem::ViewItem(QWidget* parent) : CollectionViewItem(parent) {}

ViewItem::~ViewItem() = default;

void ViewItem::setName(const QString& name)
{
    name_ = name;
    update();
}

void ViewItem::setIcon(const QPixmap& icon)
{
    icon_ = icon;
    update();
}

void ViewItem::setBackgroundDefault(const QColor& colour)
{
    backgroundDefault_ = colour;
    update();
}

void ViewItem::setBackgroundSelected(const QColor& colour)
{
    backgroundSelected_ = colour;
    update();
}

void ViewItem::setTextColor(const QColor& colour)
{
    textColor_ = colour;
    update();
}

void ViewItem::setTextColorSelected(const QColor& colour)
{
    textColorSelected_ = colour;
    update();
}

void ViewItem::setFont(const QFont& font)
{
    font_ = font;
    update();
}

QRect ViewItem::IconRect() const
{
    // In a 100 x 120 tile the centre is (49, 42), so a 48 x 48 icon starts at (25, 18).
    const QPoint centre((width() - 1) / 2, (height() - 36) / 2);
    QSize size(kIconSize, kIconSize);
    if (!icon_.isNull() && icon_.width() < kIconSize && icon_.height() < kIconSize)
        size = icon_.size();
    return QRect(centre - QPoint(size.width() / 2, size.height() / 2), size);
}

QRect ViewItem::LabelRect() const
{
    const int w = width();
    const int h = height();
    const QFontMetrics metrics(font_);
    const int lineHeight = metrics.height();
    // A QRect built from two points includes both corners, hence w - 11: the box is w - 20 wide
    // and two lines plus two pixels high.
    const QRect box(QPoint(10, h - 10 - 2 * lineHeight), QPoint(w - 11, h - 9));
    // Measures a copy, so the result is also right before the first paint, while name_ may still
    // hold line feeds.
    QString text = name_;
    text.replace('\n', ' ');
    const QRect bounds = metrics.boundingRect(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
    return bounds.adjusted(-4, 0, 4, 4);
}

void ViewItem::paintEvent(QPaintEvent* event)
{
    CollectionViewItem::paintEvent(event);
    QPainter painter(this);
    const QPalette& colours = palette();
    const QColor background = Or(backgroundDefault_, colours.color(QPalette::Base));
    painter.fillRect(rect(), background);

    if (!icon_.isNull()) {
        const QRect iconRect = IconRect();
        if (iconRect.size() == icon_.size())
            painter.drawPixmap(iconRect.topLeft(), icon_);
        else
            painter.drawPixmap(iconRect, icon_);
    }

    // Names are shown on at most two lines; a line feed would waste one.
    name_.replace('\n', ' ');
    const QRect label = LabelRect();
    painter.fillRect(label,
                     selected() ? Or(backgroundSelected_, colours.color(QPalette::Highlight)) : background);
    painter.setPen(selected() ? Or(textColorSelected_, colours.color(QPalette::HighlightedText))
                              : Or(textColor_, colours.color(QPalette::Text)));
    painter.setFont(font_);
    painter.drawText(label, Qt::AlignCenter | Qt::TextWordWrap, name_);
}
