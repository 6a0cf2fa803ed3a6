// The crop window's zoomed picture with the crop frame, its handles and the shaded outside;
// it moves the frame's edges and pans the view with the mouse.
#pragma once

#include <vortaui/Widgets.h>

#include <QPoint>
#include <QRect>
#include <climits>

class CropWindow;

class CropImageLabel : public ImageViewer
{
    Q_OBJECT

public:
    static const int kNone = INT_MAX;
    // How near the pointer must be to an edge to take it, in pixels.
    static const int kEdgeTolerance = 3;

    CropImageLabel(CropWindow* owner, QWidget* parent = nullptr);

    void SetImageSize(int width, int height);
    void SetRelativeFrame(const QRectF& frame);
    void ResetFrame();
    // The frame relative to the displayed picture's top-left.
    QRect FrameInImage() const;
    int Zoom() const { return zoom; }
    void SetZoom(int value) { zoom = value; }

    QRect ImageRect() const { return imageRect; }
    QRect Frame() const { return frame; }

signals:
    void frameResize(const QRect& frame);
    void needVisible(const QRect& rect);

public slots:
    void incDecZoom(int zoom);
    void setLeftRect(int x);
    void setRightRect(int x);
    void setTopRect(int y);
    void setBottomRect(int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool OnVerticalEdge(const QPoint& pos) const;
    bool OnHorizontalEdge(const QPoint& pos) const;
    void MoveVerticalEdge(int x);
    void MoveHorizontalEdge(int y);

    QRect imageRect{0, 0, 100, 100};
    QRect frame{0, 0, 100, 100};
    int resizeMode = kNone;
    QPoint lastGlobalPos{kNone, kNone};
    CropWindow* owner;
    int zoom = 100;
};
