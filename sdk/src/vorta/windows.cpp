/*
 * Brings a window to the front, and fits a window rectangle into the usable area of the screen it
 * overlaps most. Without an overlap the primary screen is used, and without any screen the
 * rectangle comes back unchanged.
 */
#include <vorta/Functions.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void ActivateWindow(QWidget* window)
{
    if (!window)
        return;
    // Clears just the minimized bit, so a maximized window stays maximized.
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

QRect AdjustWindowRectToScreens(const QRect& rect)
{
    QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(rect);
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    if (!best)
        best = QGuiApplication::primaryScreen();
    if (!best)
        return rect;

    const QRect available = best->availableGeometry();
    QRect result = rect;
    // Shrinking comes first so that the moves can succeed. Left and top are corrected last and
    // take precedence. With 1920 available from 0, a window 400 wide at x = 1800 has its right
    // edge moved to 1919 and its left to 1520.
    result.setWidth(std::min(rect.width(), available.width()));
    result.setHeight(std::min(rect.height(), available.height()));
    if (result.right() > available.right())
        result.moveRight(available.right());
    if (result.bottom() > available.bottom())
        result.moveBottom(available.bottom());
    if (result.left() < available.left())
        result.moveLeft(available.left());
    if (result.top() < available.top())
        result.moveTop(available.top());
    return result;
}
