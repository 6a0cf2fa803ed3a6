/*
 * Limits the list's drag and drop to picture files coming from outside. A drag may enter when at
 * least one of its URLs resolves to a loadable image; later moves check only the data format, and
 * the drop leaves as a signal. The base class handlers are not called, so Qt inserts or moves no
 * row by itself.
 */
#include "batch_list_widget.h"

#include "file_reference_url.h"
#include "render_steps_context.h"

#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>

#include <QDragEnterEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>

namespace {

IImageManager* Images()
{
    IApplicationContext* context = RenderStepsContext();
    return context ? context->ImageManager() : nullptr;
}

} // namespace

ListWidget::ListWidget() : QListWidget(nullptr) {}

void ListWidget::mouseMoveEvent(QMouseEvent*)
{
    // The list's own handling would start drags and drag-select rows.
    emit startDrag();
}

void ListWidget::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls())
        return;
    bool loadable = false;
    for (const QUrl& url : data->urls()) {
        // One loadable file is enough to let a mixed drag in; the page tests each file again on
        // the drop.
        if (CanLoadImage(ResolveFileReferenceUrl(url).toLocalFile(), Images()))
            loadable = true;
    }
    if (loadable)
        event->accept();
    else
        event->ignore();
}

void ListWidget::dragMoveEvent(QDragMoveEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data && data->hasUrls() &&
        data->formats().value(0).compare(QLatin1String("text/uri-list"), Qt::CaseInsensitive) == 0)
        event->accept();
    // Near an edge the list jumps to a position, not by a step.
    const int y = event->pos().y();
    if (y + 5 >= height())
        verticalScrollBar()->setValue(10);
    else if (y - 5 <= 0)
        verticalScrollBar()->setValue(0);
}

void ListWidget::dropEvent(QDropEvent* event)
{
    emit startDrop(event);
}
