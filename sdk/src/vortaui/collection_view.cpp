/*
 * Shows a grid of tiles in sections inside a scroll area, with widgets only for the rows in or
 * near the viewport. reload() asks the delegate for counts and headers; layout() then places the
 * rows, queues tiles that left the view and asks the delegate for missing ones, which it can take
 * from dequeueItem(). Mouse events on the canvas and keys on the view become selection changes,
 * which the delegate is told of. A delegate call may destroy the view, so a QPointer guard is
 * checked before the state is touched again.
 */
#include <vortaui/CollectionView.h>

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>
#include <map>
#include <vector>

// Orders by section, then by item. The map of shown tiles and the binary search in layout() depend
// on this order.
bool CollectionViewIndex::operator<(const CollectionViewIndex& other) const
{
    return section < other.section || (section == other.section && item < other.item);
}

bool CollectionViewIndex::operator==(const CollectionViewIndex& other) const
{
    return section == other.section && item == other.item;
}

CollectionViewItem::CollectionViewItem(QWidget* parent) : QWidget(parent) {}

CollectionViewItem::~CollectionViewItem() = default;

bool CollectionViewItem::selected() const
{
    return m_selected;
}

// Repaints only on a real change, so layout() can call it for every shown tile on each scroll.
void CollectionViewItem::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

ICollectionViewDelegate::~ICollectionViewDelegate() = default;

// A delegate that does not override this has a single section.
qint64 ICollectionViewDelegate::SectionCount(CollectionView*)
{
    return 1;
}

QWidget* ICollectionViewDelegate::SectionHeader(CollectionView*, qint64)
{
    return nullptr;
}

// Null means there is nothing to drag, and startDrag() then gives up.
QMimeData* ICollectionViewDelegate::DragData(CollectionView*, const CollectionSelection&)
{
    return nullptr;
}

void ICollectionViewDelegate::ItemsActivated(CollectionView*) {}

void ICollectionViewDelegate::SelectionChanged(CollectionView*) {}

void ICollectionViewDelegate::ItemsChosen(CollectionView*) {}

void ICollectionViewDelegate::ItemsDeleted(CollectionView*) {}

// The scrolled widget that holds the tiles. Mouse events that the tiles leave unhandled come
// here, with positions in canvas coordinates.
class CollectionCanvas : public QWidget
{
public:
    // Created without a parent because setWidget() adopts it. The private state is borrowed and
    // has to outlive the canvas.
    CollectionCanvas(CollectionView* view, CollectionView::Private* d)
        : QWidget(nullptr), m_view(view), m_d(d)
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CollectionView* m_view;
    CollectionView::Private* m_d;
};

// The view's state and its logic for layout, selection, mouse and keyboard. Positions are in
// canvas coordinates, which do not change with scrolling.
struct CollectionView::Private
{
    // One entry of rowTops and rowHeights per row. The tops ascend, which the binary searches in
    // hitTest() and layout() need.
    struct Section
    {
        qint64 count = 0;
        QPointer<QWidget> header;
        int headerTop = 0;
        int headerHeight = 0;
        std::vector<int> rowTops;
        std::vector<int> rowHeights;
    };

    CollectionView* q = nullptr;
    ICollectionViewDelegate* delegate = nullptr;
    QSize tile;
    int hSpacing = 0;
    int vSpacing = 0;
    int margin = 0;
    // Zero means as many columns as fit the viewport.
    unsigned long columns = 1;
    bool dragEnabled = false;
    // Zero switches selecting off; other values are treated alike here.
    int selectionType = 1;
    CollectionCanvas* canvas = nullptr;

    std::vector<Section> sections;
    // Tiles now placed, by address. A tile leaves this map for the queue when it scrolls away, and
    // the pointers turn null if a widget is deleted elsewhere.
    std::map<CollectionViewIndex, QPointer<CollectionViewItem>> shown;
    std::vector<QPointer<CollectionViewItem>> queue;
    CollectionSelection selection;

