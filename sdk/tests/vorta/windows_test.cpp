// Top-level window helpers on the offscreen screen.
#include <vorta/Functions.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

TEST(AdjustWindowRectToScreens, MovesAndShrinksIntoTheScreen)
{
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    // The rectangles are built from the available area, so the table holds for whatever size and
    // origin the screen has.
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    struct
    {
        const char* name;
        // QRect::right() is left + width - 1, so a window 200 wide that touches the right edge
        // starts at right() - 199. The size is kept unless it exceeds the screen, as in the fourth
        // row.
        QRect rect, expected;
    } cases[] = {
        {"inside stays", QRect(a.left() + 10, a.top() + 10, 100, 80),
         QRect(a.left() + 10, a.top() + 10, 100, 80)},
        {"past the bottom right", QRect(a.right() - 50, a.bottom() - 20, 200, 100),
         QRect(a.right() - 199, a.bottom() - 99, 200, 100)},
        {"past the top left", QRect(a.left() - 30, a.top() - 40, 100, 100),
         QRect(a.left(), a.top(), 100, 100)},
        {"wider than the screen", QRect(a.left() - 100, a.top(), a.width() + 500, 100),
         QRect(a.left(), a.top(), a.width(), 100)},
        {"off every screen", QRect(a.right() + 5000, a.bottom() + 5000, 100, 100),
         QRect(a.right() - 99, a.bottom() - 99, 100, 100)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(AdjustWindowRectToScreens(k.rect), k.expected);
    }
}

TEST(ActivateWindow, ShowsAndUnminimises)
{
    QWidget window;
    // The window starts both hidden and minimised, so the call has two states to change.
    window.setWindowState(Qt::WindowMinimized);
    ActivateWindow(&window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
    // There is nothing to compare here: the null call passes by returning normally.
    ActivateWindow(nullptr);
}
