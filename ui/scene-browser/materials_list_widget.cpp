#include "materials_list_widget.h"

#include "file_reference_url.h"
#include "plugin_context.h"

#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>

#include <QDragEnterEvent>
#include <QMimeData>
#include <QScrollBar>

ListWidget::ListWidget(QWidget* parent)
    : QListWidget(parent), materialMimeType("text/cartana-material"), uriListMimeType("text/uri-list")
{
}

void ListWidget::dragEnterEvent(QDragEnterEvent* event)
{
    event->ignore();
    const QMimeData* data = event->mimeData();
    if (!data || data->urls().size() != 1)
        return;
    const QString path = ResolveFileReferenceUrl(data->urls().front()).toLocalFile();
    const QString first = data->formats().value(0);
    if (first == materialMimeType || first == uriListMimeType) {
        // Pictures belong to the materials' own picture fields, not to the list.
        if (path.startsWith(":/textures"))
            return;
        IApplicationContext* context = SceneBrowserContext();
        if (CanLoadImage(path, context ? context->ImageManager() : nullptr))
            return;
        event->acceptProposedAction();
    } else if (path.endsWith(".mtl")) {
        event->acceptProposedAction();
    }
}

void ListWidget::dragMoveEvent(QDragMoveEvent* event)
{
    const QMimeData* data = event->mimeData();
    const QString first = data ? data->formats().value(0) : QString();
    if (data && data->urls().size() == 1 && (first == materialMimeType || first == uriListMimeType))
        event->acceptProposedAction();

    // Scroll by a step near either edge, so that a long list can be walked through.
    const int y = event->pos().y();
    QScrollBar* bar = verticalScrollBar();
    if (y + kScrollBand >= height())
        bar->setValue(bar->value() + kScrollStep);
    else if (y - kScrollBand <= 0)
        bar->setValue(bar->value() - kScrollStep);
}

void ListWidget::dropEvent(QDropEvent* event)
{
    event->ignore();
    emit startDrop(event);
}

void ListWidget::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
}

void ListWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Moves arrive only while a button is held: each one may start dragging the material.
    if (event->buttons() != Qt::NoButton)
        emit startDrag();
}
