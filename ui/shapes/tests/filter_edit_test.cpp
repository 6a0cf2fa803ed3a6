// The search field: its two buttons trade places as text comes and goes.
#include "filter_edit.h"

#include <QApplication>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Drives a FilterEdit with simulated keys and clicks and reads the outcome from its two tool
// buttons. Typing and clearing decide which button is visible, while both are placed at the same
// spot, so one stands in for the other. The second test computes that spot from the style's frame
// width and the button's size hint, so it holds for any style.
TEST(FilterEditTest, TheClearButtonShowsWhileThereIsText)
{
    FilterEdit edit;
    // A child of a hidden window reports isVisible() as false, so the edit must be shown before
    // the visibility checks mean anything.
    edit.show();
    ASSERT_TRUE(edit.ClearButton() && edit.SearchButton());
    EXPECT_EQ(edit.ClearButton()->objectName(), "clear");
    EXPECT_EQ(edit.SearchButton()->objectName(), "search");
    EXPECT_EQ(edit.findChildren<QToolButton*>().size(), 2);
    EXPECT_EQ(edit.ClearButton()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(edit.ClearButton()->isVisible());
    EXPECT_TRUE(edit.SearchButton()->isVisible());

    QTest::keyClicks(&edit, "box");
    EXPECT_TRUE(edit.ClearButton()->isVisible());
    EXPECT_FALSE(edit.SearchButton()->isVisible());

    QTest::mouseClick(edit.ClearButton(), Qt::LeftButton);
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_FALSE(edit.ClearButton()->isVisible());
    EXPECT_TRUE(edit.SearchButton()->isVisible());
}

TEST(FilterEditTest, TheButtonsSitAtTheRightEndCentredInHeight)
{
    FilterEdit edit;
    const int frame = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QSize hint = edit.ClearButton()->sizeHint();
    EXPECT_GE(edit.minimumWidth(), hint.height() + 2 * frame + 2);
    EXPECT_GE(edit.minimumHeight(), hint.height() + 2 * frame + 2);
    for (const QSize size : {QSize(200, 30), QSize(321, 41)}) {
        edit.resize(size);
        edit.show();
        QApplication::processEvents();
        // With a frame of 2 and a 16x16 hint, the 200x30 edit puts both buttons at x = 200 - 1 - 2
        // - 16 = 181 and y = (30 + 1 - 16) / 2 = 7, the half dropped.
        const QPoint expected(size.width() - 1 - frame - hint.width(),
                              (size.height() + 1 - hint.height()) / 2);
        EXPECT_EQ(edit.ClearButton()->pos(), expected);
        EXPECT_EQ(edit.SearchButton()->pos(), expected);
    }
}

} // namespace
