/*
 * Drives a CollectionView with synthetic mouse and key events and checks its layout, selection,
 * tile reuse and drags. The view pulls counts, tiles, headings and drag data from Delegate, which
 * records what it was asked for and counts the notifications it gets. The tests compare those
 * records with what the view reports about itself. Delegate settings that shape the layout must be
 * in place before the view loads, or be followed by another reload().
 */
#include <vortaui/CollectionView.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <vector>

namespace {

// Remembers the item it was last filled for, so a test can tell whether a recycled tile shows the
// right content. The reuse count is raised by the view's call, since the delegate below never
// makes it.
class Tile : public CollectionViewItem
{
public:
    qint64 item = -1;
    int reuses = 0;
    void PrepareForReuse() override { ++reuses; }
};

// Counts every call of the view and builds tiles the way the panels do: reuse first.
class Delegate : public ICollectionViewDelegate
{
public:
    // One entry per section. The braces make a single section of 12 items, not 12 sections.
    std::vector<qint64> counts{12};
    bool withHeaders = false;
    // When false, DragData() still counts the call but returns null, which must keep the view from
    // starting a drag.
    bool giveDragData = true;
    qint64 fixedItem = -1; // this item's tile gets a fixed height of 180
    // Counts only tiles made with new. It stands still when the view can serve a request from its
    // spare tiles.
    int created = 0;
    // Indexes in the order of the requests. A test clears it to look at one reload alone.
    std::vector<CollectionViewIndex> asked;
    // Tiles stay in this list while hidden, so tests can inspect leftovers too. The delegate never
    // deletes them.
    std::vector<Tile*> tiles;
    int dragDataCalls = 0;
    CollectionSelection dragged;
    int activated = 0;
    int selectionChanges = 0;
    int chosen = 0;
    int deleted = 0;

    qint64 SectionCount(CollectionView*) override { return qint64(counts.size()); }
    // at() throws for a section out of range instead of reading past the vector.
    qint64 ItemCount(CollectionView*, qint64 section) override { return counts.at(size_t(section)); }

    CollectionViewItem* ItemAt(CollectionView* view, const CollectionViewIndex& index) override
    {
        asked.push_back(index);
        // Null means the view has no spare tile. The cast holds because this delegate hands out
        // nothing but Tile objects.
        auto* tile = static_cast<Tile*>(view->dequeueItem());
        if (!tile) {
            tile = new Tile;
            tiles.push_back(tile);
            ++created;
        }
        tile->item = index.item;
        if (index.item == fixedItem) {
            tile->setFixedHeight(180);
        } else {
            // A reused tile may still carry the fixed height of its former item, and
            // setFixedHeight() sets both limits. Both are therefore opened again, or an ordinary
            // item would stay 180 high.
            tile->setMinimumHeight(0);
            tile->setMaximumHeight(QWIDGETSIZE_MAX);
        }
        return tile;
    }

    QWidget* SectionHeader(CollectionView*, qint64 section) override
    {
        if (!withHeaders)
            return nullptr;
        auto* header = new QLabel(QStringLiteral("Section %1").arg(section));
        // The section test's expected positions count on this height of 20.
        header->setFixedHeight(20);
        return header;
    }

    QMimeData* DragData(CollectionView*, const CollectionSelection& items) override
    {
        ++dragDataCalls;
        dragged = items;
        if (!giveDragData)
            return nullptr;
        // Each index is written as "section,item;", so items 1 and 2 of the first section give
        // "0,1;0,2;".
        QByteArray payload;
        for (const CollectionViewIndex& index : items)
            payload += QByteArray::number(index.section) + "," + QByteArray::number(index.item) + ";";
        auto* data = new QMimeData;
        data->setData(QStringLiteral("text/x-tiles"), payload);
        return data;
    }

