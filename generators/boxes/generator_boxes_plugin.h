// The cartonry plug-in: registers the box generators with the host.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

class GeneratorBoxesPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "cartonry.json")
    Q_INTERFACES(IPlugin)

public:
    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;
};
