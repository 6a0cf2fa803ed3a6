// The plug-in object of kdcaster: the built-in ray tracer.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

class IApplicationContext;

class RayTracerPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "kdcaster.json")
    Q_INTERFACES(IPlugin)
public:
    RayTracerPlugin();
    ~RayTracerPlugin() override;

    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;

    // The application context of Initialize, for the plug-in's whole life.
    static IApplicationContext* Context();
};
