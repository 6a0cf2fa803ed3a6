// The mugworks plug-in: registers the mug generators with the host.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

class GeneratorMugsPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "mugworks.json")
    Q_INTERFACES(IPlugin)

public:
    GeneratorMugsPlugin();

    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;
};