    void ItemsActivated(CollectionView*) override { ++activated; }
    void SelectionChanged(CollectionView*) override { ++selectionChanges; }
    void ItemsChosen(CollectionView*) override { ++chosen; }
    void ItemsDeleted(CollectionView*) override { ++deleted; }
};

// Builds an expected selection within one section; an empty list gives the empty selection.
CollectionSelection items(std::initializer_list<qint64> list, qint64 section = 0)
{
    CollectionSelection result;
    for (qint64 item : list)
        result.insert(CollectionViewIndex{section, item});
    return result;
}

// Gives text such as "0:4 0:6 ", so a failed comparison shows the indexes themselves.
std::string describe(const CollectionSelection& selection)
{
    std::string text;
    for (const CollectionViewIndex& index : selection)
        text += std::to_string(index.section) + ":" + std::to_string(index.item) + " ";
    return text;
}

// Tiles 100 x 50, gaps 10 across and 5 down, margin 7, three columns: tile i sits at
// (7 + 110 * (i % 3), 7 + 55 * (i / 3)).
class CollectionViewTest : public ::testing::Test
{
protected:
    // Replaces any earlier view. Selection type 1 is set because type 0 lets nothing be selected,
    // and the size is fixed before reload() because it decides which tiles are near enough to be
    // built.
    void makeView(bool dragEnabled = true, int margin = 7, unsigned long columns = 3)
    {
        view =
            std::make_unique<CollectionView>(&delegate, QSize(100, 50), 10, 5, margin, columns, dragEnabled);
        view->setSelectionType(1);
        view->resize(400, 400);
        view->reload();
        view->show();
    }

    // Items far from the visible area have no widget, so scroll to them first. The expectation is
    // not fatal: the test goes on and the caller receives the null.
    QWidget* tile(qint64 item, qint64 section = 0)
    {
        QWidget* widget = view->itemWidget(CollectionViewIndex{section, item});
        EXPECT_NE(widget, nullptr) << "no tile for " << item;
        return widget;
    }

    void click(qint64 item, Qt::KeyboardModifiers modifiers = Qt::NoModifier, qint64 section = 0)
    {
        // (20, 20) is measured from the tile's own corner and lies well inside its 100 x 50
        // pixels.
        QTest::mouseClick(tile(item, section), Qt::LeftButton, modifiers, QPoint(20, 20));
    }

    // A move with the left button held, delivered where the pointer is, as a drag would be.
    static void moveHeld(QWidget* widget, const QPoint& pos)
    {
        // For a move, Qt takes NoButton as the button that changed and the held ones separately.
        QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        // sendEvent() delivers at once, so the view has handled the move when this returns.
        QApplication::sendEvent(widget, &move);
    }

    // Hidden tiles are skipped because they may still name an item from before. The lookup uses
    // section 0, so this fits only tests with one section.
    void expectTilesMatchSelection()
    {
        for (Tile* t : delegate.tiles) {
            if (!t->isVisible())
                continue;
            SCOPED_TRACE(t->item);
            EXPECT_EQ(t->selected(), view->selection().count(CollectionViewIndex{0, t->item}) > 0);
        }
    }

