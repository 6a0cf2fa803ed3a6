/*
 * Checks how ThumbnailsList keeps track of its current item while items are inserted, removed,
 * clicked and renamed. The tests call the list or send it key and mouse events, then read back the
 * index and captions and count signals with spies. Requests to activate, delete or rename go out
 * as signals, and the list leaves deleting and renaming to its owner, so several checks confirm
 * that nothing changed after the signal alone. Having no current item means index -1 together with
 * a null current().
 */
#include <vortaui/Widgets.h>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

class ThumbnailsListTest : public ::testing::Test
{
protected:
    // Inserting at count() appends, so the items stand in the order of the names. None is made
    // current, so a filled list still has index -1.
    void fill(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            QPixmap picture(64, 48);
            picture.fill(Qt::gray);
            list.insertItem(list.count(), picture, QString::fromLatin1(name), false);
        }
    }

    QStringList texts() const
    {
        QStringList result;
        for (int i = 0; i < list.count(); ++i)
            result << list.itemText(i);
        return result;
    }

    ThumbnailsList list;
};

TEST_F(ThumbnailsListTest, InsertingKeepsOrderAndCurrent)
{
    fill({"a", "b"});
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_EQ(list.current(), nullptr);
    // Index 1 puts the item between "a" and "b", and the last argument makes it current.
    list.insertItem(1, QPixmap(), QStringLiteral("new"), true);
    EXPECT_EQ(texts(), QStringList({"a", "new", "b"}));
    EXPECT_EQ(list.currentIndex(), 1);
    EXPECT_NE(list.current(), nullptr);
    // An item inserted before the current one moves it along.
    list.insertItem(0, QPixmap(), QStringLiteral("first"), false);
    // The index rises from 1 to 2 although the current item is the same one; an index kept by a
    // caller has to be read again after an insert.
    EXPECT_EQ(list.currentIndex(), 2);
    EXPECT_EQ(list.itemText(list.currentIndex()), QStringLiteral("new"));
    // Out-of-range indices append.
    list.insertItem(99, QPixmap(), QStringLiteral("last"), false);
    EXPECT_EQ(texts().last(), QStringLiteral("last"));
}

TEST_F(ThumbnailsListTest, RemovingMovesTheCurrentItem)
{
    const struct
    {
        int current;
        int removed;
        int expectedCurrent;
    } cases[] = {
        {1, 1, 1},              // the next item takes its place
        {2, 2, 1},              // the last one: the one before it
        {2, 0, 1},              // an earlier item: same item, smaller index
        {0, 2, 0},              // a later item: unchanged
        {-1, 0, -1}, {1, 7, 1}, // no such item
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        // Each case needs its own three items, because a removal changes what the indices mean.
        ThumbnailsList strip;
        for (const char* name : {"a", "b", "c"})
            strip.insertItem(strip.count(), QPixmap(), QString::fromLatin1(name), false);
        strip.setCurrentIndex(c.current);
        strip.removeItem(c.removed);
        EXPECT_EQ(strip.currentIndex(), c.expectedCurrent);
    }
    // With the only item gone there is neither a next nor a previous one to take over, so the list
    // falls back to no current item.
    ThumbnailsList single;
    single.insertItem(0, QPixmap(), QStringLiteral("only"), true);
    single.removeItem(0);
    EXPECT_EQ(single.count(), 0);
    EXPECT_EQ(single.currentIndex(), -1);
    EXPECT_EQ(single.current(), nullptr);
}

TEST_F(ThumbnailsListTest, ActivationAndDeleteKey)
{
    fill({"a", "b", "c"});
    QSignalSpy activated(&list, &ThumbnailsList::activateItem);
    QSignalSpy deleted(&list, &ThumbnailsList::deleted);
    // Nothing is current yet, so the key has no item to report and must stay silent.
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(deleted.count(), 0);

    list.setCurrentIndex(2);
    list.currentActivate();
    ASSERT_EQ(activated.count(), 1);
    // The signal carries the index of the item, not just the fact that something was activated.
    EXPECT_EQ(activated.at(0).at(0).toInt(), 2);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(activated.count(), 2);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(deleted.count(), 1);
    // Deleting is the owner's business: the item stays until removeItem.
    EXPECT_EQ(list.count(), 3);

    // The mouse event needs an item with a real position and size, so the list is laid out and
    // shown first.
    list.resize(200, 400);
    list.show();
    QTest::mouseDClick(list.current(), Qt::LeftButton);
    EXPECT_EQ(activated.count(), 3);
}

TEST_F(ThumbnailsListTest, ClickAndPointMakeCurrent)
{
    fill({"a", "b", "c"});
    list.resize(200, 600);
    list.show();
    list.setCurrentIndex(2);
    // Keeps the widget of the third item, since current() will return another one after the next
    // line.
    QWidget* third = list.current();
    list.setCurrentIndex(0);
    // setSelected takes a point in screen coordinates, so the item's centre is mapped to them
    // first.
    list.setSelected(third->mapToGlobal(third->rect().center()));
    EXPECT_EQ(list.currentIndex(), 2);
    // A point outside every item changes nothing.
    list.setSelected(list.mapToGlobal(QPoint(-50, -50)));
    EXPECT_EQ(list.currentIndex(), 2);

    list.setCurrentIndex(0);
    QTest::mouseClick(third, Qt::LeftButton);
    EXPECT_EQ(list.currentIndex(), 2);
    // A right click leaves the choice to the owner's context menu.
    list.setCurrentIndex(0);
    QTest::mouseClick(third, Qt::RightButton);
    EXPECT_EQ(list.currentIndex(), 0);
}

TEST_F(ThumbnailsListTest, RenameEditorReportsTheTextOnReturnOnly)
{
    fill({"Untitled", "Other"});
    list.resize(200, 400);
    list.show();
    // renameItem is also a method with two arguments, and the written signature picks the signal
    // with one.
    QSignalSpy renamed(&list, SIGNAL(renameItem(const QString&)));

    list.initRename(0);
    auto* editor = list.findChild<QLineEdit*>(QStringLiteral("rename"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Untitled"));
    // Nothing is selected here by the test, so the result "Front view" also shows that the editor
    // opens with its old text selected.
    QTest::keyClicks(editor, QStringLiteral("Front view"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed.at(0).at(0).toString(), QStringLiteral("Front view"));
    // The caption changes only when the owner renames the item.
    EXPECT_EQ(list.itemText(0), QStringLiteral("Untitled"));
    list.renameItem(0, QStringLiteral("Front view"));
    EXPECT_EQ(list.itemText(0), QStringLiteral("Front view"));

    // Clears away an editor still awaiting deletion, so that the search by name below finds the
    // new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    list.initRename(1);
    editor = list.findChild<QLineEdit*>(QStringLiteral("rename"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("x"));
    QTest::keyClick(editor, Qt::Key_Escape);
    // Still the one signal from the first rename: Escape throws the typed text away.
    EXPECT_EQ(renamed.count(), 1);
}

} // namespace
