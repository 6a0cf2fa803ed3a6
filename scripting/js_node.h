// Scene nodes as scripts see them: one wrapper class per node type, made afresh for every read
// and owned by the script engine. Wrappers never own their node; identity is equals().
#pragma once

#include <vorta/Scene.h>

#include <QObject>
#include <QPointer>
#include <QScriptValue>
#include <QScriptable>
#include <QString>

class INode;
class IMeshNode;
class ILightNode;
class IScene;
class QScriptEngine;

class JSNode : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QString name READ nodeName WRITE setNodeName)
    Q_PROPERTY(int type READ nodeType WRITE setNodeType)
    Q_PROPERTY(QScriptValue visible READ nodeVisible WRITE setNodeVisible)
    Q_PROPERTY(QScriptValue parent READ parentNode WRITE setParentNode)
    Q_PROPERTY(QScriptValue children READ childNodes)
    Q_PROPERTY(QScriptValue scene READ nodeScene WRITE setNodeScene)
    Q_PROPERTY(QScriptValue translation READ translation WRITE setTranslation)
    Q_PROPERTY(QScriptValue rotation READ rotation WRITE setRotation)
    Q_PROPERTY(QScriptValue scale READ scale WRITE setScale)

public:
    explicit JSNode(INode* node);
    ~JSNode() override;

    // Null once the host has destroyed the node (its removal dropped from the history).
    INode* GetNode() const { return node.data(); }

    QString nodeName() const;
    void setNodeName(const QString& name);
    int nodeType() const;
    void setNodeType(int type);
    QScriptValue nodeVisible() const;
    // Only a boolean is taken: a string such as 'no' would otherwise read as true.
    void setNodeVisible(const QScriptValue& visible);
    QScriptValue parentNode() const;
    void setParentNode(const QScriptValue& value);
    QScriptValue childNodes() const;
    QScriptValue nodeScene() const;
    void setNodeScene(const QScriptValue& value);
    QScriptValue translation() const;
    void setTranslation(const QScriptValue& value);
    QScriptValue rotation() const;
    void setRotation(const QScriptValue& value);
    QScriptValue scale() const;
    void setScale(const QScriptValue& value);

public slots:
    QScriptValue equals(const QScriptValue& n);
    QScriptValue addGroup(const QString& name);
    QScriptValue addLight(const QString& name);
    QScriptValue addMesh(const QString& name, const QString& id);

protected:
    // False after raising an error for a destroyed node or (the root cannot be modified) the
    // root.
    bool Writable();
    // False after raising "the node no longer exists".
    bool Alive() const;

    // Guarded: a script may keep a wrapper after the host has destroyed the node.
    QPointer<INode> node;
};

class JSGroupNode : public JSNode
{
    Q_OBJECT

public:
    explicit JSGroupNode(INode* node) : JSNode(node) {}

public slots:
    QString toString() const { return QStringLiteral("Group"); }
};

class JSMeshNode : public JSNode
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue generator READ generator WRITE setGenerator)
    Q_PROPERTY(QScriptValue materials READ materials WRITE setMaterials)

public:
    explicit JSMeshNode(INode* node);

    QScriptValue generator() const;
    void setGenerator(const QScriptValue& value);
    QScriptValue materials() const;
    void setMaterials(const QScriptValue& value);

public slots:
    void putToTheFloor();
    void normalizeScaleAndPosition();
    QScriptValue material(const QString& name);
    QString toString() const { return QStringLiteral("Mesh"); }

private:
    IMeshNode* Mesh() const { return node ? mesh : nullptr; }

    IMeshNode* mesh;
};

class JSLightNode : public JSNode
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue attenuationEnabled READ attenuationEnabled WRITE setAttenuationEnabled)
    Q_PROPERTY(float attenuationStart READ attenuationStart WRITE setAttenuationStart)
    Q_PROPERTY(float attenuationEnd READ attenuationEnd WRITE setAttenuationEnd)
    Q_PROPERTY(float attenuationPower READ attenuationPower WRITE setAttenuationPower)
    Q_PROPERTY(float radius READ radius WRITE setRadius)
    Q_PROPERTY(float intensity READ intensity WRITE setIntensity)
    Q_PROPERTY(QScriptValue castShadows READ castShadows WRITE setCastShadows)

public:
    explicit JSLightNode(INode* node);

    QScriptValue attenuationEnabled() const;
    void setAttenuationEnabled(const QScriptValue& value);
    float attenuationStart() const;
    void setAttenuationStart(float value);
    float attenuationEnd() const;
    void setAttenuationEnd(float value);
    float attenuationPower() const;
    void setAttenuationPower(float value);
    float radius() const;
    void setRadius(float value);
    float intensity() const;
    void setIntensity(float value);
    QScriptValue castShadows() const;
    void setCastShadows(const QScriptValue& value);

public slots:
    QString toString() const { return QStringLiteral("Light"); }

private:
    // Light values feed straight into the renderers' shading; NaN or infinity would spoil
    // whole pictures, so they are refused with an error naming the property.
    template <typename Setter> void WriteFinite(const char* name, float value, Setter setter);
    ILightNode* Light() const { return node ? light : nullptr; }

    ILightNode* light;
};

// The wrapper of the node's type (group, mesh, light); null for a null node or another type.
QScriptValue nodeToScriptValue(INode* node, QScriptEngine* engine);
// A new scene object over the scene.
QScriptValue sceneToScriptValue(IScene* scene, QScriptEngine* engine);
