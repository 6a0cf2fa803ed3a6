/*
 * Makes the four box generators available to the host. Each gets two registrations: its class as a
 * creatable type, and an entry with class name, title and icon in the generators registry. Both
 * happen once in Initialize, which sets the plug-in context before either.
 */
#include "generator_boxes_plugin.h"

#include "generator_boxes.h"
#include "generator_rounded_box.h"
#include "generator_sliding_box.h"
#include "generator_tagged_box.h"

#include <foundation/CreatableType.h>
#include <generatorframe/plugin_context.h>

#include <vorta/Generators.h>
#include <vorta/IApplicationContext.h>

#include <QPixmap>

void GeneratorBoxesPlugin::Initialize(IApplicationContext* context)
{
    SetPluginContext(context);

    RegisterCreatableType<GeneratorBoxes>();
    RegisterCreatableType<GeneratorSlidingBox>();
    RegisterCreatableType<GeneratorTaggedBox>();

    IGeneratorsRegistry* generators = context->Generators();
    // GeneratorBoxes and GeneratorRoundedBox also return this string from ClassName(), so the
    // registry and the serialized object use one name.
    generators->RegisterGenerator(GeneratorBoxes::staticClassName(), "Box: Simple",
                                  QPixmap(":/boxes/icon-box.png"));
    generators->RegisterGenerator(GeneratorSlidingBox::staticClassName(), "Box: Sliding",
                                  QPixmap(":/boxes/icon-box-sliding.png"));
    generators->RegisterGenerator(GeneratorTaggedBox::staticClassName(), "Box: Tagged",
                                  QPixmap(":/boxes/icon-box-tagged.png"));

    // The rounded box registers last, its creatable type first and then its palette entry.
    RegisterCreatableType<GeneratorRoundedBox>();
    generators->RegisterGenerator(GeneratorRoundedBox::staticClassName(), "Box: Rounded",
                                  QPixmap(":/boxes/icon-box-rounded.png"));
}

// Nothing is kept per document; all the registration is done in Initialize.
void GeneratorBoxesPlugin::InitializeDocument(IDocumentContext*) {}
