/*
 * Makes both mugs available to the host in two steps: the constructor registers the classes for
 * creation by name, then Initialize lists them with a caption and an icon. Both steps use the same
 * class name string.
 */
#include "generator_mugs_plugin.h"

#include "generator_mugs.h"

#include <foundation/CreatableType.h>
#include <generatorframe/plugin_context.h>

#include <vorta/Generators.h>
#include <vorta/IApplicationContext.h>

#include <QPixmap>

GeneratorMugsPlugin::GeneratorMugsPlugin()
{
    RegisterCreatableType<GeneratorCoffeeCup>(GeneratorCoffeeCup::staticClassName());
    RegisterCreatableType<GeneratorTeaMug>(GeneratorTeaMug::staticClassName());
}

void GeneratorMugsPlugin::Initialize(IApplicationContext* context)
{
    // The mugs' first BuildMesh fetches this context to create its model.
    SetPluginContext(context);
    IGeneratorsRegistry* generators = context->Generators();
    generators->RegisterGenerator(GeneratorCoffeeCup::staticClassName(), "Mug: Coffee Cup",
                                  QPixmap(":/mugs/coffee-cup.png"));
    generators->RegisterGenerator(GeneratorTeaMug::staticClassName(), "Mug: Tea",
                                  QPixmap(":/mugs/tea-mug.png"));
}

void GeneratorMugsPlugin::InitializeDocument(IDocumentContext*) {}
