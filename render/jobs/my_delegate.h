// Draws the rows of the queue window's task list: job headers as bold names on a light band,
// task rows with a status icon, the name, a "Done" or "Error" label and a progress bar.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QStyledItemDelegate>

class QListWidget;

class MyDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    MyDelegate(QListWidget* parent, bool showProgress);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The resource of the status icon.
    static QString IconPath(int status, bool selected);

private:
    void DrawStatus(QPainter* painter, const QRect& band, int status, bool selected, bool task) const;
    void DrawText(QPainter* painter, const QRect& band, const QString& text, bool selected, bool task) const;

    QColor jobBackground;
    QColor taskBackground;
    QColor doneBackground;
    QColor errorBackground;
    QColor selectedBackground;
    QColor textColor;
    QColor doneTextColor;
    QColor errorTextColor;
    QColor selectedTextColor;
    QColor progressTrackColor;
    QColor progressFillColor;
    QListWidget* view;
    int leftMargin = 15;
    int rightMargin = 15;
    int rowInset = 8;
    int rowInsetRight = 0;
    int iconSpacing = 10;
    int progressWidth = 180;
    int progressHeight = 12;
    int progressMarginRight = 20;
    mutable QFont font;
    mutable QPixmap icon;
    bool showProgress;
};
