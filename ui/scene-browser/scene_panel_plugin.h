// The sceneleaf plug-in: the scene-browsing panes of every document window.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

class ScenePanelPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "sceneleaf.json")
    Q_INTERFACES(IPlugin)

public:
    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;
};
