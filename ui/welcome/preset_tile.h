// A tile of the preset gallery: the thumbnail on a fill that follows selection and hover.
#pragma once

#include <vortaui/CollectionView.h>

#include <QColor>
#include <QImage>

class Preset : public CollectionViewItem
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundDefault READ BackgroundDefault WRITE SetBackgroundDefault)
    Q_PROPERTY(QColor backgroundSelected MEMBER backgroundSelected)
    Q_PROPERTY(QColor backgroundHover MEMBER backgroundHover)

public:
    explicit Preset(QWidget* parent = nullptr);
    ~Preset() override;

    QColor BackgroundDefault() const { return background; }
    void SetBackgroundDefault(const QColor& colour);

    // The fill the tile paints now.
    QColor Fill() const;
    // Where the thumbnail's top-left corner goes.
    QPoint ThumbnailPosition() const { return QPoint(margin / 2, margin / 2); }

    QImage thumbnailImage;
    int margin;

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background;
    QColor backgroundSelected;
    QColor backgroundHover;
    QColor savedBackground;
};
