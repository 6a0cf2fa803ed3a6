/*
 * Shows a scrolling column of pictures with captions, one of which can be current, and lets the
 * user select, activate and rename them by mouse and keyboard. Clicks on the item frames and keys
 * typed into the rename editor arrive through eventFilter, the other keys through keyPressEvent.
 * Deleting and renaming are only requested by signals: the list changes when its owner calls
 * removeItem or the renameItem that takes an index. Each change to the items also adjusts the
 * current index, so that it stays on the same item where that still exists.
 */
#include <vortaui/Widgets.h>

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QVector>
#include <algorithm>

namespace {

// Wider pictures are scaled down to this width with their proportions kept; narrower ones are not
// enlarged.
const int kMaxThumbnailWidth = 160;

// The picture and the caption are children of the frame, so deleting the frame removes the whole
// item.
struct ThumbnailItem
{
    QFrame* frame = nullptr;
    QLabel* picture = nullptr;
    Label* caption = nullptr;
};

// Style sheet rules that test a property, such as "current", aren't evaluated again when it
// changes. Polishing the widget anew applies them.
void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace

struct ThumbnailsList::Private
{
    QScrollArea* scroll = nullptr;
    QWidget* canvas = nullptr;
    QVBoxLayout* column = nullptr;
    QVector<ThumbnailItem> items;
    // Index into items, or -1 when nothing is current.
    int current = -1;
    // The open rename editor, if any. It is a child of an item's frame and may be deleted with it,
    // which the QPointer notices.
    QPointer<QLineEdit> editor;

    int indexOfFrame(const QObject* object) const
    {
        for (int i = 0; i < items.size(); ++i)
            if (items[i].frame == object)
                return i;
        return -1;
    }
};

ThumbnailsList::ThumbnailsList(QWidget* parent) : QWidget(parent), d(new Private)
{
    setFocusPolicy(Qt::StrongFocus);
    d->scroll = new QScrollArea(this);
    d->scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes no focus, so that the arrow keys reach keyPressEvent here instead of
    // scrolling.
    d->scroll->setFocusPolicy(Qt::NoFocus);
    d->scroll->setWidgetResizable(true);
    d->scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->canvas = new QWidget(d->scroll);
    d->canvas->setObjectName(QStringLiteral("thumbnails"));
    d->column = new QVBoxLayout(d->canvas);
    d->column->setContentsMargins(4, 4, 4, 4);
    d->column->setSpacing(6);
    // Keeps a short list at the top. Items are inserted before this stretch, which stays last.
    d->column->addStretch(1);
    d->scroll->setWidget(d->canvas);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->scroll);
}

ThumbnailsList::~ThumbnailsList()
{
    // The items' events are filtered here; they go while the private state still exists.
    d->items.clear();
    // With no items and no editor left, eventFilter hands whatever the dying widgets still send to
    // the base class.
    d->editor = nullptr;
    delete d->scroll;
}

void ThumbnailsList::insertItem(int index, const QPixmap& picture, const QString& text, bool select)
{
    // An index out of range is moved to the nearest end: with 5 items, 9 appends and -1 inserts at
    // the front.
    index = std::clamp(index, 0, int(d->items.size()));
    ThumbnailItem item;
    item.frame = new QFrame(d->canvas);
    item.frame->setObjectName(QStringLiteral("thumbnail"));
    item.frame->setProperty("current", false);
    // Needed for the background role set in setCurrentIndex to be painted.
    item.frame->setAutoFillBackground(true);
    item.picture = new QLabel(item.frame);
    item.picture->setObjectName(QStringLiteral("picture"));
    item.picture->setAlignment(Qt::AlignCenter);
    QPixmap shown = picture;
    if (!shown.isNull() && shown.width() > kMaxThumbnailWidth)
        shown = shown.scaledToWidth(kMaxThumbnailWidth, Qt::SmoothTransformation);
    item.picture->setPixmap(shown);
    item.caption = new Label(text, item.frame);
    item.caption->setObjectName(QStringLiteral("caption"));
    item.caption->setAlignment(Qt::AlignCenter);
    item.caption->setWordWrap(true);
    auto* layout = new QVBoxLayout(item.frame);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(item.picture);
    layout->addWidget(item.caption);
    // Mouse presses that the labels ignore go on to the frame, so one filter covers the whole
    // item.
    item.frame->installEventFilter(this);

    d->items.insert(index, item);
    d->column->insertWidget(index, item.frame);
    // The current item moves down by one: with 2 current, an insertion at 1 makes it 3. This must
    // precede setCurrentIndex, which would otherwise take the highlight off the wrong item.
    if (d->current >= index)
        ++d->current;
    if (select)
        setCurrentIndex(index);
}

void ThumbnailsList::removeItem(int index)
{
    if (index < 0 || index >= d->items.size())
        return;
    // Forgotten before the frame is hidden, so the loss of focus that follows isn't handled as the
    // end of an edit. The editor itself goes with the frame.
    if (d->editor && d->editor->parent() == d->items[index].frame)
        d->editor = nullptr;
    QFrame* frame = d->items[index].frame;
    d->items.remove(index);
    frame->removeEventFilter(this);
    frame->hide();
    // Deferred, because the removal may be asked for while an event of this frame is being
    // handled.
    frame->deleteLater();

    // Removing an item above the current one shifts the index, from 3 to 2 for example. Removing
    // the current one selects the item that took its place, or the new last one: of 4 items with 3
    // removed, 2 becomes current. An emptied list stays at -1.
    if (index < d->current) {
        --d->current;
    } else if (index == d->current) {
        d->current = -1;
        if (!d->items.isEmpty())
            setCurrentIndex(std::min(index, int(d->items.size()) - 1));
    }
}

