/*
 * Draws the zoomed picture and keeps the crop frame over it, both as rectangles in label
 * coordinates. Mouse moves find an edge or corner by nearness, a press fixes it as the resize
 * mode, and further moves shift it and emit frameResize with the frame made relative to the
 * picture. Away from the edges a drag scrolls the owner's view instead. incDecZoom alone
 * repositions the picture, and it runs on zooming, resizing and painting, so it has to carry the
 * frame along each time.
 */
#include "crop_image_label.h"

#include "crop_geometry.h"
#include "crop_window.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

CropImageLabel::CropImageLabel(CropWindow* owner, QWidget* parent) : ImageViewer(parent), owner(owner)
{
    setFrameStyle(QFrame::Panel | QFrame::Plain);
    setLineWidth(1);
    addTransparent();
}

// Sizes the picture's rectangle and the label together, so the picture fills the label. The frame
// keeps its old scale until incDecZoom gets the new zoom.
void CropImageLabel::SetImageSize(int width, int height)
{
    imageRect.setSize(QSize(width, height));
    setFixedSize(width, height);
}

// Scales the fractions by the displayed size and drops the remainder: x 0.25 of a picture shown
// 410 wide gives 102. imageRect must have its final size by then.
void CropImageLabel::SetRelativeFrame(const QRectF& relative)
{
    frame = QRect(static_cast<int>(relative.x() * imageRect.width()),
                  static_cast<int>(relative.y() * imageRect.height()),
                  static_cast<int>(relative.width() * imageRect.width()),
                  static_cast<int>(relative.height() * imageRect.height()));
}

void CropImageLabel::ResetFrame()
{
    frame = imageRect;
    // Passing the current zoom takes the branch that only recentres, so the spin boxes are not
    // read and frameResize is not emitted.
    incDecZoom(zoom);
}

QRect CropImageLabel::FrameInImage() const
{
    return QRect(frame.x() - imageRect.x(), frame.y() - imageRect.y(), frame.width(), frame.height());
}

void CropImageLabel::incDecZoom(int z)
{
    // The frame is made relative to the picture before imageRect moves. A frame at 50 over a
    // picture at 20 has the offset 30, and ends at 35 if the picture moves to 5.
    frame.moveTo(frame.x() - imageRect.x(), frame.y() - imageRect.y());
    imageRect.moveTo(imageRect.width() < width() ? (width() - imageRect.width()) / 2 : 0,
                     imageRect.height() < height() ? (height() - imageRect.height()) / 2 : 0);
    if (z == zoom) {
        frame.moveTo(frame.x() + imageRect.x(), frame.y() + imageRect.y());
    } else {
        // Rebuilt from the picture pixels of the spin boxes, so that zooming never drifts.
        frame = crop::FrameFromEdges(owner->SpinEdges(), z, imageRect);
        emit frameResize(FrameInImage());
    }
    // Stored last, because the test above needs the zoom the frame was built for.
    zoom = z;
}

void CropImageLabel::setLeftRect(int x)
{
    // The right edge is noted first so that it stays put: with the picture at 0, a frame at 10 and
    // 90 wide given x 30 ends at 30 and 70 wide.
    const int right = frame.x() + frame.width();
    frame.setX(imageRect.x() + x);
    frame.setWidth(right - frame.x());
    update();
}

void CropImageLabel::setRightRect(int x)
{
    frame.setWidth(imageRect.x() + x - frame.x());
    update();
}

void CropImageLabel::setTopRect(int y)
{
    const int bottom = frame.y() + frame.height();
    frame.setY(imageRect.y() + y);
    frame.setHeight(bottom - frame.y());
    update();
}

void CropImageLabel::setBottomRect(int y)
{
    frame.setHeight(imageRect.y() + y - frame.y());
    update();
}

