// The plug-in object of rayfleet: the progressive Embree path tracer as a live view and as a
// renderer, with its preferences page.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

class IApplicationContext;

namespace rayfleet {

class Raytracer2 : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "rayfleet.json")
    Q_INTERFACES(IPlugin)
public:
    Raytracer2();
    ~Raytracer2() override;

    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;

    // The application context of Initialize, for the plug-in's whole life.
    static IApplicationContext* Context();
};

} // namespace rayfleet
