// The flatprint plug-in: the picture card, the picture stack, the stack plus one and the fan.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

class GeneratorImagesPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "flatprint.json")
    Q_INTERFACES(IPlugin)

public:
    // The four shapes are creatable by id from here on, before Initialize.
    GeneratorImagesPlugin();

    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;
};
