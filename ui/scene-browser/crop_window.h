// The texture crop window: the material's picture zoomed, with a frame whose edges the user
// drags or types; Commit reports the frame relative to the picture.
#pragma once

#include "crop_geometry.h"

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QRectF>

class CropImageLabel;
class IImage;
class Label;
class QPushButton;
class QScrollArea;
class QSpinBox;

class CropWindow : public QDialog
{
    Q_OBJECT

public:
    // The constructor reads the window's geometry under this key and the destructor writes it.
    static const char* const kFrameSettingsKey;

    CropWindow(const QRectF& crop, IImage* picture, QWidget* parent);
    ~CropWindow() override;

    // Valid only while the window lives, since the pixels go with converted.
    const QImage& Image() const { return picture; }
    void ScrollBy(int dx, int dy);
    // The spin boxes' values, in picture pixels.
    crop::Edges SpinEdges() const;
    void StepZoom(bool in);

    int ZoomValue() const { return zoom; }
    int ZoomStep() const { return zoomStep; }
    CropImageLabel* ImageLabel() const { return label; }
    QSpinBox* LeftBox() const { return left; }
    QSpinBox* RightBox() const { return right; }
    QSpinBox* TopBox() const { return top; }
    QSpinBox* BottomBox() const { return bottom; }
    Label* ZoomLabel() const { return zoomLabel; }
    QPushButton* MinusButton() const { return minusButton; }
    QPushButton* PlusButton() const { return plusButton; }
    QScrollArea* ScrollArea() const { return scrollArea; }

signals:
    void incDecZoom(int zoom);
    // Emitted by commitCrop before the window hides.
    void fireGetRect(const QRectF& crop);
    // This signal and the three after it carry displayed pixels relative to the picture, not spin
    // box values.
    void valueLeftChanged(int x);
    void valueRightChanged(int x);
    void valueTopChanged(int y);
    void valueBottomChanged(int y);

public slots:
    void commitCrop();
    bool eventFilter(QObject* object, QEvent* event) override;
    void onFrameResize(const QRect& rect);
    void setPosVisible(const QRect& rect);
    void setLeftRect();
    void setRightRect();
    void setTopRect();
    void setBottomRect();

private:
    void SetImage(IImage* image);
    void SetCrop(const QRectF& crop);
    void UpdateSpinBoxes(const QRect& rect);
    void ConnectTypedValues(bool connected);
    void ShowZoom();

    // Wraps the bytes of converted without a copy.
    QImage picture;
    // The last reported frame, in displayed pixels from the picture's top-left.
    QRect lastFrame;
    QPushButton* minusButton;
    Label* zoomLabel;
    QPushButton* plusButton;
    QPushButton* commitButton;
    QPushButton* cancelButton;
    QSpinBox* top;
    QSpinBox* bottom;
    QSpinBox* left;
    QSpinBox* right;
    QScrollArea* scrollArea;
    CropImageLabel* label;
    // Kept beside zoom because a zoom held at a bound is not a ladder value, so the step could not
    // be worked out from it.
    int zoomStep = 0;
    int zoom = 100;
    // True only while StepZoom has the label rebuild its frame; UpdateSpinBoxes then leaves the
    // values alone.
    bool keepSpinValues = false;
    // Held from SetImage until the destructor releases it; null when there is no picture.
    IImage* converted = nullptr;
};
