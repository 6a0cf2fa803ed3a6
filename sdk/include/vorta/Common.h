// Value types shared by every interface, and the two capabilities most host and plug-in
// objects offer: a script object and a properties list.
#pragma once

#include <foundation/Math.h>
#include <vorta/Export.h>

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QVariantMap>
#include <QtGlobal>
#include <vector>

class INode;

// Colour with float components 0..1 (scene background, material tints, light colour).
struct ColorF
{
    float r, g, b, a;
};

// Overlay colour, four bytes.
struct RGBA
{
    uchar r, g, b, a;
};

// Ordered node list of the scene operations.
typedef std::vector<INode*> NodeList;

class VORTA_EXPORT IScriptable
{
public:
    virtual ~IScriptable() = default;
    // A new script object (QObject + QScriptable) bound to this object, without parent; the
    // caller (the script engine) owns it.
    virtual QObject* CreateScriptObject() = 0;
};

class VORTA_EXPORT IUserInterfaceProperties
{
public:
    virtual ~IUserInterfaceProperties() = default;
    // The object's properties list, as PropertiesListBuilder builds it.
    virtual QList<QVariantMap> GetProperties() = 0;
};

Q_DECLARE_INTERFACE(IScriptable, "com.quorvex.cartana.IScriptable")
Q_DECLARE_INTERFACE(IUserInterfaceProperties, "com.quorvex.cartana.IUserInterfaceProperties")
Q_DECLARE_METATYPE(ColorF)
