// The welcomer plug-in: the welcome dialog of every document window.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

class WizardPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "welcomer.json")
    Q_INTERFACES(IPlugin)

public:
    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;

private:
    bool firstWindow = true;
};
