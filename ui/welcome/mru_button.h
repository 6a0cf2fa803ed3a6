// The tiles of the start panel's recent projects list.
#pragma once

#include <vortaui/CollectionView.h>

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

// The picture of a file's kind by its suffix (any case), or a null pixmap.
QPixmap IconForFile(const QString& path);

// The tile shown when there is no recent project.
class EmptyMRUButton : public CollectionViewItem
{
    Q_OBJECT

public:
    explicit EmptyMRUButton(QWidget* parent = nullptr);
    ~EmptyMRUButton() override;

    static constexpr int kHeight = 180;

    void PrepareForReuse() override {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One recent project: the icon of its kind, its name and its path.
class MRUButton : public EmptyMRUButton
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundDefault MEMBER backgroundDefault)
    Q_PROPERTY(QColor backgroundSelected MEMBER backgroundSelected)
    Q_PROPERTY(QColor textColor MEMBER textColor)
    Q_PROPERTY(QColor textColor2 MEMBER textColor2)
    Q_PROPERTY(QColor textColorSelected MEMBER textColorSelected)
    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(QFont font2 MEMBER font2)

public:
    MRUButton(const QString& path, QWidget* parent = nullptr);
    ~MRUButton() override;

    void SetFile(const QString& path);

    QString Path() const { return path; }
    QString Name() const { return name; }
    QPixmap Icon() const { return icon; }
    // Where the icon is drawn in a tile of that size.
    static QRect IconRect(const QSize& icon, const QSize& tile);
    // The second line: the path cut at the right to this width.
    static constexpr int kPathWidth = 210;
    QString ElidedPath() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString path;
    QString name;
    QPixmap icon;
    QColor backgroundDefault;
    QColor backgroundSelected;
    QColor textColor;
    QColor textColor2;
    QColor textColorSelected;
    QFont font;
    QFont font2;
};
