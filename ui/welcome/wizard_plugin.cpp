#include "wizard_plugin.h"

#include "plugin_context.h"
#include "wizard.h"

#include <vorta/IApplicationContext.h>
#include <vorta/UserInterface.h>

void WizardPlugin::Initialize(IApplicationContext* context)
{
    SetWizardPluginContext(context);
}

void WizardPlugin::InitializeDocument(IDocumentContext* document)
{
    IUserInterface* ui = document->UserInterface();
    IApplicationContext* context = WizardPluginContext();
    // A document without a window has no menu to join and is not the first window.
    if (!ui || !context)
        return;
    new Wizard(document, ui, context->Settings(), firstWindow, this);
    firstWindow = false;
}
