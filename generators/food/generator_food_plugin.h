// The pantrypak plug-in: registers the food packaging generators with the host.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

class GeneratorFoodPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "pantrypak.json")
    Q_INTERFACES(IPlugin)

public:
    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;
};
