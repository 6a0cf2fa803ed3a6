// The leafbound plug-in: registers the book and magazine generators with the host.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

class GeneratorBookPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "leafbound.json")
    Q_INTERFACES(IPlugin)

public:
    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;
};