    // anchor: where a Shift range starts; cursor: the tile last clicked or moved to.
    bool hasAnchor = false;
    CollectionViewIndex anchor{0, 0};
    CollectionViewIndex cursor{0, 0};

    bool pressed = false;
    bool pressOnItem = false;
    // Set when a press lands inside a multiple selection: the release will narrow it to one tile
    // unless a drag starts first.
    bool pendingCollapse = false;
    bool dragStarted = false;
    CollectionViewIndex pressIndex{0, 0};
    QPoint pressPos;

    // Resizing the canvas can scroll the view and so call layout() again; this flag stops that. A
    // reload() made during a layout is noted in reloadPending and run afterwards.
    bool inLayout = false;
    bool reloadPending = false;
    int contentWidth = 0;
    int contentHeight = 0;

    int columnCount() const
    {
        // Limited before the conversion, as an unsigned long may not fit an int.
        if (columns > 0)
            return int(std::min<unsigned long>(columns, 100000));
        const int step = tile.width() + hSpacing;
        if (step <= 0)
            return 1;
        // One spacing is added because the last column needs no gap after it. With 310 pixels, a
        // margin of 10, tiles of 90 and a spacing of 10, this is 300 / 100 = 3 columns; without it
        // there would be 2.
        const int available = q->viewport()->width() - 2 * margin + hSpacing;
        return std::max(1, available / step);
    }

    // Rounds up: 7 items in 3 columns make (7 + 2) / 3 = 3 rows.
    qint64 rowCount(const Section& section) const
    {
        const int cols = columnCount();
        return (section.count + cols - 1) / cols;
    }

    // cellRect() indexes without checks, so addresses from outside, or kept over a reload, have to
    // pass this first.
    bool exists(const CollectionViewIndex& index) const
    {
        return index.section >= 0 && index.section < qint64(sections.size()) && index.item >= 0 &&
               index.item < sections[size_t(index.section)].count;
    }

    // A tile with a fixed height, its minimum equal to its maximum, sets its own; otherwise the
    // fallback is used.
    static int tileHeightOf(CollectionViewItem* item, int fallback)
    {
        const int minimum = item->minimumHeight();
        const int maximum = item->maximumHeight();
        if (minimum == maximum && maximum > 0 && maximum < QWIDGETSIZE_MAX)
            return maximum;
        return fallback;
    }

    // Stacks headers and rows from top to bottom, with spacing before each but the first. With a
    // margin of 10, a header of 20, a spacing of 5 and two rows of 50, the header is at 10, the
    // rows are at 35 and 90, and the content is 150 high.
    void computeGeometry()
    {
        const int cols = columnCount();
        int y = margin;
        bool first = true;
        for (Section& section : sections) {
            const size_t rows = size_t(rowCount(section));
            // Measured heights survive while the number of rows is the same; otherwise rows start
            // from the standard height until layout() measures them.
            if (section.rowHeights.size() != rows)
                section.rowHeights.assign(rows, tile.height());
            section.rowTops.resize(rows);
            if (section.header) {
                if (!first)
                    y += vSpacing;
                section.headerTop = y;
                y += section.headerHeight;
                first = false;
            }
            for (size_t r = 0; r < rows; ++r) {
                if (!first)
                    y += vSpacing;
                section.rowTops[r] = y;
                y += section.rowHeights[r];
                first = false;
            }
        }
        contentHeight = y + margin;
        contentWidth = 2 * margin + cols * tile.width() + (cols - 1) * hSpacing;
    }

    // Needs an existing index and rows placed by computeGeometry(). The height is that of the row,
    // which can exceed the tile's own.
    QRect cellRect(const CollectionViewIndex& index) const
    {
        const Section& section = sections[size_t(index.section)];
        const int cols = columnCount();
        const size_t row = size_t(index.item / cols);
        const int column = int(index.item % cols);
        return QRect(margin + column * (tile.width() + hSpacing), section.rowTops[row], tile.width(),
                     section.rowHeights[row]);
    }

