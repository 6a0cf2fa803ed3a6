/*
 * Makes the pharma generators known to the host in two steps: their classes are registered as
 * creatable types, and then five generators are offered with a title and an icon. Initialize does
 * all of it in one pass. The bottle class is also registered under a second name, which gets no
 * entry of its own in the generators registry.
 */
#include "generator_pharma_plugin.h"

#include "generator_bottle.h"
#include "generator_cap.h"
#include "generator_creme_jar.h"
#include "generator_pills.h"
#include "generator_tube.h"

#include <foundation/CreatableType.h>
#include <generatorframe/plugin_context.h>

#include <vorta/Generators.h>
#include <vorta/IApplicationContext.h>

#include <QPixmap>

void GeneratorPharmaPlugin::Initialize(IApplicationContext* context)
{
    // First, so that every generator made from here on reaches the host's model factory.
    SetPluginContext(context);

    RegisterCreatableType<GeneratorBottle>();
    // Projects holding vials still load, as bottles; nothing offers a vial for new shapes.
    RegisterCreatableType<GeneratorBottle>("generator.pharma.Vial");
    RegisterCreatableType<GeneratorCremeJar>();
    RegisterCreatableType<GeneratorTube>();
    RegisterCreatableType<GeneratorPills>();
    RegisterCreatableType<GeneratorCap>();

    // The two lists go together: a generator added here needs its creatable type registered above
    // as well.
    IGeneratorsRegistry* generators = context->Generators();
    generators->RegisterGenerator(GeneratorBottle::staticClassName(), "Pharma: Bottle",
                                  QPixmap(":/pharma/icon_bottle.png"));
    generators->RegisterGenerator(GeneratorCremeJar::staticClassName(), "Pharma: Creme Jar",
                                  QPixmap(":/pharma/icon_cremejar.png"));
    generators->RegisterGenerator(GeneratorTube::staticClassName(), "Pharma: Tube",
                                  QPixmap(":/pharma/tube/icon.png"));
    generators->RegisterGenerator(GeneratorPills::staticClassName(), "Pharma: Pills",
                                  QPixmap(":/pharma/pills/icon.png"));
    generators->RegisterGenerator(GeneratorCap::staticClassName(), "Cap", QPixmap(":/pharma/icon_cap.png"));
}

// Registration is done once in Initialize, so a new document needs nothing from this plug-in.
void GeneratorPharmaPlugin::InitializeDocument(IDocumentContext*) {}
