/*
 * Sets up the shapes panel and the drop handler for each document that has a user interface. Both
 * get the same MIME type, so what the panel drags is what the dropper accepts. Initialize has to
 * come first, because the panel reads the stored context while it is being built.
 */
#include "object_creator_plugin.h"

#include "new_object_creator.h"
#include "object_dropper.h"
#include "plugin_context.h"

#include <vorta/UserInterface.h>

const char* const ObjectCreatorPlugin::kMimeType = "text/cartana-shape";

void ObjectCreatorPlugin::Initialize(IApplicationContext* context)
{
    SetShapesPluginContext(context);
}

void ObjectCreatorPlugin::InitializeDocument(IDocumentContext* document)
{
    IUserInterface* ui = document->UserInterface();
    // A document without a window has no panels and no view.
    if (!ui)
        return;
    auto* panel = new NewObjectCreator(document, kMimeType);
    ui->AddPanel(panel, 1, 10, false);
    auto* dropper = new ObjectDropper(document, kMimeType);
    // Ties the dropper's life to the panel: it is deleted along with it, and its destructor takes
    // it off the display's listeners.
    dropper->setParent(panel);
    ui->ActivatePanel(panel);
}