    // Finds the tile at a canvas position. Gaps, headers and the unfilled end of a last row count
    // as misses, and out is then left alone.
    bool hitTest(const QPoint& pos, CollectionViewIndex* out) const
    {
        const int cols = columnCount();
        const int x = pos.x() - margin;
        const int step = tile.width() + hSpacing;
        // Tested before dividing, since a small negative x would round towards zero and land in
        // column 0.
        if (x < 0 || step <= 0)
            return false;
        const int column = x / step;
        // The remainder tells a tile from the gap after it: with tiles of 90 and a step of 100, x
        // = 195 is 95 into column 1 and misses.
        if (column >= cols || x % step >= tile.width())
            return false;
        for (size_t s = 0; s < sections.size(); ++s) {
            const Section& section = sections[s];
            // The first row that starts below the position; the row before it is the only one in
            // this section that can contain it.
            const auto next = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), pos.y());
            if (next == section.rowTops.begin())
                continue;
            const size_t row = size_t(next - section.rowTops.begin()) - 1;
            if (pos.y() >= section.rowTops[row] + section.rowHeights[row])
                continue;
            const qint64 item = qint64(row) * cols + column;
            if (item >= section.count)
                return false;
            const CollectionViewIndex index{qint64(s), item};
            const auto it = shown.find(index);
            // In a row made taller by a neighbour, a shorter tile is hit only within its own
            // rectangle.
            if (it != shown.end() && it->second && !it->second->geometry().contains(pos))
                return false;
            *out = index;
            return true;
        }
        return false;
    }

    // Puts a tile aside for dequeueItem(). The caller must take it out of the shown map itself.
    void recycle(CollectionViewItem* item)
    {
        item->hide();
        item->setSelected(false);
        queue.push_back(item);
    }

    void removeFromQueue(CollectionViewItem* item)
    {
        queue.erase(std::remove(queue.begin(), queue.end(), QPointer<CollectionViewItem>(item)), queue.end());
    }

    // Brings the widgets in line with the scroll position. Each pass places the rows, works out
    // which addresses are needed, swaps tiles and measures them; only when the heights hold are
    // the tiles positioned.
    void layout()
    {
        if (inLayout)
            return;
        inLayout = true;
        const QPointer<CollectionView> guard(q);
        // Measured heights move the rows below and can change which ones are visible, so the pass
        // is repeated. The fourth pass positions the tiles in any case, which bounds the loop.
        for (int pass = 0; pass < 4; ++pass) {
            computeGeometry();
            const QSize viewport = q->viewport()->size();
            // At least as large as the viewport, so that a click on the empty area beside the
            // tiles reaches the canvas and can clear the selection.
            canvas->resize(std::max(viewport.width(), contentWidth),
                           std::max(viewport.height(), contentHeight));

            // One tile of margin above and below, so that a small scroll finds its tiles ready.
            const QRect visible =
                QRect(QPoint(q->horizontalScrollBar()->value(), q->verticalScrollBar()->value()), viewport)
                    .adjusted(0, -tile.height(), 0, tile.height());
            // Filled by ascending section, row and column, hence already sorted for the binary
            // search below.
            std::vector<CollectionViewIndex> needed;
            const int cols = columnCount();
            for (size_t s = 0; s < sections.size(); ++s) {
                const Section& section = sections[s];
                auto next = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), visible.top());
                size_t row = next == section.rowTops.begin() ? 0 : size_t(next - section.rowTops.begin()) - 1;
                for (; row < section.rowTops.size() && section.rowTops[row] <= visible.bottom(); ++row) {
                    if (section.rowTops[row] + section.rowHeights[row] <= visible.top())
                        continue;
                    for (int c = 0; c < cols; ++c) {
                        const qint64 item = qint64(row) * cols + c;
                        if (item < section.count)
                            needed.push_back(CollectionViewIndex{qint64(s), item});
                    }
                }
            }

            // Runs before new tiles are requested, so the delegate can reuse in this same pass
            // those that just went out of view.
            for (auto it = shown.begin(); it != shown.end();) {
                // The widget was deleted elsewhere; without its entry, the address is asked for
                // again if it is still needed.
                if (!it->second) {
                    it = shown.erase(it);
                } else if (!std::binary_search(needed.begin(), needed.end(), it->first)) {
                    recycle(it->second);
                    it = shown.erase(it);
                } else {
                    ++it;
                }
            }

            for (const CollectionViewIndex& index : needed) {
                if (shown.count(index) || !delegate)
                    continue;
                CollectionViewItem* item = delegate->ItemAt(q, index);
                // The private state went with the view, so not even inLayout may be reset here.
                if (!guard)
                    return;
                if (!item)
                    continue;
                // A delegate that hands out one tile for two addresses keeps it at the newer one.
                for (auto it = shown.begin(); it != shown.end(); ++it) {
                    if (it->second == item) {
                        shown.erase(it);
                        break;
                    }
                }
                // Covers a delegate that returns a waiting tile without dequeueing it; left in the
                // queue, it could be handed out a second time while shown.
                removeFromQueue(item);
                if (item->parentWidget() != canvas)
                    item->setParent(canvas);
                // A style sheet can fix the tile's height, and that takes effect on polishing,
                // before the measuring below.
                item->ensurePolished();
                shown[index] = item;
            }

            bool heightsChanged = false;
            // The tallest shown tile decides a row's height. Rows without shown tiles keep the
            // height they had.
            std::map<std::pair<qint64, size_t>, int> rowHeights;
            for (const auto& entry : shown) {
                const size_t row = size_t(entry.first.item / cols);
                int& height = rowHeights[{entry.first.section, row}];
                height = std::max(height, tileHeightOf(entry.second, tile.height()));
            }
            for (const auto& entry : rowHeights) {
                int& stored = sections[size_t(entry.first.first)].rowHeights[entry.first.second];
                if (stored != entry.second) {
                    stored = entry.second;
                    heightsChanged = true;
                }
            }
            if (heightsChanged && pass < 3)
                continue;

            for (const auto& entry : shown) {
                CollectionViewItem* item = entry.second;
                const QRect cell = cellRect(entry.first);
                item->setSelected(selection.count(entry.first) > 0);
                // Each tile keeps its own height at the top of its cell instead of being stretched
                // to the row.
                item->setGeometry(
                    QRect(cell.topLeft(), QSize(tile.width(), tileHeightOf(item, tile.height()))));
                item->show();
            }
            for (Section& section : sections) {
                if (section.header) {
                    section.header->setGeometry(margin, section.headerTop,
                                                std::max(0, contentWidth - 2 * margin), section.headerHeight);
                    section.header->show();
                }
            }
            break;
        }
        inLayout = false;
        // The flag is cleared first, as the reload runs a layout of its own.
        if (reloadPending) {
            reloadPending = false;
            q->reload();
        }
    }

    void updateTiles()
    {
        for (const auto& entry : shown)
            if (entry.second)
                entry.second->setSelected(selection.count(entry.first) > 0);
    }

    // Returns false when the view was destroyed by the delegate.
    bool setSelection(const CollectionSelection& next)
    {
        // An unchanged selection is not reported to the delegate.
        if (next == selection)
            return true;
        selection = next;
        // The tiles are updated before the delegate hears of the change, so it finds them matching
        // the new selection.
        updateTiles();
        if (!delegate)
            return true;
        const QPointer<CollectionView> guard(q);
        delegate->SelectionChanged(q);
        return !guard.isNull();
    }

    // Both ends are included, in whichever order they come. From item 3 of a section of 5 to item
    // 1 of the next gives items 3 and 4, then 0 and 1.
    CollectionSelection range(CollectionViewIndex from, CollectionViewIndex to) const
    {
        if (to < from)
            std::swap(from, to);
        CollectionSelection result;
        for (qint64 s = from.section; s <= to.section && s < qint64(sections.size()); ++s) {
            const qint64 first = s == from.section ? from.item : 0;
            const qint64 last = s == to.section ? to.item : sections[size_t(s)].count - 1;
            for (qint64 i = first; i <= last && i < sections[size_t(s)].count; ++i)
                result.insert(CollectionViewIndex{s, i});
        }
        return result;
    }

    // Records the press for move() and release(), then changes the selection according to button
    // and modifiers. The recording comes first, since setSelection() may end with the view
    // destroyed.
    void press(const QPoint& pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
    {
        pressed = button == Qt::LeftButton;
        pressPos = pos;
        dragStarted = false;
        pendingCollapse = false;
        CollectionViewIndex index{0, 0};
        pressOnItem = hitTest(pos, &index);
        pressIndex = index;
        if (selectionType == 0)
            return;

        if (button == Qt::RightButton) {
            // A context click on an unselected tile acts on that tile alone.
            if (pressOnItem && !selection.count(index)) {
                anchor = cursor = index;
                hasAnchor = true;
                setSelection(CollectionSelection{index});
            }
            return;
        }
        if (button != Qt::LeftButton)
            return;

        const bool control = modifiers & Qt::ControlModifier;
        const bool shift = modifiers & Qt::ShiftModifier;
        if (!pressOnItem) {
            if (!control && !shift)
                setSelection(CollectionSelection());
            return;
        }
        CollectionSelection next = selection;
        if (shift) {
            // Shift spans from the anchor, or covers just this tile if the anchor is missing or no
            // longer exists. With Ctrl the span is added; without, it replaces the selection.
            const CollectionSelection span = range(hasAnchor && exists(anchor) ? anchor : index, index);
            if (control)
                next.insert(span.begin(), span.end());
            else
                next = span;
            // A valid anchor stays put, so that further Shift clicks span from the same start.
            if (!hasAnchor || !exists(anchor)) {
                anchor = index;
                hasAnchor = true;
            }
        } else if (control) {
            // A toggle: nothing erased means the tile was not selected, so it is added.
            if (!next.erase(index))
                next.insert(index);
            anchor = index;
            hasAnchor = true;
        } else {
            // Pressing inside a selection keeps it, so that the whole selection can be dragged;
            // the release without a drag narrows it to this tile.
            if (selection.count(index))
                pendingCollapse = selection.size() > 1;
            else
                next = CollectionSelection{index};
            anchor = index;
            hasAnchor = true;
        }
        cursor = index;
        setSelection(next);
    }

    // Starts a drag once the left button has moved far enough from a press on a tile that is still
    // selected.
    void move(const QPoint& pos, Qt::MouseButtons buttons)
    {
        if (!pressed || !(buttons & Qt::LeftButton) || dragStarted || !dragEnabled || !pressOnItem ||
            !selection.count(pressIndex))
            return;
        // Smaller movements are taken as part of a click.
        if ((pos - pressPos).manhattanLength() < QApplication::startDragDistance())
            return;
        // Set before the drag runs, because its event loop may deliver more moves, which must not
        // start another.
        dragStarted = true;
        pendingCollapse = false;
        startDrag();
    }

    void startDrag()
    {
        if (!delegate)
            return;
        const QPointer<CollectionView> guard(q);
        QMimeData* data = delegate->DragData(q, selection);
        if (!guard) {
            // The data has no owner until it is given to a QDrag.
            delete data;
            return;
        }
        if (!data)
            return;
        auto* drag = new QDrag(q);
        drag->setMimeData(data);
        const auto it = shown.find(pressIndex);
        if (it != shown.end() && it->second) {
            drag->setPixmap(it->second->grab());
            // Keeps the picture under the pointer just where the tile was grabbed.
            drag->setHotSpot(pressPos - it->second->pos());
        }
        emit q->aboutToDrag(drag);
        // Qt deletes the drag (and its data) when the operation ends.
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        // The release may have gone to the drag rather than to the canvas, so the press is ended
        // here, provided the view still exists.
        if (guard)
            pressed = false;
    }

    // Completes a click: it narrows a kept selection and tells the delegate that items were
    // chosen.
    void release(const QPoint& pos, Qt::MouseButton button)
    {
        if (button != Qt::LeftButton || !pressed) {
            pressed = false;
            return;
        }
        pressed = false;
        if (dragStarted || !pressOnItem || selectionType == 0)
            return;
        CollectionViewIndex index{0, 0};
        // A release over another tile or a gap is not a click.
        if (!hitTest(pos, &index) || index != pressIndex)
            return;
        if (pendingCollapse) {
            pendingCollapse = false;
            // False means the view is gone, and this object with it.
            if (!setSelection(CollectionSelection{index}))
                return;
        }
        // After a Ctrl click that deselected the tile, nothing is chosen.
        if (selection.count(index) && delegate)
            delegate->ItemsChosen(q);
    }

    void doubleClick(const QPoint& pos, Qt::MouseButton button)
    {
        // The release that follows a double click chooses nothing more.
        pressed = false;
        if (button != Qt::LeftButton || selectionType == 0)
            return;
        CollectionViewIndex index{0, 0};
        if (hitTest(pos, &index) && selection.count(index) && delegate)
            delegate->ItemsActivated(q);
    }

    // Keyboard moves of the cursor; Shift extends from the anchor.
    bool moveCursor(int key, Qt::KeyboardModifiers modifiers)
    {
        // False passes the key on to the scroll area's own handling; true means it was used up,
        // even when nothing moved.
        if (selectionType == 0 || sections.empty())
            return false;
        CollectionViewIndex at = cursor;
        // After a reload, or when the old position no longer exists, the first arrow key only
        // selects a starting item, whatever its direction.
        if (!hasAnchor || !exists(at)) {
            // Start on the first item of the first section that has any.
            for (size_t s = 0; s < sections.size(); ++s) {
                if (sections[s].count > 0) {
                    at = CollectionViewIndex{qint64(s), 0};
                    anchor = at;
                    hasAnchor = true;
                    cursor = at;
                    q->scrollTo(at);
                    setSelection(CollectionSelection{at});
                    return true;
                }
            }
            return false;
        }
        const qint64 count = sections[size_t(at.section)].count;
        const int cols = columnCount();
        qint64 item = at.item;
        switch (key) {
        case Qt::Key_Left:
            item -= 1;
            break;
        case Qt::Key_Right:
            item += 1;
            break;
        case Qt::Key_Up:
            // One row up in the same column: with 5 columns, item 7 becomes item 2.
            item -= cols;
            break;
        case Qt::Key_Down:
            item += cols;
            break;
        default:
            return false;
        }
        // The cursor stays within its section. In 10 items with 5 columns, Down from item 7 would
        // give 12, so it stays at 7.
        if (item < 0 || item >= count)
            return true;
        cursor = CollectionViewIndex{at.section, item};
        // Scrolls before the selection changes, as the delegate may destroy the view in that call.
        q->scrollTo(cursor);
        if (modifiers & Qt::ShiftModifier) {
            // The anchor is kept, so going back towards it shrinks the range again.
            setSelection(range(anchor, cursor));
        } else {
            anchor = cursor;
            setSelection(CollectionSelection{cursor});
        }
        return true;
    }
};

