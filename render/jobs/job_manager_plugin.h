// The plug-in object of jobfolio: registers the job manager and its preferences page, and gives
// every document window the "Queued Renderings..." command.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

class JobManagerPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "jobfolio.json")
    Q_INTERFACES(IPlugin)
public:
    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;
};
