/*
 * Registers the runner and the loader for "cartanajs" documents with the application, then gives
 * each document that has a window its editor command. Initialize has to run before
 * InitializeDocument, which does nothing while no scripting context is set.
 */
#include "script_runner_plugin.h"

#include "js_loading_format.h"
#include "script_runner.h"
#include "script_studio.h"
#include "scripting_context.h"

#include <foundation/CreatableType.h>

#include <vorta/IApplicationContext.h>
#include <vorta/Serialization.h>
#include <vorta/UserInterface.h>

void ScriptRunnerPlugin::Initialize(IApplicationContext* context)
{
    RegisterCreatableType<ScriptRunner>();
    SetScriptingContext(context);
    context->SetScriptRunnerType(QString::fromLatin1(ScriptRunner::staticClassName()));
    RegisterCreatableType<JSLoadingFormat>();
    context->Serializers()->RegisterLoader(QString::fromLatin1(JSLoadingFormat::staticClassName()),
                                           SerializerFormat{QStringLiteral("Cartana Script"),
                                                            QStringLiteral("application/javascript"),
                                                            QStringLiteral("cartanajs")});
}

void ScriptRunnerPlugin::InitializeDocument(IDocumentContext* document)
{
    // A windowless document has no menu to hold the editor command.
    if (!ScriptingContext() || !document || !document->UserInterface())
        return;
    // No pointer is kept: the user interface is the helper's parent and deletes it along with
    // itself.
    new ScriptStudioHelper(document, document->UserInterface());
}
