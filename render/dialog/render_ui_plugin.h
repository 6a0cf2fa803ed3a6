// The plug-in object of rendersteps: it registers nothing with the host; every document window
// gets the render commands.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

class RenderUIPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "rendersteps.json")
    Q_INTERFACES(IPlugin)
public:
    RenderUIPlugin();

    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;

    // The type number of "eRenderExitCode", registered once per process.
    static int ExitCodeType();
};
