// The materials list: takes a single dropped material or material file and hands drops and
// drag starts to its pane.
#pragma once

#include <QListWidget>

class QDropEvent;

class ListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit ListWidget(QWidget* parent = nullptr);

    // How far a drag near the top or bottom edge scrolls the list.
    static const int kScrollStep = 10;
    // Band at the top and bottom edge that scrolls during a drag, in pixels.
    static const int kScrollBand = 5;

signals:
    void startDrag();
    void startDrop(QDropEvent* event);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    const QString materialMimeType;
    const QString uriListMimeType;
};
