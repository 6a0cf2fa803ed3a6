/*
 * Listens to the display's drag events and turns a dropped list of shapes into scene nodes. A drag
 * is accepted by its MIME type alone; the content is not read until the drop, when each entry goes
 * to addMeshToRoot.
 */
#include "object_dropper.h"

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/UserInterface.h>

#include <QMimeData>
#include <QStringList>

// Registers itself with the display only if the document has a user interface; the destructor
// makes the same check before it unregisters.
ObjectDropper::ObjectDropper(IDocumentContext* document, const char* mimeType)
    : QObject(nullptr), document_(document), mimeType_(QString::fromLatin1(mimeType))
{
    if (IUserInterface* ui = document_->UserInterface())
        ui->GetDisplayEvents()->AddEventsListener(this);
}

ObjectDropper::~ObjectDropper()
{
    if (IUserInterface* ui = document_->UserInterface())
        ui->GetDisplayEvents()->RemoveEventsListener(this);
}

bool ObjectDropper::OnDragMove(const QMimeData* data)
{
    return data && data->hasFormat(mimeType_);
}

bool ObjectDropper::OnDrop(const QPoint& pos, const QMimeData* data)
{
    // The drop position plays no part in where a shape is placed by this code.
    Q_UNUSED(pos);
    if (!data || !data->hasFormat(mimeType_))
        return false;
    const QString text = QString::fromUtf8(data->data(mimeType_));
    const QStringList entries = text.split(QStringLiteral(";"), Qt::KeepEmptyParts, Qt::CaseSensitive);
    try {
        for (const QString& entry : entries) {
            // The payload ends with a semicolon: its last entry is empty and names nothing.
            if (entry.trimmed().isEmpty())
                continue;
            // The entry is passed on whole, as "id,name"; trimming serves only the test for
            // emptiness.
            addMeshToRoot(document_->Scene(), entry);
        }
    } catch (const Exception& e) {
        // What was added before the failure stays.
        if (IUserInterface* ui = document_->UserInterface())
            ui->ShowMessage(e.GetMessage(), nullptr);
        // False does not mean that nothing changed: if the second of three entries fails, the
        // first is in the scene and the third is not tried.
        return false;
    }
    return true;
}
