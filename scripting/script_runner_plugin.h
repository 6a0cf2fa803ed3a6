// The scriptdeck plug-in: the script runner type, the script document loader, and the script
// editor command of every document window.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

class ScriptRunnerPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "scriptdeck.json")
    Q_INTERFACES(IPlugin)

public:
    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;
};
