// Takes the shapes dragged from the shapes panel onto the 3D view and adds them to the scene.
// Asked first of the view's listeners.
#pragma once

#include <vorta/Display.h>

#include <QObject>
#include <QString>

class IDocumentContext;

class ObjectDropper : public QObject, public IDisplayEventsListener
{
    Q_OBJECT
public:
    static const int kPriority = 10;

    ObjectDropper(IDocumentContext* document, const char* mimeType);
    ~ObjectDropper() override;

    int GetPriority() const override { return kPriority; }
    bool OnDragMove(const QMimeData* data) override;
    // The payload is "id,name;" for every dragged shape.
    bool OnDrop(const QPoint& pos, const QMimeData* data) override;

private:
    IDocumentContext* document_;
    QString mimeType_;
};
