// The picture list of the batch wizard: it takes picture files dragged onto it and hands the
// drop to its page; it never starts a drag of its own and never moves its rows.
#pragma once

#include <QListWidget>

class QDropEvent;

class ListWidget : public QListWidget
{
    Q_OBJECT
public:
    ListWidget();

signals:
    void startDrag();
    // The receiver decides whether the drop is accepted.
    void startDrop(QDropEvent* event);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
