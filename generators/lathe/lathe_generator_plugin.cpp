/*
 * Connects the lathe generator to the host: it keeps the application context, makes the generator
 * creatable and lists it with a label and an icon. Opening a document needs no further work here.
 */
#include "lathe_generator_plugin.h"

#include "generator_lathe.h"

#include <foundation/CreatableType.h>
#include <generatorframe/plugin_context.h>

#include <vorta/Generators.h>
#include <vorta/IApplicationContext.h>

#include <QPixmap>

void LatheGeneratorPlugin::Initialize(IApplicationContext* context)
{
    // The curve editor reaches the documents manager through the kept context.
    SetPluginContext(context);
    RegisterCreatableType<GeneratorLathe>();
    context->Generators()->RegisterGenerator(GeneratorLathe::staticClassName(), "Lathe",
                                             QPixmap(":/lathe/lathe.png"));
}

void LatheGeneratorPlugin::InitializeDocument(IDocumentContext*) {}
