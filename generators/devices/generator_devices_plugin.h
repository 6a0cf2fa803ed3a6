// The gadgetry plug-in: registers the device generators with the host.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

class GeneratorDevicesPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "gadgetry.json")
    Q_INTERFACES(IPlugin)

public:
    GeneratorDevicesPlugin();

    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;
};
