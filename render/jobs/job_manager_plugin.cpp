/*
 * Hooks job rendering into the application: Initialize stores the context and registers the types,
 * and InitializeDocument relies on that stored context when it attaches a Listener to a document
 * that has a user interface.
 */
#include "job_manager_plugin.h"

#include "job_manager.h"
#include "jobs_context.h"
#include "listener.h"
#include "props_page.h"

#include <foundation/CreatableType.h>
#include <vorta/IApplicationContext.h>
#include <vorta/UserInterface.h>

void JobManagerPlugin::Initialize(IApplicationContext* context)
{
    SetJobsContext(context);
    RegisterCreatableType<JobManager>();
    context->SetJobManagerType(QString::fromLatin1(JobManager::staticClassName()));
    RegisterCreatableType<jobfolio::PropsPage>();
    // The page type is registered even when the application has no properties pages.
    if (context->PropertiesPages())
        context->PropertiesPages()->RegisterPage(QString::fromLatin1(jobfolio::PropsPage::staticClassName()));
}

void JobManagerPlugin::InitializeDocument(IDocumentContext* document)
{
    // Windowless documents (the runner's own among them) get no command.
    if (!JobsContext() || !document || !document->UserInterface())
        return;
    new jobfolio::Listener(document, this);
}
