/*
 * Makes the four picture shapes available to the host in two steps. The constructor makes their
 * types creatable, and Initialize later lists each under its class name with a caption and an
 * icon, so a listed shape already has a creatable type.
 */
#include "generator_images_plugin.h"

#include "image_generator.h"
#include "stack_generator_kinds.h"

#include <foundation/CreatableType.h>
#include <generatorframe/plugin_context.h>

#include <vorta/Generators.h>
#include <vorta/IApplicationContext.h>

#include <QPixmap>

GeneratorImagesPlugin::GeneratorImagesPlugin()
{
    RegisterCreatableType<ImageGenerator>();
    RegisterCreatableType<ImageStackGenerator>();
    RegisterCreatableType<ImageStackPlusOneGenerator>();
    RegisterCreatableType<ImageFanGenerator>();
}

void GeneratorImagesPlugin::Initialize(IApplicationContext* context)
{
    SetPluginContext(context);
    IGeneratorsRegistry* registry = context->Generators();
    // The icons come from the Qt resources compiled in; QPixmap reports no error for a wrong path
    // but yields a null pixmap.
    registry->RegisterGenerator(ImageGenerator::staticClassName(), "Image", QPixmap(":/images/image.png"));
    registry->RegisterGenerator(ImageStackGenerator::staticClassName(), "Image stack",
                                QPixmap(":/images/images_stack.png"));
    registry->RegisterGenerator(ImageStackPlusOneGenerator::staticClassName(), "Image stack + 1",
                                QPixmap(":/images/images_stack_1.png"));
    registry->RegisterGenerator(ImageFanGenerator::staticClassName(), "Image Fan",
                                QPixmap(":/images/images_fan.png"));
}

// The plug-in keeps no state for a document.
void GeneratorImagesPlugin::InitializeDocument(IDocumentContext*) {}
