// The picture area of the rendering dialog: a placeholder until the first picture, then the
// picture fitted into the area; a click toggles actual size with scroll bars.
#pragma once

#include <QFrame>
#include <QImage>
#include <QPoint>

class ImageViewer;
class Label;
class QVBoxLayout;

class PreviewPanel : public QFrame
{
    Q_OBJECT
public:
    explicit PreviewPanel(QWidget* parent = nullptr);

    // Keeps its own copy of the picture.
    void SetImage(const QImage& image);
    void UpdatePicture();
    void ToggleActualSize();

    bool IsActualSize() const { return actualSize_; }
    // Null until the first picture.
    ImageViewer* Viewer() const { return viewer_; }
    const QImage& CurrentImage() const { return currentImage_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Label* placeholderLabel_;
    ImageViewer* viewer_ = nullptr;
    QPoint pressPosition_;
    QImage currentImage_;
    bool actualSize_ = false;
    QVBoxLayout* layout_;
};
