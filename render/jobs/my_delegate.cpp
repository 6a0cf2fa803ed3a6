/*
 * Paints a row from the display text and the hash of named values that the item carries under
 * Qt::UserRole. paint insets a band from the row, then draws the background and status, the
 * progress bar and the name, in that order, because each step paints over the one before.
 * DrawStatus and DrawText share the mutable font and icon: the first loads the icon, the second
 * uses its width to place the name, so their order must stay.
 */
#include "my_delegate.h"

#include "task_list_items.h"

#include <QListWidget>
#include <QPainter>

MyDelegate::MyDelegate(QListWidget* parent, bool progress)
    : QStyledItemDelegate(parent), view(parent), font(QStringLiteral("Verdana")), showProgress(progress)
{
    jobBackground.setNamedColor(QStringLiteral("#faf9f5"));
    taskBackground.setNamedColor(QStringLiteral("#FFFFFF"));
    doneBackground.setNamedColor(QStringLiteral("#eff3e2"));
    errorBackground.setNamedColor(QStringLiteral("#f3e9e2"));
    selectedBackground.setNamedColor(QStringLiteral("#e04718"));
    textColor.setNamedColor(QStringLiteral("#000000"));
    doneTextColor.setNamedColor(QStringLiteral("#6e8a47"));
    errorTextColor.setNamedColor(QStringLiteral("#e04718"));
    selectedTextColor.setNamedColor(QStringLiteral("#FFFFFF"));
    progressTrackColor.setNamedColor(QStringLiteral("#e9e8e4"));
    progressFillColor.setNamedColor(QStringLiteral("#ae3712"));
    font.setPixelSize(14);
}

QSize MyDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The same height for headers and tasks; the vertical centring in paint works from the
    // resulting row rectangle.
    return QSize(100, 30);
}

// Joins a state name and a selection letter: TASK_DONE with selected true gives
// ":/job_manager/task-done-s.png". Cancelled tasks share the "notdone" picture, and an unknown
// status gives an empty string.
QString MyDelegate::IconPath(int status, bool selected)
{
    const char* name = nullptr;
    switch (status) {
    case TASK_NOT_DONE:
    case TASK_CANCELLED:
        name = "notdone";
        break;
    case TASK_WAITING:
        name = "waiting";
        break;
    case TASK_RENDERING:
        name = "rendering";
        break;
    case TASK_DONE:
        name = "done";
        break;
    case TASK_ERROR:
        name = "error";
        break;
    default:
        return QString();
    }
    return QStringLiteral(":/job_manager/task-%1-%2.png").arg(QLatin1String(name), selected ? "s" : "u");
}

void MyDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariantHash record = index.data(Qt::UserRole).toHash();
    const bool task = record.value(QStringLiteral("IsTask")).toBool();
    // Header records carry no "RenderingStatus", so the missing value reads as 0, which is
    // TASK_NOT_DONE and passes the range test in DrawStatus.
    const int status = record.value(QStringLiteral("RenderingStatus")).toInt();
    QRect band = option.rect;
    band.setLeft(band.left() + rowInset);
    band.setRight(band.right() - rowInset - rowInsetRight);
    // The highlight follows the view's own selection state, not the "Selected" mark in the record.
    const bool selected = option.state & QStyle::State_Selected;

    // The helpers change the pen and the font; the matching restore keeps those changes from
    // reaching the next row.
    painter->save();
    DrawStatus(painter, band, status, selected, task);
    if (status == TASK_RENDERING && showProgress && record.contains(QStringLiteral("Progress"))) {
        const int top = band.top() + (band.height() - progressHeight) / 2;
        // QRect::right() is the last pixel inside the rectangle, hence the + 1: the bar ends
        // exactly progressMarginRight pixels before the band's last pixel. In a row 30 high the
        // bar starts (30 - 12) / 2 = 9 pixels down.
        const QRect bar(band.right() - progressMarginRight - progressWidth + 1, top, progressWidth,
                        progressHeight);
        painter->fillRect(bar, progressTrackColor);
        // Scales percent to pixels and truncates: 33 gives 33 * 1.8 = 59.4, so 59 pixels of the
        // 180 are filled.
        const int fill =
            int(float(record.value(QStringLiteral("Progress")).toInt()) * (float(progressWidth) / 100.0f));
        if (fill > 0)
            painter->fillRect(QRect(bar.left(), bar.top(), fill, progressHeight), progressFillColor);
    }
    QString text = index.data(Qt::DisplayRole).toString();
    // Keeps a name with line breaks on a single line of the row.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    DrawText(painter, band, text, selected, task);
    painter->restore();
}

void MyDelegate::DrawStatus(QPainter* painter, const QRect& band, int status, bool selected, bool task) const
{
    if (status < TASK_NOT_DONE || status > TASK_CANCELLED)
        return;
    // Headers get a background only; the label and the icon below are for tasks.
    if (!task) {
        painter->fillRect(band, selected ? selectedBackground : jobBackground);
        return;
    }
    const QColor background =
        status == TASK_DONE ? doneBackground : (status == TASK_ERROR ? errorBackground : taskBackground);
    painter->fillRect(band, selected ? selectedBackground : background);
    if (status == TASK_DONE || status == TASK_ERROR) {
        painter->setPen(selected ? selectedTextColor
                                 : (status == TASK_DONE ? doneTextColor : errorTextColor));
        // The font member is shared between rows and may still be bold from a header, so the
        // weight is set before each use.
        font.setWeight(50);
        painter->setFont(font);
        QRect label = band;
        label.setRight(label.right() - rightMargin);
        painter->drawText(label, Qt::AlignRight | Qt::AlignVCenter,
                          status == TASK_DONE ? QStringLiteral("Done") : QStringLiteral("Error"));
    }
    // Kept in the member because DrawText, called next, needs its width.
    icon = QPixmap(IconPath(status, selected));
    painter->drawPixmap(band.left() + leftMargin, band.top() + (band.height() - icon.height()) / 2, icon);
}

void MyDelegate::DrawText(QPainter* painter, const QRect& band, const QString& text, bool selected,
                          bool task) const
{
    QRect area = band;
    area.setLeft(area.left() + leftMargin);
    area.setRight(area.right() - rightMargin);
    if (task) {
        // The name gives up the same space on both sides: a 16 pixel wide icon moves each edge in
        // by 16 + 10 = 26 pixels, on top of the 15 pixel margins.
        const int shift = icon.width() + iconSpacing;
        area.setLeft(area.left() + shift);
        area.setRight(area.right() - shift);
        font.setWeight(50);
    } else {
        // 75 is bold and 50 is normal on Qt 5's weight scale.
        font.setWeight(75);
    }
    painter->setFont(font);
    painter->setPen(selected ? selectedTextColor : textColor);
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
}
