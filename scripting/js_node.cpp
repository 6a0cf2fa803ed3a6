/*
 * Lets scripts read and change nodes, meshes and lights of the scene tree. Nodes reach scripts
 * through nodeToScriptValue(), which picks the wrapper class from the node's type; parent,
 * children and the add methods all return through it. Property reads fall back to a default when
 * the node is gone, while calls that change the host first test Alive() or Writable() and then run
 * inside GuardHostCall() or WriteBoolValue(). The mesh and light pointers are raw, so they are
 * reached through Mesh() and Light(), which turn null as soon as the guarded node pointer clears.
 */
#include "js_node.h"

#include "js_material.h"
#include "js_scene.h"
#include "js_vec3.h"
#include "script_arguments.h"

#include <vorta/Common.h>
#include <vorta/Generators.h>
#include <vorta/Scene.h>

#include <cmath>

namespace {

// Null both for a null node and for a node that does not implement the interface, so callers need
// just one test on the result.
ITransformations* TransformationsOf(INode* node)
{
    return qobject_cast<ITransformations*>(node);
}

} // namespace

// ---- JSNode

JSNode::JSNode(INode* node) : node(node) {}

JSNode::~JSNode() = default;

// Raises the error itself, so a caller that gets false simply returns. Property getters do not use
// it; they answer with a default and no error.
bool JSNode::Alive() const
{
    if (node)
        return true;
    RaiseScriptError(engine(), QStringLiteral("the node no longer exists"));
    return false;
}

bool JSNode::Writable()
{
    // Has to come first, since the next step dereferences the node.
    if (!Alive())
        return false;
    IScene* scene = node->GetScene();
    // The root is recognised by pointer identity with its scene's root. A node without a scene
    // cannot be matched this way and counts as writable.
    if (scene && scene->GetRoot() == node) {
        RaiseScriptError(engine(), QStringLiteral("Can't modify the root node"));
        return false;
    }
    return true;
}

QString JSNode::nodeName() const
{
    return node ? node->GetName() : QString();
}

void JSNode::setNodeName(const QString& name)
{
    if (!Writable())
        return;
    GuardHostCall(engine(), [&] { node->SetName(name); });
}

// Gives -1 once the node is gone, with no script error.
int JSNode::nodeType() const
{
    return node ? node->GetType() : -1;
}

// Registered as the property's WRITE function, so an assignment in a script ends in an error
// instead of being quietly ignored.
void JSNode::setNodeType(int)
{
    RaiseScriptError(engine(), QStringLiteral("can't change the node type"));
}

QScriptValue JSNode::nodeVisible() const
{
    // A destroyed node reads as not visible.
    return QScriptValue(node && node->IsVisible());
}

void JSNode::setNodeVisible(const QScriptValue& visible)
{
    if (!Writable())
        return;
    WriteBoolValue(engine(), visible, "visible", [this](bool v) { node->SetVisible(v); });
}

// A node without a parent gives script null, as does a wrapper whose node is gone.
QScriptValue JSNode::parentNode() const
{
    return nodeToScriptValue(node ? node->GetParent() : nullptr, engine());
}

void JSNode::setParentNode(const QScriptValue&)
{
    RaiseScriptError(engine(), QStringLiteral("can't set node's parent, use scene.drag() instead"));
}

// Builds a new array on each read, in the host's child order. Changing that array in a script does
// not change the tree; structural edits go through the add methods or the scene.
QScriptValue JSNode::childNodes() const
{
    QScriptEngine* e = engine();
    if (!e)
        return QScriptValue();
    const NodeList children = node ? node->GetChildren() : NodeList();
    QScriptValue array = e->newArray(uint(children.size()));
    // Each child keeps its index even when it has no wrapper class: of three children where the
    // second is of another type, the script gets wrapper, null, wrapper.
    for (size_t i = 0; i < children.size(); ++i)
        array.setProperty(quint32(i), nodeToScriptValue(children[i], e));
    return array;
}

QScriptValue JSNode::nodeScene() const
{
    return sceneToScriptValue(node ? node->GetScene() : nullptr, engine());
}

void JSNode::setNodeScene(const QScriptValue&)
{
    RaiseScriptError(engine(), QStringLiteral("can't set node's parent, use scene.drag() instead"));
}

QScriptValue JSNode::translation() const
{
    ITransformations* t = TransformationsOf(node);
    // A node without transformations gives an invalid QScriptValue, not a zero vector.
    return t ? vec3ToScriptValue(t->GetTranslation(), engine()) : QScriptValue();
}

void JSNode::setTranslation(const QScriptValue& value)
{
    if (!Writable())
        return;
    const JSVec3* v = parseScriptValueToObject<JSVec3>(value, "translation", "vec3", engine());
    ITransformations* t = TransformationsOf(node);
    // Needs both a parsed vector and a node with transformations; if either is null the node keeps
    // its old translation.
    if (v && t)
        GuardHostCall(engine(), [&] { t->SetTranslation(v->Value(), false); });
}

