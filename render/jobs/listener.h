// The "Queued Renderings..." command of one document window.
#pragma once

#include <QObject>

class IDocumentContext;

namespace jobfolio {

class Listener : public QObject
{
    Q_OBJECT
public:
    Listener(IDocumentContext* document, QObject* parent);

private slots:
    void onQueuedRendering();

private:
    IDocumentContext* document;
};

} // namespace jobfolio
