// One tile of the shapes panel: the shape's icon above its name. Colours and font come from the
// host's style sheet through the properties ("qproperty-textColor: ..."); where the style sets
// none the tile uses the widget palette.
#pragma once

#include <vortaui/CollectionView.h>

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

class ViewItem : public CollectionViewItem
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundDefault READ backgroundDefault WRITE setBackgroundDefault)
    Q_PROPERTY(QColor backgroundSelected READ backgroundSelected WRITE setBackgroundSelected)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor textColorSelected READ textColorSelected WRITE setTextColorSelected)
    Q_PROPERTY(QFont font READ font WRITE setFont)

public:
    explicit ViewItem(QWidget* parent = nullptr);
    ~ViewItem() override;

    QString id() const { return id_; }
    void setId(const QString& id) { id_ = id; }
    QString name() const { return name_; }
    void setName(const QString& name);
    QPixmap icon() const { return icon_; }
    void setIcon(const QPixmap& icon);

    QColor backgroundDefault() const { return backgroundDefault_; }
    void setBackgroundDefault(const QColor& colour);
    QColor backgroundSelected() const { return backgroundSelected_; }
    void setBackgroundSelected(const QColor& colour);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& colour);
    QColor textColorSelected() const { return textColorSelected_; }
    void setTextColorSelected(const QColor& colour);
    QFont font() const { return font_; }
    void setFont(const QFont& font);

    // Where the icon is drawn: 48 x 48 pixels centred on ((w - 1) / 2, (h - 36) / 2), or the
    // icon's own size centred there when it is smaller both ways.
    QRect IconRect() const;
    // The rectangle behind the name, in tile coordinates.
    QRect LabelRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString id_;
    QString name_;
    QPixmap icon_;
    QColor backgroundDefault_;
    QColor backgroundSelected_;
    QColor textColor_;
    QColor textColorSelected_;
    QFont font_;
};