QScriptValue JSNode::rotation() const
{
    ITransformations* t = TransformationsOf(node);
    return t ? vec3ToScriptValue(t->GetRotation(), engine()) : QScriptValue();
}

void JSNode::setRotation(const QScriptValue& value)
{
    if (!Writable())
        return;
    const JSVec3* v = parseScriptValueToObject<JSVec3>(value, "rotation", "vec3", engine());
    ITransformations* t = TransformationsOf(node);
    if (v && t)
        GuardHostCall(engine(), [&] { t->SetRotation(v->Value(), false); });
}

QScriptValue JSNode::scale() const
{
    ITransformations* t = TransformationsOf(node);
    return t ? vec3ToScriptValue(t->GetScale(), engine()) : QScriptValue();
}

void JSNode::setScale(const QScriptValue& value)
{
    if (!Writable())
        return;
    const JSVec3* v = parseScriptValueToObject<JSVec3>(value, "scale", "vec3", engine());
    ITransformations* t = TransformationsOf(node);
    if (v && t)
        GuardHostCall(engine(), [&] { t->SetScale(v->Value(), false); });
}

// Compares the host nodes behind the wrappers. Reading children[0] twice gives two different
// script objects, so comparing the objects themselves would fail where this returns true.
QScriptValue JSNode::equals(const QScriptValue& n)
{
    const JSNode* other = parseScriptValueToObject<JSNode>(n, "equals()", "node", engine());
    if (!other)
        return QScriptValue();
    return QScriptValue(other->node == node);
}

// Tests Alive() and not Writable(), because the root may receive children even though its own
// properties are locked.
QScriptValue JSNode::addGroup(const QString& name)
{
    // Stays null if the node is gone or the host call fails before assigning it, and the method
    // then returns an invalid value.
    INode* added = nullptr;
    if (Alive())
        GuardHostCall(engine(), [&] { added = node->AddGroup(name); });
    return added ? nodeToScriptValue(added, engine()) : QScriptValue();
}

QScriptValue JSNode::addLight(const QString& name)
{
    INode* added = nullptr;
    if (Alive())
        GuardHostCall(engine(), [&] { added = node->AddLight(name); });
    return added ? nodeToScriptValue(added, engine()) : QScriptValue();
}

QScriptValue JSNode::addMesh(const QString& name, const QString& id)
{
    INode* added = nullptr;
    if (Alive())
        GuardHostCall(engine(), [&] { added = node->AddMesh(name, id); });
    return added ? nodeToScriptValue(added, engine()) : QScriptValue();
}

// ---- JSMeshNode

JSMeshNode::JSMeshNode(INode* node) : JSNode(node), mesh(node ? qobject_cast<IMeshNode*>(node) : nullptr) {}

// Walks from mesh to generator to its script object and stops at the first null. A mesh without a
// generator, or with one that is not IScriptable, therefore reads as null.
QScriptValue JSMeshNode::generator() const
{
    QScriptEngine* e = engine();
    IGenerator* generator = Mesh() ? Mesh()->GetGenerator() : nullptr;
    IScriptable* scriptable = generator ? qobject_cast<IScriptable*>(generator) : nullptr;
    QObject* object = scriptable ? scriptable->CreateScriptObject() : nullptr;
    if (!object)
        return e ? e->nullValue() : QScriptValue(QScriptValue::NullValue);
    return WrapScriptObject(e, object);
}

void JSMeshNode::setGenerator(const QScriptValue&)
{
    RaiseScriptError(engine(), QStringLiteral("'generator' property is read-only"));
}

