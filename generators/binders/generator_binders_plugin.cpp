/*
 * Makes the four binder generators known to the application. Initialize stores the context,
 * registers each class as a creatable type, then lists it with a title and an icon under the same
 * class name.
 */
#include "generator_binders_plugin.h"

#include "generator_angle_d_binder.h"
#include "generator_binder.h"

#include <foundation/CreatableType.h>
#include <generatorframe/plugin_context.h>

#include <vorta/Generators.h>
#include <vorta/IApplicationContext.h>

#include <QPixmap>

void GeneratorBindersPlugin::Initialize(IApplicationContext* context)
{
    // Must run before any generator builds, because both template loaders fetch this context and
    // throw without it. The context must not be null, as it is dereferenced below.
    SetPluginContext(context);
    RegisterCreatableType<GeneratorBinderComb>();
    RegisterCreatableType<GeneratorBinderWire>();
    RegisterCreatableType<GeneratorBinderCoil>();
    RegisterCreatableType<GeneratorAngleDBinder>();
    IGeneratorsRegistry* registry = context->Generators();
    registry->RegisterGenerator(GeneratorBinderComb::staticClassName(), "Binder: Comb",
                                QPixmap(":/binders/icon-binder-comb.png"));
    registry->RegisterGenerator(GeneratorBinderWire::staticClassName(), "Binder: Wire",
                                QPixmap(":/binders/icon-binder-wire.png"));
    registry->RegisterGenerator(GeneratorBinderCoil::staticClassName(), "Binder: Coil",
                                QPixmap(":/binders/icon-binder-coil.png"));
    registry->RegisterGenerator(GeneratorAngleDBinder::staticClassName(), "Binder: Angle-D",
                                QPixmap(":/binders/icon-andled.png"));
}

// No setup is done per document.
void GeneratorBindersPlugin::InitializeDocument(IDocumentContext*) {}
