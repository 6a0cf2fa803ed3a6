/*
 * Draws the recent project tiles: a fixed notice when there is nothing to list, otherwise icon,
 * name and path. SetFile derives the shown data from the path and schedules a repaint, so painting
 * itself does not touch the file. The tile's fonts and colours are properties that a style sheet
 * can set.
 */
#include "mru_button.h"

#include <vorta/Functions.h>

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

QPixmap IconForFile(const QString& path)
{
    // Only the text after the last dot counts: "box.v2.CARTANA" gives "cartana".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("cartana"))
        return QPixmap(QStringLiteral(":/wizard/cartana.png"));
    if (suffix == QLatin1String("cartanajs"))
        return QPixmap(QStringLiteral(":/wizard/cartanajs.png"));
    if (suffix == QLatin1String("cartanajob"))
        return QPixmap(QStringLiteral(":/wizard/cartanajob.png"));
    if (suffix == QLatin1String("oldcart"))
        return QPixmap(QStringLiteral(":/wizard/oldcart.png"));
    return QPixmap();
}

EmptyMRUButton::EmptyMRUButton(QWidget* parent) : CollectionViewItem(parent)
{
    setFixedHeight(kHeight);
}

EmptyMRUButton::~EmptyMRUButton() = default;

void EmptyMRUButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.save();
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(11);
    painter.setFont(font);
    painter.setPen(QColor(230, 230, 230));
    // The y value is the text's baseline, so the notice sits near the bottom of the 180 pixel
    // tile.
    painter.drawText(QPoint(90, 160), QStringLiteral("no recent projects"));
    painter.restore();
}

MRUButton::MRUButton(const QString& path, QWidget* parent) : EmptyMRUButton(parent)
{
    // The style sheet fixes the height of these tiles; until then they take the tile size.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    if (!path.isEmpty())
        SetFile(path);
}

MRUButton::~MRUButton() = default;

void MRUButton::SetFile(const QString& newPath)
{
    path = newPath;
    const QFileInfo info(path);
    setToolTip(SimplifyFilename(info.absoluteFilePath()));
    icon = IconForFile(path);
    name = info.baseName();
    update();
}

QRect MRUButton::IconRect(const QSize& iconSize, const QSize& tile)
{
    // A small icon keeps its size and is centred on x 37, the middle of the column from 10 to 64:
    // 48 by 48 in a tile 180 high lands at (14, 66). One that is too wide or too high is drawn
    // scaled to the whole column.
    if (iconSize.width() <= 54 && iconSize.height() < tile.height()) {
        QRect rect(QPoint(0, 0), iconSize);
        rect.moveCenter(QPoint(37, (tile.height() - 1) / 2));
        return rect;
    }
    return QRect(QPoint(10, 0), QPoint(64, tile.height() - 1));
}

QString MRUButton::ElidedPath() const
{
    // Measured with font2, the font that paintEvent draws the path in.
    return QFontMetrics(font2).elidedText(path, Qt::ElideRight, kPathWidth);
}

void MRUButton::paintEvent(QPaintEvent* event)
{
    // Calls QWidget directly, because the parent class would also paint its "no recent projects"
    // notice.
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.save();
    const bool isSelected = selected();
    painter.fillRect(rect(), isSelected ? backgroundSelected : backgroundDefault);
    if (!icon.isNull())
        painter.drawPixmap(IconRect(icon.size(), size()), icon);
    painter.setFont(font);
    painter.setPen(isSelected ? textColorSelected : textColor);
    painter.drawText(QRect(QPoint(65, 5), size()), Qt::AlignLeft | Qt::AlignTop, name);
    painter.setFont(font2);
    painter.setPen(isSelected ? textColorSelected : textColor2);
    painter.drawText(QRect(QPoint(65, 25), size()), Qt::AlignLeft | Qt::AlignTop, ElidedPath());
    painter.restore();
}
