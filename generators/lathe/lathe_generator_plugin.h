// The turnform plug-in: registers the lathe generator with the host.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

class LatheGeneratorPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "turnform.json")
    Q_INTERFACES(IPlugin)

public:
    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;
};
