// The ringfile plug-in: the comb, wire and coil ring binders and the Angle-D binder.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

class GeneratorBindersPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "ringfile.json")
    Q_INTERFACES(IPlugin)

public:
    // Keeps the context for the binders' templates, then makes the binders creatable by id and
    // enters them in the generator registry.
    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;
};
