// The sendaway plug-in: the Imgur uploader in the host's uploader registry and, in every
// document window, the command that publishes the scene to Augment.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

class HttpUploaderPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "sendaway.json")
    Q_INTERFACES(IPlugin)

public:
    HttpUploaderPlugin();

    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;
};
