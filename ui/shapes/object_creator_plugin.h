// The shapedrop plug-in: the shapes panel and the shape drop of every document window.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

class ObjectCreatorPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "shapedrop.json")
    Q_INTERFACES(IPlugin)

public:
    // The drag-and-drop type of a shape from the panel.
    static const char* const kMimeType;

    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;
};
