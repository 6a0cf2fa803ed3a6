/*
 * Makes the device classes creatable by id and puts them in the host's generator registry. The
 * constructor needs no host and covers three classes; Initialize stores the context, lists those
 * three and then adds the fourth.
 */
#include "generator_devices_plugin.h"

#include "generator_devices.h"

#include <foundation/CreatableType.h>
#include <generatorframe/plugin_context.h>

#include <vorta/Generators.h>
#include <vorta/IApplicationContext.h>

#include <QPixmap>

GeneratorDevicesPlugin::GeneratorDevicesPlugin()
{
    RegisterCreatableType<GeneratorMonitor>(GeneratorMonitor::staticClassName());
    RegisterCreatableType<GeneratorIPhone4>(GeneratorIPhone4::staticClassName());
    RegisterCreatableType<GeneratorIPad>(GeneratorIPad::staticClassName());
}

void GeneratorDevicesPlugin::Initialize(IApplicationContext* context)
{
    // Stored before the registrations, because a device made without a context has no model until
    // its first build.
    SetPluginContext(context);
    IGeneratorsRegistry* generators = context->Generators();
    // The id must equal the one given to RegisterCreatableType, as it links the palette entry to
    // the class.
    generators->RegisterGenerator(GeneratorMonitor::staticClassName(), "Device: Monitor",
                                  QPixmap(":/devices/monitor_icon.png"));
    generators->RegisterGenerator(GeneratorIPhone4::staticClassName(), "Device: iPhone 4",
                                  QPixmap(":/devices/iphone4_icon.png"));
    generators->RegisterGenerator(GeneratorIPad::staticClassName(), "Device: iPad",
                                  QPixmap(":/devices/ipad_icon.png"));

    // The iPhone 5 came later: creatable and in the palette after the others.
    RegisterCreatableType<GeneratorIPhone5>(GeneratorIPhone5::staticClassName());
    generators->RegisterGenerator(GeneratorIPhone5::staticClassName(), "Device: iPhone 5",
                                  QPixmap(":/devices/iphone5_icon.png"));
}

// Nothing is kept per document.
void GeneratorDevicesPlugin::InitializeDocument(IDocumentContext*) {}