// Accepts a pointer up to kEdgeTolerance beyond either end of the edge, so a corner passes both
// this test and OnHorizontalEdge.
bool CropImageLabel::OnVerticalEdge(const QPoint& pos) const
{
    const bool nearX = std::abs(pos.x() - frame.x()) <= kEdgeTolerance ||
                       std::abs(pos.x() - (frame.x() + frame.width())) <= kEdgeTolerance;
    return nearX && pos.y() >= frame.y() - kEdgeTolerance &&
           pos.y() <= frame.y() + frame.height() + kEdgeTolerance;
}

bool CropImageLabel::OnHorizontalEdge(const QPoint& pos) const
{
    const bool nearY = std::abs(pos.y() - frame.y()) <= kEdgeTolerance ||
                       std::abs(pos.y() - (frame.y() + frame.height())) <= kEdgeTolerance;
    return nearY && pos.x() >= frame.x() - kEdgeTolerance &&
           pos.x() <= frame.x() + frame.width() + kEdgeTolerance;
}

void CropImageLabel::mousePressEvent(QMouseEvent* event)
{
    // Kept in global coordinates, since the label itself moves under the pointer while the view
    // scrolls.
    lastGlobalPos = event->globalPos();
    // The cursor set by the last mouseMoveEvent becomes the resize mode, so the right choice
    // depends on moves being reported before the press.
    if (OnVerticalEdge(event->pos()) || OnHorizontalEdge(event->pos()))
        resizeMode = cursor().shape();
}

void CropImageLabel::mouseReleaseEvent(QMouseEvent*)
{
    resizeMode = kNone;
    lastGlobalPos = QPoint(kNone, kNone);
}

void CropImageLabel::MoveVerticalEdge(int x)
{
    x = std::min(std::max(x, imageRect.x()), imageRect.x() + imageRect.width());
    // The nearer half decides which edge moves: the frame never turns inside out.
    if (x <= frame.x() + frame.width() / 2) {
        // The width needs the old left edge, so it is set before moveLeft. With a frame at 100 and
        // 200 wide, x 120 gives width 180 and the right edge stays at 300.
        frame.setWidth(frame.width() + frame.x() - x);
        frame.moveLeft(x);
    } else {
        frame.setWidth(x - frame.x());
    }
}

void CropImageLabel::MoveHorizontalEdge(int y)
{
    y = std::min(std::max(y, imageRect.y()), imageRect.y() + imageRect.height());
    if (y <= frame.y() + frame.height() / 2) {
        frame.setHeight(frame.height() + frame.y() - y);
        frame.moveTop(y);
    } else {
        frame.setHeight(y - frame.y());
    }
}

void CropImageLabel::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    const bool vertical = OnVerticalEdge(pos);
    const bool horizontal = OnHorizontalEdge(pos);
    const bool leftHeld = event->buttons() & Qt::LeftButton;
    if (vertical && !horizontal) {
        setCursor(Qt::SizeHorCursor);
    } else if (horizontal && !vertical) {
        setCursor(Qt::SizeVerCursor);
    } else if (vertical && horizontal) {
        const auto near = [](int a, int b) { return std::abs(a - b) <= kEdgeTolerance; };
        const bool topLeft = near(pos.x(), frame.x()) && near(pos.y(), frame.y());
        const bool bottomRight =
            near(pos.x(), frame.x() + frame.width()) && near(pos.y(), frame.y() + frame.height());
        setCursor(topLeft || bottomRight ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    } else if (resizeMode == kNone) {
        // Reached only away from the edges with no resize under way. A resize carries on below
        // even when the pointer has left the edge.
        if (!leftHeld) {
            setCursor(Qt::OpenHandCursor);
        } else {
            setCursor(Qt::ClosedHandCursor);
            if (lastGlobalPos.x() != kNone) {
                const QPoint delta = event->globalPos() - lastGlobalPos;
                owner->ScrollBy(delta.x(), delta.y());
            }
            update();
            lastGlobalPos = event->globalPos();
        }
        return;
    }

    if (leftHeld) {
        // The mode from the press decides, not the cursor just set, so crossing another edge
        // during a drag does not change the direction of the resize.
        switch (resizeMode) {
        case Qt::SizeHorCursor:
            MoveVerticalEdge(pos.x());
            break;
        case Qt::SizeVerCursor:
            MoveHorizontalEdge(pos.y());
            break;
        case Qt::SizeFDiagCursor:
        case Qt::SizeBDiagCursor:
            MoveVerticalEdge(pos.x());
            MoveHorizontalEdge(pos.y());
            break;
        default:
            break;
        }
    }
    update();
    emit frameResize(FrameInImage());
}

