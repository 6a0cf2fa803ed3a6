/*
 * Makes the two cans and the yogurt pack available to the application when the plug-in is
 * initialised. The context is stored first because the cans later reach the model factory through
 * it. Each class is then registered twice under one class name, as a creatable type and as a
 * generator with title and icon.
 */
#include "generator_food_plugin.h"

#include "can_generator.h"
#include "generator_yogurt_pack.h"

#include <foundation/CreatableType.h>
#include <generatorframe/plugin_context.h>

#include <vorta/Generators.h>
#include <vorta/IApplicationContext.h>

#include <QPixmap>

void GeneratorFoodPlugin::Initialize(IApplicationContext* context)
{
    SetPluginContext(context);

    RegisterCreatableType<BeverageCanStandard330mlGenerator>(
        BeverageCanStandard330mlGenerator::staticClassName());
    RegisterCreatableType<BeverageCanSlim250mlGenerator>(BeverageCanSlim250mlGenerator::staticClassName());
    RegisterCreatableType<GeneratorYogurtPack>(GeneratorYogurtPack::staticClassName());

    // The can titles repeat what GetTitle() returns, so a new title has to be changed in both
    // places.
    IGeneratorsRegistry* generators = context->Generators();
    generators->RegisterGenerator(BeverageCanStandard330mlGenerator::staticClassName(), "Can 330ml",
                                  QPixmap(":/BeverageCanStandard330ml.png"));
    generators->RegisterGenerator(BeverageCanSlim250mlGenerator::staticClassName(), "Can 250ml",
                                  QPixmap(":/BeverageCanSlim250ml.png"));
    generators->RegisterGenerator(GeneratorYogurtPack::staticClassName(), "Yogurt Pack",
                                  QPixmap(":/food/yogurt/YogurtIcon.png"));
}

void GeneratorFoodPlugin::InitializeDocument(IDocumentContext*) {}
