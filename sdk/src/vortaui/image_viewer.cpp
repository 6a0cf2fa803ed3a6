/*
 * Shows a picture centred in the label's contents area, shrunk to fit when it is too large but not
 * enlarged when it is small. Painting takes its target from the same rectangle that callers can
 * query, so the two agree. Without a picture the widget behaves as a plain QLabel.
 */
#include <vortaui/Widgets.h>

#include <QPaintEvent>
#include <QPainter>

namespace {

const int kCheckerSquare = 8;

void paintCheckerboard(QPainter& painter, const QRect& area)
{
    painter.save();
    // Squares in the last column and row may reach past the area, so they are clipped; the save
    // and restore keep that clip away from the caller's painter.
    painter.setClipRect(area);
    painter.fillRect(area, QColor(255, 255, 255));
    const QColor dark(204, 204, 204);
    for (int y = area.top(); y <= area.bottom(); y += kCheckerSquare) {
        for (int x = area.left(); x <= area.right(); x += kCheckerSquare) {
            // Squares are counted from the picture's corner so the pattern moves with it.
            const int cx = (x - area.left()) / kCheckerSquare;
            const int cy = (y - area.top()) / kCheckerSquare;
            if ((cx + cy) % 2 == 1)
                painter.fillRect(QRect(x, y, kCheckerSquare, kCheckerSquare), dark);
        }
    }
    painter.restore();
}

} // namespace

ImageViewer::ImageViewer(QWidget* parent) : QLabel(parent) {}

ImageViewer::~ImageViewer() = default;

void ImageViewer::setImage(const QImage& image)
{
    m_image = image.copy();
    // The size hint follows the picture, so layouts have to ask for it again.
    updateGeometry();
    update();
}

const QImage& ImageViewer::image() const
{
    return m_image;
}

void ImageViewer::addTransparent()
{
    m_checkerboard = true;
    update();
}

QRect ImageViewer::imageRect() const
{
    if (m_image.isNull())
        return QRect();
    const QRect area = contentsRect();
    // A 400 by 200 picture in a 100 by 100 area becomes 100 by 50 and starts 25 pixels down.
    QSize size = m_image.size();
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    // Centred on whole pixels from the top left, so an exact fit starts at the contents corner.
    return QRect(QPoint(area.left() + (area.width() - size.width()) / 2,
                        area.top() + (area.height() - size.height()) / 2),
                 size);
}

QSize ImageViewer::sizeHint() const
{
    if (m_image.isNull())
        return QLabel::sizeHint();
    const QMargins margins = contentsMargins();
    return m_image.size().grownBy(margins);
}

void ImageViewer::paintEvent(QPaintEvent* event)
{
    if (m_image.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    // Draws the frame but skips QLabel's own content, which the picture replaces.
    QFrame::paintEvent(event);
    const QRect target = imageRect();
    if (target.isEmpty())
        return;
    QPainter painter(this);
    if (m_checkerboard && m_image.hasAlphaChannel())
        paintCheckerboard(painter, target);
    // Smoothing is needed just for a scaled picture; at equal size the pixels map one to one.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != m_image.size());
    painter.drawImage(target, m_image);
}