// Changes the caption and emits nothing, so an owner can call it in answer to the signal of the
// same name without a loop.
void ThumbnailsList::renameItem(int index, const QString& text)
{
    if (index < 0 || index >= d->items.size())
        return;
    d->items[index].caption->setText(text);
}

int ThumbnailsList::count() const
{
    return d->items.size();
}

QWidget* ThumbnailsList::current() const
{
    return d->current >= 0 ? d->items[d->current].frame : nullptr;
}

int ThumbnailsList::currentIndex() const
{
    return d->current;
}

// Moves the highlight and scrolls to the item; -1 clears the selection and other values out of
// range are ignored. No signal is emitted. Setting the same index again just renews the highlight
// and scrolls back to it.
void ThumbnailsList::setCurrentIndex(int index)
{
    if (index < -1 || index >= d->items.size())
        return;
    if (d->current >= 0 && d->current < d->items.size() && d->current != index) {
        QFrame* old = d->items[d->current].frame;
        old->setProperty("current", false);
        old->setBackgroundRole(QPalette::Window);
        d->items[d->current].caption->setForegroundRole(QPalette::WindowText);
        repolish(old);
    }
    d->current = index;
    if (index >= 0) {
        QFrame* frame = d->items[index].frame;
        frame->setProperty("current", true);
        frame->setBackgroundRole(QPalette::Highlight);
        d->items[index].caption->setForegroundRole(QPalette::HighlightedText);
        repolish(frame);
        d->scroll->ensureWidgetVisible(frame, 0, 0);
    }
}

QString ThumbnailsList::itemText(int index) const
{
    if (index < 0 || index >= d->items.size())
        return QString();
    return d->items[index].caption->text();
}

void ThumbnailsList::currentActivate()
{
    // Sends -1 when nothing is current; the Return key checks for that first.
    emit activateItem(d->current);
}

void ThumbnailsList::initRename(int index)
{
    if (index < 0 || index >= d->items.size())
        return;
    // One editor at a time: an unfinished rename is dropped without a signal.
    if (d->editor)
        d->editor->deleteLater();
    const ThumbnailItem& item = d->items[index];
    auto* editor = new QLineEdit(item.caption->text(), item.frame);
    editor->setObjectName(QStringLiteral("rename"));
    editor->setAlignment(Qt::AlignCenter);
    // Both rectangles are in the frame's coordinates, so the editor covers the caption. It may be
    // taller, since a line edit needs room for its border.
    QRect area = item.caption->geometry();
    area.setHeight(std::max(area.height(), editor->sizeHint().height()));
    editor->setGeometry(area);
    editor->selectAll();
    editor->installEventFilter(this);
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    d->editor = editor;
}

// Takes a screen position, such as that of a context menu. A point between or outside the items
// leaves the current one unchanged.
void ThumbnailsList::setSelected(const QPoint& globalPos)
{
    for (int i = 0; i < d->items.size(); ++i) {
        QFrame* frame = d->items[i].frame;
        if (frame->isVisible() && frame->rect().contains(frame->mapFromGlobal(globalPos))) {
            setCurrentIndex(i);
            return;
        }
    }
}

void ThumbnailsList::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        if (d->current > 0)
            setCurrentIndex(d->current - 1);
        break;
    case Qt::Key_Down:
        // With nothing current, -1 + 1 is 0, so Down selects the first item, while Up does
        // nothing.
        if (d->current + 1 < d->items.size())
            setCurrentIndex(d->current + 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (d->current >= 0)
            currentActivate();
        break;
    case Qt::Key_Delete:
    // The signal carries no index; the item meant is the current one, which stays until removeItem
    // is called.
    case Qt::Key_Backspace:
        if (d->current >= 0)
            emit deleted();
        break;
    case Qt::Key_F2:
        initRename(d->current);
        break;
    default:
        QWidget::keyPressEvent(event);
        // Returns without accepting, so that keys unknown to the base class go on to the parent
        // widget.
        return;
    }
    event->accept();
}

bool ThumbnailsList::eventFilter(QObject* watched, QEvent* event)
{
    if (d->editor && watched == d->editor) {
        QLineEdit* editor = d->editor;
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                const QString text = editor->text();
                // Cleared before setFocus, because the editor's FocusOut event comes back through
                // this filter. The signal goes last, when the edit is over and its handler is free
                // to change the list.
                d->editor = nullptr;
                editor->deleteLater();
                setFocus(Qt::OtherFocusReason);
                emit renameItem(text);
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                d->editor = nullptr;
                editor->deleteLater();
                setFocus(Qt::OtherFocusReason);
                // Consumed, so that Escape ends the rename without also closing a surrounding
                // dialog.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Losing the focus cancels the rename just as Escape does: the typed text is dropped.
            d->editor = nullptr;
            editor->deleteLater();
        }
        return QWidget::eventFilter(watched, event);
    }

    const int index = d->indexOfFrame(watched);
    if (index >= 0) {
        // Only the left button: a right click leaves the current item to setSelected, so a
        // context menu can look at the state before the click.
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            setCurrentIndex(index);
            setFocus(Qt::MouseFocusReason);
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                // Selected before the signal, so a handler that asks for the current item gets the
                // one that was double-clicked.
                setCurrentIndex(index);
                emit activateItem(index);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