void CropImageLabel::resizeEvent(QResizeEvent* event)
{
    ImageViewer::resizeEvent(event);
    incDecZoom(zoom);
}

void CropImageLabel::paintEvent(QPaintEvent* event)
{
    ImageViewer::paintEvent(event);
    incDecZoom(zoom);

    QPainter painter(this);
    const QRect target = visibleRegion().boundingRect();
    // Maps the visible part to picture pixels: at zoom 200 a target at 300 and 400 wide reads from
    // 150, 200 wide. The zoom must not be 0.
    const QRect source(target.x() * 100 / zoom, target.y() * 100 / zoom, target.width() * 100 / zoom,
                       target.height() * 100 / zoom);
    painter.drawImage(target, owner->Image(), source);

    const int right = frame.x() + frame.width() - 1;
    const int bottom = frame.y() + frame.height() - 1;
    const auto drawFrame = [&](const QPen& pen) {
        painter.setPen(pen);
        painter.drawLine(frame.x(), frame.y(), frame.x(), bottom);
        painter.drawLine(right, frame.y(), right, bottom);
        painter.drawLine(frame.x(), frame.y(), right, frame.y());
        painter.drawLine(frame.x(), bottom, right, bottom);
    };
    // Black dots over a white line show up on light and dark pictures alike.
    drawFrame(QPen(Qt::white));
    drawFrame(QPen(Qt::black, 1, Qt::DotLine));

    // An outline of size 3 covers 4 pixels, hence the 4: in a frame at 0 and 100 wide the handles
    // start at 0, 49 and 96, and the last one ends on column 99.
    const int lefts[] = {frame.x(), frame.x() + frame.width() / 2 - 1, frame.x() + frame.width() - 4};
    const int tops[] = {frame.y(), frame.y() + frame.height() / 2 - 1, frame.y() + frame.height() - 4};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1)
                continue;
            painter.setPen(Qt::white);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRect(lefts[i], tops[j], 3, 3));
            painter.fillRect(QRect(lefts[i] + 1, tops[j] + 1, 2, 2), Qt::black);
        }

    const QRect& I = imageRect;
    const QRect& F = frame;
    // The strips are laid side by side, since half opacity applied twice would come out darker.
    // The left strip takes the full height, the top one starts where the left one ends, and the
    // bottom one is only as wide as the frame.
    painter.setOpacity(0.5);
    const QColor shade(Qt::black);
    if (F.x() > I.x())
        painter.fillRect(QRect(I.x(), I.y(), F.x() - I.x(), I.height()), shade);
    if (F.y() > I.y()) {
        if (F.x() <= I.x())
            painter.fillRect(QRect(I.x(), I.y(), I.width(), F.y() - I.y()), shade);
        else
            painter.fillRect(QRect(F.x(), I.y(), I.x() + I.width() - F.x(), F.y() - I.y()), shade);
    }
    if (F.x() + F.width() < I.x() + I.width()) {
        if (F.y() <= I.y())
            painter.fillRect(
                QRect(F.x() + F.width(), I.y(), I.x() + I.width() - F.x() - F.width(), I.height()), shade);
        else
            painter.fillRect(QRect(F.x() + F.width(), F.y(), I.x() + I.width() - F.x() - F.width(),
                                   I.y() + I.height() + 1 - F.y()),
                             shade);
    }
    if (F.y() + F.height() < I.y() + I.height())
        painter.fillRect(QRect(F.x(), F.y() + F.height(), F.width(), I.y() + I.height() - F.y() - F.height()),
                         shade);
}
