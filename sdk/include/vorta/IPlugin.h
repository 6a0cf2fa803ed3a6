// The entry object of every plug-in library.
#pragma once

#include <vorta/Export.h>

#include <QObject>

class IApplicationContext;
class IDocumentContext;

class VORTA_EXPORT IPlugin
{
public:
    virtual ~IPlugin() = default;
    // Once per process, after every plug-in library is loaded and before any document exists.
    virtual void Initialize(IApplicationContext* context) = 0;
    // Once for every document that opens, windowed or windowless (UserInterface() is then null).
    virtual void InitializeDocument(IDocumentContext* document) = 0;
};

Q_DECLARE_INTERFACE(IPlugin, "com.quorvex.cartana.IPlugin")
