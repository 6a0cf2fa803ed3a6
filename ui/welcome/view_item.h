// A picture tile for a collection view: the picture squeezed into a square in the middle.
#pragma once

#include <vortaui/CollectionView.h>

#include <QColor>
#include <QFont>
#include <QImage>

class ViewItem : public CollectionViewItem
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundDefault MEMBER backgroundDefault)
    Q_PROPERTY(QColor backgroundSelected MEMBER backgroundSelected)
    Q_PROPERTY(QColor textColor MEMBER textColor)
    Q_PROPERTY(QColor textColorSelected MEMBER textColorSelected)
    Q_PROPERTY(QFont font MEMBER font)

public:
    explicit ViewItem(QWidget* parent = nullptr);
    ViewItem(const QImage& picture, QWidget* parent = nullptr);
    ~ViewItem() override;

    static constexpr int kPictureSide = 40;
    // The square the picture is drawn into in a tile of that size.
    static QRect PictureRect(const QSize& tile);

    const QImage& Picture() const { return picture; }
    // The parent given at construction.
    QWidget* OwnerWidget() const { return parentWidget_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* parentWidget_;
    QString name;
    QImage picture;
    QColor backgroundDefault;
    QColor backgroundSelected;
    QColor textColor;
    QColor textColorSelected;
    QFont font;
};