void CollectionCanvas::mousePressEvent(QMouseEvent* event)
{
    // Taking the focus makes the arrow, Enter and Delete keys work on the tiles after a click.
    m_view->setFocus(Qt::MouseFocusReason);
    m_d->press(event->pos(), event->button(), event->modifiers());
    event->accept();
}

void CollectionCanvas::mouseMoveEvent(QMouseEvent* event)
{
    m_d->move(event->pos(), event->buttons());
    event->accept();
}

void CollectionCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    m_d->release(event->pos(), event->button());
    event->accept();
}

void CollectionCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_d->doubleClick(event->pos(), event->button());
    event->accept();
}

// Shows no tiles yet: the sections are empty until reload() is called.
CollectionView::CollectionView(ICollectionViewDelegate* delegate, const QSize& tileSize, int hSpacing,
                               int vSpacing, int margin, unsigned long columns, bool dragEnabled,
                               QWidget* parent)
    : QScrollArea(parent), d(new Private)
{
    d->q = this;
    d->delegate = delegate;
    // At least one pixel each way; with spacings that are not negative, the column step stays
    // above zero.
    d->tile = tileSize.expandedTo(QSize(1, 1));
    d->hSpacing = std::max(0, hSpacing);
    d->vSpacing = std::max(0, vSpacing);
    d->margin = std::max(0, margin);
    d->columns = columns;
    d->dragEnabled = dragEnabled;
    d->canvas = new CollectionCanvas(this, d.get());
    d->canvas->setObjectName(QStringLiteral("collectionCanvas"));
    // layout() sizes the canvas itself, so the scroll area must not.
    setWidgetResizable(false);
    setWidget(d->canvas);
    setFocusPolicy(Qt::StrongFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    verticalScrollBar()->setSingleStep(std::max(1, d->tile.height() / 4));
}

CollectionView::~CollectionView()
{
    // The canvas and its tiles go first, while the state they may still reach exists.
    d->shown.clear();
    d->queue.clear();
    delete takeWidget();
}

// Switching to 0 drops the current selection, and the delegate is told if there was one.
void CollectionView::setSelectionType(int type)
{
    d->selectionType = type;
    if (type == 0)
        d->setSelection(CollectionSelection());
}

int CollectionView::selectionType() const
{
    return d->selectionType;
}

// Rebuilds everything from the delegate. Selection, anchor and any press in progress are dropped,
// because their addresses may now mean other items.
void CollectionView::reload()
{
    if (d->inLayout) {
        d->reloadPending = true;
        return;
    }
    // Queued before the layout, so the delegate can refill the same widgets.
    for (auto& entry : d->shown)
        if (entry.second)
            d->recycle(entry.second);
    d->shown.clear();

    std::vector<QPointer<QWidget>> oldHeaders;
    for (auto& section : d->sections)
        if (section.header)
            oldHeaders.push_back(section.header);

    // The selection is cleared quietly here; the delegate hears of it at the end, when counts and
    // tiles are consistent again.
    const bool hadSelection = !d->selection.empty();
    d->selection.clear();
    d->hasAnchor = false;
    d->pressed = false;
    d->pendingCollapse = false;

    const QPointer<CollectionView> guard(this);
    d->sections.clear();
    if (d->delegate) {
        // Negative counts are taken as zero.
        const qint64 count = std::max<qint64>(0, d->delegate->SectionCount(this));
        for (qint64 s = 0; s < count && guard; ++s) {
            // Built locally and appended when complete, so a delegate call in between does not
            // meet a half-filled section.
            Private::Section section;
            section.count = std::max<qint64>(0, d->delegate->ItemCount(this, s));
            if (!guard)
                return;
            section.header = d->delegate->SectionHeader(this, s);
            if (!guard)
                return;
            if (section.header) {
                if (section.header->parentWidget() != d->canvas)
                    section.header->setParent(d->canvas);
                section.header->ensurePolished();
                section.headerHeight = section.header->sizeHint().height();
                // A fixed height overrides the size hint.
                if (section.header->minimumHeight() == section.header->maximumHeight())
                    section.headerHeight = section.header->maximumHeight();
            }
            d->sections.push_back(section);
        }
    }
    if (!guard)
        return;
    // A delegate may return the same header widget again, so only those no longer used are
    // removed. Deletion is deferred in case one of them is still handling an event.
    for (const QPointer<QWidget>& header : oldHeaders) {
        bool kept = false;
        for (const auto& section : d->sections)
            kept = kept || section.header == header;
        if (header && !kept) {
            header->hide();
            header->deleteLater();
        }
    }

    d->layout();
    if (!guard)
        return;
    if (hadSelection && d->delegate)
        d->delegate->SelectionChanged(this);
}

// Returns the tile queued last, prepared for reuse, or null when the delegate has to create one.
// Tiles deleted in the meantime are skipped.
CollectionViewItem* CollectionView::dequeueItem()
{
    while (!d->queue.empty()) {
        QPointer<CollectionViewItem> item = d->queue.back();
        d->queue.pop_back();
        if (item) {
            item->PrepareForReuse();
            return item;
        }
    }
    return nullptr;
}

CollectionSelection CollectionView::selection() const
{
    return d->selection;
}

// Addresses that do not exist are left out, and with selection type 0 nothing is selected.
void CollectionView::setSelection(const CollectionSelection& selection)
{
    CollectionSelection valid;
    if (d->selectionType != 0) {
        for (const CollectionViewIndex& index : selection)
            if (d->exists(index))
                valid.insert(index);
    }
    if (!valid.empty()) {
        // The lowest selected address becomes the starting point for the next Shift click or arrow
        // key.
        d->anchor = d->cursor = *valid.begin();
        d->hasAnchor = true;
    }
    d->setSelection(valid);
}

qint64 CollectionView::sectionCount() const
{
    return qint64(d->sections.size());
}

qint64 CollectionView::itemCount(qint64 section) const
{
    if (section < 0 || section >= qint64(d->sections.size()))
        return 0;
    return d->sections[size_t(section)].count;
}

// Null for an item without a tile at present, such as one scrolled far out of view.
CollectionViewItem* CollectionView::itemWidget(const CollectionViewIndex& index) const
{
    const auto it = d->shown.find(index);
    return it == d->shown.end() ? nullptr : it->second.data();
}

bool CollectionView::indexAt(const QPoint& viewportPos, CollectionViewIndex* index) const
{
    CollectionViewIndex found{0, 0};
    // The canvas position is the negative scroll offset: scrolled down by 300, viewport y = 20 is
    // canvas y = 320.
    if (!d->hitTest(viewportPos - d->canvas->pos(), &found))
        return false;
    if (index)
        *index = found;
    return true;
}

// May lie outside the viewport; the rectangle is empty only for an address that does not exist.
QRect CollectionView::visualRect(const CollectionViewIndex& index) const
{
    if (!d->exists(index))
        return QRect();
    return d->cellRect(index).translated(d->canvas->pos());
}

void CollectionView::scrollTo(const CollectionViewIndex& index)
{
    if (!d->exists(index))
        return;
    const QRect cell = d->cellRect(index);
    // Asks for the centre with half the cell as margin, so that the whole cell comes into view
    // with the outer margin around it.
    ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2 + d->margin,
                  cell.height() / 2 + d->margin);
}

QSize CollectionView::tileSize() const
{
    return d->tile;
}

int CollectionView::columnCount() const
{
    return d->columnCount();
}

bool CollectionView::dragEnabled() const
{
    return d->dragEnabled;
}

void CollectionView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The new size can change the number of columns and the rows in view.
    d->layout();
}

void CollectionView::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    // Runs after the base class has moved the canvas, to fill in the rows that scrolled into view.
    d->layout();
}

void CollectionView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    d->layout();
}

// Enter activates and Delete or Backspace deletes, both only with a selection, though the key is
// used up either way. Arrows go to moveCursor(), and other keys to the scroll area.
void CollectionView::keyPressEvent(QKeyEvent* event)
{
    const QPointer<CollectionView> guard(this);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!d->selection.empty() && d->delegate)
            d->delegate->ItemsActivated(this);
        event->accept();
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (!d->selection.empty() && d->delegate)
            d->delegate->ItemsDeleted(this);
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (d->moveCursor(event->key(), event->modifiers())) {
            // moveCursor() reports to the delegate, which may have destroyed the view.
            if (guard)
                event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QScrollArea::keyPressEvent(event);
}
