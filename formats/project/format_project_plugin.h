// The plug-in object of the project file format.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

// Registers the format's creatable types on construction, and its saver and loader in Initialize,
// which needs a non-null context; documents get no setup.
class FormatProjectPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "projxml.json")
    Q_INTERFACES(IPlugin)
public:
    FormatProjectPlugin();
    ~FormatProjectPlugin() override;

    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;
};
