// The medipack plug-in: registers the pharmaceutical packaging generators with the host.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

class GeneratorPharmaPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "medipack.json")
    Q_INTERFACES(IPlugin)

public:
    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;
};
