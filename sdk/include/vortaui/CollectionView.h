// A tiled collection view: tiles of one size in columns, scrolling vertically, with the tiles
// supplied by a delegate and recycled as they leave the visible area.
#pragma once

#include <vortaui/Export.h>

#include <QScrollArea>
#include <QSize>
#include <QWidget>
#include <memory>
#include <set>

class CollectionView;
class QDrag;
class QMimeData;

// An item's address; item is its position in its section.
struct VORTAUI_EXPORT CollectionViewIndex
{
    qint64 section;
    qint64 item;

    bool operator<(const CollectionViewIndex& other) const;
    bool operator==(const CollectionViewIndex& other) const;
    bool operator!=(const CollectionViewIndex& other) const { return !(*this == other); }
};

typedef std::set<CollectionViewIndex> CollectionSelection;

// Base of the tiles. The property "selected" lets style sheets tell selected tiles apart.
class VORTAUI_EXPORT CollectionViewItem : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool selected READ selected)

public:
    explicit CollectionViewItem(QWidget* parent = nullptr);
    ~CollectionViewItem() override;

    bool selected() const;
    void setSelected(bool selected);

    // Called when CollectionView::dequeueItem hands the tile out again.
    virtual void PrepareForReuse() {}

private:
    bool m_selected = false;
};

// What the view asks of its owner.
class VORTAUI_EXPORT ICollectionViewDelegate
{
public:
    virtual ~ICollectionViewDelegate();

    virtual qint64 SectionCount(CollectionView* view);
    virtual qint64 ItemCount(CollectionView* view, qint64 section) = 0;
    // The tile for that item (from dequeueItem or new); the view takes it as a child.
    virtual CollectionViewItem* ItemAt(CollectionView* view, const CollectionViewIndex& index) = 0;
    // Optional heading above a section's tiles; the view takes it as a child.
    virtual QWidget* SectionHeader(CollectionView* view, qint64 section);
    // Drag payload for the selected tiles, owned by the caller; null: no drag.
    virtual QMimeData* DragData(CollectionView* view, const CollectionSelection& items);
    // Double click or Return on selected tiles.
    virtual void ItemsActivated(CollectionView* view);
    // After every change of the selection.
    virtual void SelectionChanged(CollectionView* view);
    // A click released on a tile that the click left selected.
    virtual void ItemsChosen(CollectionView* view);
    // Delete (or Backspace) with tiles selected.
    virtual void ItemsDeleted(CollectionView* view);

    CollectionViewItem* ItemView(CollectionView* view, const CollectionViewIndex& index)
    {
        return ItemAt(view, index);
    }
};

// Tiles of tileSize in columns (0: as many as fit), hSpacing and vSpacing apart, margin around
// them. A tile with a fixed height (minimum = maximum, also from a style sheet) makes its row
// that high. Only the tiles in or near the visible area exist as shown tiles; the others wait
// in the reuse queue that dequeueItem empties. Tiles stay children of the view for its life.
//
// Selection type 1: a click selects one tile, Control-click adds or removes one, Shift-click
// selects the range from the last clicked tile; a click on empty space clears. Type 0: none.
// With dragEnabled, pressing on a selected tile and moving starts a drag of the selection with
// the delegate's DragData.
class VORTAUI_EXPORT CollectionView : public QScrollArea
{
    Q_OBJECT

public:
    CollectionView(ICollectionViewDelegate* delegate, const QSize& tileSize, int hSpacing, int vSpacing,
                   int margin, unsigned long columns, bool dragEnabled, QWidget* parent = nullptr);
    ~CollectionView() override;

    void setSelectionType(int type);
    int selectionType() const;

    // Asks the delegate again for the counts and the tiles; the selection becomes empty.
    void reload();
    // A tile no longer shown, for reuse, or null.
    CollectionViewItem* dequeueItem();

    // The selected addresses, ascending.
    CollectionSelection selection() const;
    // Selects exactly these addresses (those that exist); reports SelectionChanged on a change.
    void setSelection(const CollectionSelection& selection);

    qint64 sectionCount() const;
    qint64 itemCount(qint64 section) const;
    // The tile shown for the address, or null when it is not shown.
    CollectionViewItem* itemWidget(const CollectionViewIndex& index) const;
    // The address under a point of the view's viewport; false where there is no tile.
    bool indexAt(const QPoint& viewportPos, CollectionViewIndex* index) const;
    // The rectangle of the address in the viewport's coordinates (empty for no such item).
    QRect visualRect(const CollectionViewIndex& index) const;
    void scrollTo(const CollectionViewIndex& index);

    QSize tileSize() const;
    int columnCount() const;
    bool dragEnabled() const;

signals:
    // Just before a drag of the selection runs; the drag carries the delegate's DragData.
    void aboutToDrag(QDrag* drag);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class CollectionCanvas;
    struct Private;
    std::unique_ptr<Private> d;
};
