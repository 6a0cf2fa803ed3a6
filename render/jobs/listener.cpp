/*
 * Adds one command under "/Render" and on the toolbar of a document window, and opens the job
 * manager's window when it is triggered. The constructor does the wiring once, while the slot
 * looks up the context and the manager anew on each trigger.
 */
#include "listener.h"

#include "jobs_context.h"

#include <vorta/IApplicationContext.h>
#include <vorta/Jobs.h>
#include <vorta/UserInterface.h>

#include <QAction>

namespace jobfolio {

Listener::Listener(IDocumentContext* documentContext, QObject* parent)
    : QObject(parent), document(documentContext)
{
    IUserInterface* ui = document ? document->UserInterface() : nullptr;
    // Without a document or its user interface nothing is added and the object stays idle.
    if (!ui)
        return;
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    ui->AddAction(QStringLiteral("/Render"), separator, 25);
    // The window keeps the action; it has no parent here.
    auto* action = new QAction(QStringLiteral("Queued Renderings..."), nullptr);
    action->setProperty("buttonId", QStringLiteral("QueuedRenderings"));
    // Qt drops this connection when the listener is destroyed, so an action that outlives it calls
    // nothing.
    connect(action, &QAction::triggered, this, &Listener::onQueuedRendering);
    ui->AddAction(QStringLiteral("/Render"), action, 25);
    ui->AddToolbarButton(action, 210);
}

void Listener::onQueuedRendering()
{
    IApplicationContext* context = JobsContext();
    IJobManager* manager = context ? context->JobManager() : nullptr;
    if (manager)
        manager->ShowManagerWindow(nullptr, QString());
}

} // namespace jobfolio