// The array is a fresh list of wrappers, so adding or removing entries in it leaves the mesh's
// materials as they were.
QScriptValue JSMeshNode::materials() const
{
    QScriptEngine* e = engine();
    if (!e)
        return QScriptValue();
    const std::vector<IMaterial*> list = Mesh() ? Mesh()->GetMaterials() : std::vector<IMaterial*>();
    QScriptValue array = e->newArray(uint(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        array.setProperty(quint32(i), materialToScriptValue(list[i], e));
    return array;
}

void JSMeshNode::setMaterials(const QScriptValue&)
{
    RaiseScriptError(engine(), QStringLiteral("'materials' property is read-only"));
}

void JSMeshNode::putToTheFloor()
{
    // Alive() raises the error for a destroyed node; Mesh() then covers a live node that does not
    // implement IMeshNode, which is skipped without an error.
    if (Alive() && Mesh())
        GuardHostCall(engine(), [&] { Mesh()->PutToTheFloor(); });
}

void JSMeshNode::normalizeScaleAndPosition()
{
    if (Alive() && Mesh())
        GuardHostCall(engine(), [&] { Mesh()->NormalizeScaleAndPosition(); });
}

// Ignores case, so "Steel" finds "steel"; if several names match, the first in the mesh's order
// wins. A destroyed node has an empty list here and so ends in the wrong-name error too.
QScriptValue JSMeshNode::material(const QString& name)
{
    const std::vector<IMaterial*> list = Mesh() ? Mesh()->GetMaterials() : std::vector<IMaterial*>();
    for (IMaterial* m : list) {
        if (m && m->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return materialToScriptValue(m, engine());
    }
    RaiseScriptError(engine(), QStringLiteral("Wrong material name: %1").arg(name));
    return QScriptValue();
}

// ---- JSLightNode

JSLightNode::JSLightNode(INode* node) : JSNode(node), light(node ? qobject_cast<ILightNode*>(node) : nullptr)
{
}

// Common path of the numeric light setters. It calls the setter after Light() has been found
// non-null, which is why their lambdas use Light() without a test of their own.
template <typename Setter> void JSLightNode::WriteFinite(const char* name, float value, Setter setter)
{
    if (!Alive() || !Light())
        return;
    // A script expression such as 0/0 arrives as NaN and stops here, leaving the light's old value
    // in place.
    if (!std::isfinite(value)) {
        RaiseScriptError(engine(), QStringLiteral("The '%1' property expected to be a finite number")
                                       .arg(QString::fromLatin1(name)));
        return;
    }
    GuardHostCall(engine(), [&] { setter(value); });
}

QScriptValue JSLightNode::attenuationEnabled() const
{
    return QScriptValue(Light() && Light()->GetAttenuationEnabled());
}

void JSLightNode::setAttenuationEnabled(const QScriptValue& value)
{
    if (Alive() && Light())
        WriteBoolValue(engine(), value, "attenuationEnabled",
                       [this](bool v) { Light()->SetAttenuationEnabled(v); });
}

// Reads 0 when there is no light behind the wrapper; the other numeric getters below do the same.
float JSLightNode::attenuationStart() const
{
    return Light() ? Light()->GetAttenuationStart() : 0.0f;
}

void JSLightNode::setAttenuationStart(float value)
{
    WriteFinite("attenuationStart", value, [this](float v) { Light()->SetAttenuationStart(v); });
}

float JSLightNode::attenuationEnd() const
{
    return Light() ? Light()->GetAttenuationEnd() : 0.0f;
}

void JSLightNode::setAttenuationEnd(float value)
{
    WriteFinite("attenuationEnd", value, [this](float v) { Light()->SetAttenuationEnd(v); });
}

float JSLightNode::attenuationPower() const
{
    return Light() ? Light()->GetAttenuationPower() : 0.0f;
}

void JSLightNode::setAttenuationPower(float value)
{
    WriteFinite("attenuationPower", value, [this](float v) { Light()->SetAttenuationPower(v); });
}

float JSLightNode::radius() const
{
    return Light() ? Light()->GetRadius() : 0.0f;
}

void JSLightNode::setRadius(float value)
{
    WriteFinite("radius", value, [this](float v) { Light()->SetRadius(v); });
}

float JSLightNode::intensity() const
{
    return Light() ? Light()->GetIntensity() : 0.0f;
}

void JSLightNode::setIntensity(float value)
{
    WriteFinite("intensity", value, [this](float v) { Light()->SetIntensity(v); });
}

QScriptValue JSLightNode::castShadows() const
{
    return QScriptValue(Light() && Light()->GetCastShadows());
}

void JSLightNode::setCastShadows(const QScriptValue& value)
{
    if (Alive() && Light())
        WriteBoolValue(engine(), value, "castShadows", [this](bool v) { Light()->SetCastShadows(v); });
}

// ---- wrappers

QScriptValue nodeToScriptValue(INode* node, QScriptEngine* engine)
{
    // Without an engine there is no way to create even a null value bound to it, so the result is
    // an invalid QScriptValue.
    if (!engine)
        return QScriptValue();
    if (!node)
        return engine->nullValue();
    // A new scriptable node type needs its own case here; until then it shows up in scripts as
    // null. The case must match the wrapper, since JSMeshNode and JSLightNode cast the node to
    // their interface and do nothing useful if that cast gives null.
    switch (node->GetType()) {
    case NODE_TYPE_LIGHT:
        return WrapScriptObject(engine, new JSLightNode(node));
    case NODE_TYPE_MESH:
        return WrapScriptObject(engine, new JSMeshNode(node));
    case NODE_TYPE_GROUP:
        return WrapScriptObject(engine, new JSGroupNode(node));
    default:
        return engine->nullValue();
    }
}

QScriptValue sceneToScriptValue(IScene* scene, QScriptEngine* engine)
{
    if (!engine)
        return QScriptValue();
    if (!scene)
        return engine->nullValue();
    // Each call makes another wrapper over the same scene, so scripts compare scenes with
    // equals().
    return WrapScriptObject(engine, new JSScene(scene));
}
