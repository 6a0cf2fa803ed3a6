// The entry object of stagehand: registers the viewport tools with the host.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

namespace stagehand {

class ToolsPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "stagehand.json")
    Q_INTERFACES(IPlugin)
public:
    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;
};

} // namespace stagehand