    // Declared before the view, so it is destroyed after it and the view's pointer to it stays
    // valid to the end.
    Delegate delegate;
    std::unique_ptr<CollectionView> view;
};

TEST_F(CollectionViewTest, TilesSitInColumnsWithTheSpacings)
{
    makeView();
    const struct
    {
        qint64 item;
        QRect rect;
    } cases[] = {
        {0, QRect(7, 7, 100, 50)},    {2, QRect(227, 7, 100, 50)},    {3, QRect(7, 62, 100, 50)},
        {4, QRect(117, 62, 100, 50)}, {11, QRect(227, 172, 100, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Item 4 is in column 1 of row 1: x = 7 + 110 = 117, y = 7 + 55 = 62. Nothing is scrolled,
        // so the widget's geometry has to agree with the computed rectangle.
        EXPECT_EQ(view->visualRect(CollectionViewIndex{0, c.item}), c.rect);
        EXPECT_EQ(tile(c.item)->geometry(), c.rect);
        EXPECT_EQ(static_cast<Tile*>(tile(c.item))->item, c.item);
    }
    // The items end at 11; the index just past them gives a null rectangle.
    EXPECT_EQ(view->visualRect(CollectionViewIndex{0, 12}), QRect());
}

TEST_F(CollectionViewTest, ClicksWithControlAndShift)
{
    makeView();
    const struct
    {
        qint64 item; // -1: empty space between the first two columns
        Qt::KeyboardModifiers modifiers;
        CollectionSelection expected;
    } steps[] = {
        {4, Qt::NoModifier, items({4})},
        {6, Qt::ControlModifier, items({4, 6})},
        {4, Qt::ControlModifier, items({6})},
        {2, Qt::ShiftModifier, items({2, 3, 4})},       // from the last clicked tile, 4
        {8, Qt::ShiftModifier, items({4, 5, 6, 7, 8})}, // the range replaces the selection
        {10, Qt::ControlModifier | Qt::ShiftModifier, items({4, 5, 6, 7, 8, 9, 10})},
        {1, Qt::NoModifier, items({1})},
        {-1, Qt::NoModifier, items({})},
    };
    int changes = 0;
    // The steps share one view, so each builds on the selection and anchor left by those before
    // it. A Control-click moves the anchor even when it deselects, but a Shift-click leaves it:
    // after 4 is toggled off, Shift on 2 gives 2 to 4, Shift on 8 gives 4 to 8, and with Control
    // the range to 10 is added.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.item);
        const CollectionSelection before = view->selection();
        // The first column ends at x = 107 and the second starts at 117, so a click at 112 meets
        // no tile.
        if (step.item >= 0)
            click(step.item, step.modifiers);
        else
            QTest::mouseClick(view->widget(), Qt::LeftButton, step.modifiers, QPoint(112, 20));
        EXPECT_EQ(describe(view->selection()), describe(step.expected));
        // The count runs on over all steps, so a missing or doubled notification shows at the step
        // that caused it.
        if (before != step.expected)
            ++changes;
        EXPECT_EQ(delegate.selectionChanges, changes);
        expectTilesMatchSelection();
    }
}

TEST_F(CollectionViewTest, ShiftRangeCrossesSections)
{
    delegate.counts = {12, 4};
    delegate.withHeaders = true;
    makeView();
    // Margin 7, heading 20, gap 5, then the first section's rows from 32 to 247 (four of 50 with
    // gaps of 5); gap, the second heading from 252 to 272, gap, its first row at 277.
    EXPECT_EQ(view->visualRect(CollectionViewIndex{0, 0}).top(), 32);
    // bottom() is inclusive: 32 + 3 * 55 + 50 - 1 = 246.
    EXPECT_EQ(view->visualRect(CollectionViewIndex{0, 11}).bottom(), 246);
    EXPECT_EQ(view->visualRect(CollectionViewIndex{1, 0}).top(), 277);
    // Sets the anchor in the first section; the later Shift-click must keep it across the section
    // border.
    click(10);
    view->scrollTo(CollectionViewIndex{1, 1});
    click(1, Qt::ShiftModifier, 1);
    // The range takes the rest of the first section, 10 and 11, and then the second from its start
    // up to the clicked item 1.
    CollectionSelection expected = items({10, 11});
    expected.insert(CollectionViewIndex{1, 0});
    expected.insert(CollectionViewIndex{1, 1});
    EXPECT_EQ(describe(view->selection()), describe(expected));
}

TEST_F(CollectionViewTest, ChoosingActivatingAndDeleting)
{
    makeView();
    click(5);
    EXPECT_EQ(delegate.chosen, 1);
    // A Control-click that deselects chooses nothing.
    click(5, Qt::ControlModifier);
    EXPECT_EQ(delegate.chosen, 1);
    EXPECT_TRUE(view->selection().empty());

    // With nothing selected, Return and Delete must not reach the delegate.
    QTest::keyClick(view.get(), Qt::Key_Return);
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(delegate.activated, 0);
    EXPECT_EQ(delegate.deleted, 0);

    click(7);
    // A double click activates the tile once, however many presses it is made of.
    QTest::mouseDClick(tile(7), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(delegate.activated, 1);
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(delegate.activated, 2);
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(delegate.deleted, 1);
}

TEST_F(CollectionViewTest, ClickInsideASelectionNarrowsItOnRelease)
{
    makeView();
    click(1);
    click(2, Qt::ControlModifier);
    // A plain press on a tile that is already selected cannot narrow the selection yet, or
    // dragging several tiles would be impossible. The release without a move does it.
    QTest::mousePress(tile(2), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // Still both while the button is down: the press may become a drag of both.
    EXPECT_EQ(describe(view->selection()), describe(items({1, 2})));
    QTest::mouseRelease(tile(2), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(describe(view->selection()), describe(items({2})));
}

TEST_F(CollectionViewTest, ArrowKeysMoveAndShiftExtends)
{
    makeView();
    click(4);
    // With three columns, Right adds 1 and Down adds 3, so 4 becomes 5 and then 8. Plain arrows
    // move the anchor along, so Shift and Left from 8 select 7 and 8.
    QTest::keyClick(view.get(), Qt::Key_Right);
    EXPECT_EQ(describe(view->selection()), describe(items({5})));
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(describe(view->selection()), describe(items({8})));
    QTest::keyClick(view.get(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(describe(view->selection()), describe(items({7, 8})));
}

TEST_F(CollectionViewTest, SelectionTypeZeroSelectsNothing)
{
    makeView();
    // Has to come after makeView(), which sets type 1.
    view->setSelectionType(0);
    click(3);
    QTest::mouseDClick(tile(3), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_TRUE(view->selection().empty());
    EXPECT_EQ(delegate.chosen, 0);
    EXPECT_EQ(delegate.activated, 0);
}

TEST_F(CollectionViewTest, ReloadClearsTheSelectionAndReusesTiles)
{
    makeView();
    // Four rows end at 7 + 3 * 55 + 50 = 222, within the height of 400, so all 12 tiles exist.
    ASSERT_EQ(delegate.created, 12);
    click(3);
    click(5, Qt::ControlModifier);
    const int changes = delegate.selectionChanges;
    // Leaves only the requests of the coming reload in the list.
    delegate.asked.clear();

    delegate.counts = {9};
    view->reload();
    EXPECT_TRUE(view->selection().empty());
    // Two tiles lose their selection, yet the delegate is told once.
    EXPECT_EQ(delegate.selectionChanges, changes + 1);
    EXPECT_EQ(delegate.asked.size(), 9u);
    EXPECT_EQ(delegate.created, 12);
    int reuses = 0;
    for (Tile* t : delegate.tiles)
        reuses += t->reuses;
    // Nine requests are met from the 12 tiles at hand, each prepared once; the three left over are
    // not prepared.
    EXPECT_EQ(reuses, 9);
    for (Tile* t : delegate.tiles)
        EXPECT_FALSE(t->selected());
    // Three tiles are left over and hidden.
    int shown = 0;
    for (Tile* t : delegate.tiles)
        shown += t->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 9);

    // A reload with nothing selected reports no change.
    view->reload();
    EXPECT_EQ(delegate.selectionChanges, changes + 1);
}

TEST_F(CollectionViewTest, OnlyTilesNearTheVisibleAreaAreAskedFor)
{
    // 300 items make 100 rows, far more than fit.
    delegate.counts = {300};
    makeView();
    // 400 pixels show at most eight rows of 55; with a tile of margin above and below, ten.
    EXPECT_LE(delegate.created, 30);
    // Ten rows of three hold items 0 to 29.
    for (const CollectionViewIndex& index : delegate.asked)
        EXPECT_LT(index.item, 30);
    view->scrollTo(CollectionViewIndex{0, 299});
    ASSERT_NE(view->itemWidget(CollectionViewIndex{0, 299}), nullptr);
    EXPECT_EQ(static_cast<Tile*>(view->itemWidget(CollectionViewIndex{0, 299}))->item, 299);
    // After the jump, at most one more row of three may have been created; the other tiles must be
    // ones that scrolled out of reach.
    EXPECT_LE(delegate.created, 33);
    // An item that is far away again loses its tile, so a caller must not keep the pointer across
    // scrolling.
    EXPECT_EQ(view->itemWidget(CollectionViewIndex{0, 0}), nullptr);
}

TEST_F(CollectionViewTest, FixedHeightTileMakesItsRowThatHigh)
{
    delegate.counts = {2};
    delegate.fixedItem = 0;
    view = std::make_unique<CollectionView>(&delegate, QSize(300, 46), 0, 10, 0, 1, false);
    view->resize(320, 400);
    view->reload();
    view->show();
    EXPECT_EQ(view->itemWidget(CollectionViewIndex{0, 0})->height(), 180);
    EXPECT_EQ(view->itemWidget(CollectionViewIndex{0, 1})->height(), 46);
    // With no margin, the second row starts after the fixed height and the gap: 180 + 10 = 190.
    // The first tile's height overrides the general 46 for its own row only.
    EXPECT_EQ(view->visualRect(CollectionViewIndex{0, 1}).top(), 190);
}

TEST_F(CollectionViewTest, DragCarriesTheDelegatesData)
{
    makeView();
    QByteArray payload;
    QObject* source = nullptr;
    // The payload is copied out inside the handler, while the drag and its data exist.
    QObject::connect(view.get(), &CollectionView::aboutToDrag, [&](QDrag* drag) {
        payload = drag->mimeData()->data(QStringLiteral("text/x-tiles"));
        source = drag->source();
    });
    click(1);
    click(2, Qt::ControlModifier);
    QWidget* pressed = tile(2);
    QTest::mousePress(pressed, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // The press alone starts nothing; the pointer has to travel past Qt's start distance. The
    // extra 5 pixels put it clearly beyond.
    moveHeld(pressed, QPoint(20 + QApplication::startDragDistance() + 5, 20));
    QTest::mouseRelease(pressed, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));

    EXPECT_EQ(delegate.dragDataCalls, 1);
    EXPECT_EQ(describe(delegate.dragged), describe(items({1, 2})));
    EXPECT_EQ(payload, QByteArray("0,1;0,2;"));
    EXPECT_EQ(source, view.get());
    // The drag leaves the selection as it was.
    EXPECT_EQ(describe(view->selection()), describe(items({1, 2})));
}

TEST_F(CollectionViewTest, PressOnAnUnselectedTileDragsThatTile)
{
    makeView();
    QByteArray payload;
    QObject::connect(view.get(), &CollectionView::aboutToDrag,
                     [&](QDrag* drag) { payload = drag->mimeData()->data(QStringLiteral("text/x-tiles")); });
    click(1);
    QWidget* pressed = tile(5);
    // Pressing a tile outside the selection selects it alone at once, so tile 1 is not carried
    // along. This move is vertical, where the drag test before it moves sideways.
    QTest::mousePress(pressed, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    moveHeld(pressed, QPoint(20, 20 + QApplication::startDragDistance() + 5));
    QTest::mouseRelease(pressed, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(payload, QByteArray("0,5;"));
}

TEST_F(CollectionViewTest, NoDragWithoutPermissionDataOrDistance)
{
    const struct
    {
        const char* name;
        bool dragEnabled;
        bool giveData;
        int distance;
        int expectedDataCalls;
    } cases[] = {
        {"drag disabled", false, true, 30, 0},
        {"no data", true, false, 30, 1},
        {"short move", true, true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Assignment resets the counters but keeps the delegate's address, which the previous
        // case's view still holds until makeView() replaces it.
        delegate = Delegate();
        delegate.giveDragData = c.giveData;
        makeView(c.dragEnabled);
        int drags = 0;
        // Connected anew in each case, since makeView() has just built another view.
        QObject::connect(view.get(), &CollectionView::aboutToDrag, [&](QDrag*) { ++drags; });
        QWidget* pressed = tile(3);
        QTest::mousePress(pressed, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        moveHeld(pressed, QPoint(20 + c.distance, 20));
        QTest::mouseRelease(pressed, Qt::LeftButton, Qt::NoModifier, QPoint(20 + c.distance, 20));
        // Data is requested only once dragging is allowed and the distance reached. In the second
        // case the view asks, gets null and gives up before announcing a drag.
        EXPECT_EQ(delegate.dragDataCalls, c.expectedDataCalls);
        EXPECT_EQ(drags, 0);
    }
}

} // namespace
