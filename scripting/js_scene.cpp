/*
 * Connects the script's scene object to the host scene. Property reads ask the scene each time and
 * nothing is cached; writes go through the typed Write helpers or GuardHostCall(), and properties
 * that cannot be assigned end in ReadOnly(). The structural methods del(), drag() and
 * setVisibility() first turn their arguments into a node list, then check the whole list, and make
 * one host call at the end, so a bad entry stops the edit before it starts. Saving is handed to
 * SceneSaveHelper, with failures reported as script errors that name the file.
 */
#include "js_scene.h"

#include "js_camera.h"
#include "js_color.h"
#include "js_node.h"
#include "js_snapshots.h"
#include "scene_save_helper.h"
#include "script_arguments.h"
#include "scripting_context.h"

#include <vorta/Scene.h>

#include <set>

namespace {

// Shared by the setters of properties that can be read but not assigned.
void ReadOnly(QScriptEngine* engine, const char* property)
{
    RaiseScriptError(engine,
                     QStringLiteral("scene '%1' property is read-only").arg(QString::fromLatin1(property)));
}

// Script numbers are doubles, so the widened float shows its exact value: 0.1f reads as
// 0.10000000149011612. Scripts should compare such values with a tolerance.
QScriptValue Number(float value)
{
    return QScriptValue(double(value));
}

// The set drops repeats, so a smaller size means a repeat: for a, b, a it holds 2 entries against
// 3. An empty list gives 0 against 0 and passes.
bool HasDuplicates(const NodeList& nodes)
{
    const std::set<INode*> unique(nodes.begin(), nodes.end());
    return unique.size() < nodes.size();
}

} // namespace

JSScene::JSScene(IScene* scene) : scene(scene) {}

// Null is not the root, so a wrapper whose node is gone gives false here.
bool JSScene::IsRoot(const INode* node) const
{
    return node && node == scene->GetRoot();
}

// ---- properties

QScriptValue JSScene::root() const
{
    return nodeToScriptValue(scene->GetRoot(), engine());
}

void JSScene::setRoot(const QScriptValue&)
{
    ReadOnly(engine(), "root");
}

// Wraps the scene's current camera anew on each read.
QScriptValue JSScene::camera() const
{
    return WrapScriptObject(engine(), new JSFreeCameraNode(scene->GetCamera()));
}

void JSScene::setCamera(const QScriptValue&)
{
    ReadOnly(engine(), "camera");
}

// The array is a copy taken at this moment. To change the selection a script assigns a whole array
// back; editing the returned one has no effect on the scene.
QScriptValue JSScene::selection() const
{
    QScriptEngine* e = engine();
    if (!e)
        return QScriptValue();
    const NodeList nodes = scene->GetSelection();
    QScriptValue array = e->newArray(uint(nodes.size()));
    for (size_t i = 0; i < nodes.size(); ++i)
        array.setProperty(quint32(i), nodeToScriptValue(nodes[i], e));
    return array;
}

void JSScene::setSelection(const QScriptValue& value)
{
    NodeList nodes;
    // Null skips the parsing and leaves the list empty, so scene.selection = null replaces the
    // selection with nothing. Undefined is not null and goes to the parser.
    if (!value.isNull() && !parseScriptValueToNodes(value, QStringLiteral("selection"), engine(), nodes))
        return;
    GuardHostCall(engine(), [&] { scene->SetSelection(nodes, SELECTION_REPLACE); });
}

QScriptValue JSScene::snapshots() const
{
    return WrapScriptObject(engine(), new JSSnapshots(scene));
}

void JSScene::setSnapshots(const QScriptValue&)
{
    ReadOnly(engine(), "snapshots");
}

QScriptValue JSScene::ambientLevel() const
{
    return Number(scene->GetAmbientLevel());
}

void JSScene::setAmbientLevel(const QScriptValue& value)
{
    // The two numbers are the lower and upper bounds handed over with the value; the lambda does
    // the actual write.
    WriteFloatValue(engine(), value, "ambientLevel", 0.0f, 1.0f,
                    [this](float v) { scene->SetAmbientLevel(v); });
}

QScriptValue JSScene::showFloor() const
{
    return QScriptValue(scene->GetShowFloor());
}

void JSScene::setShowFloor(const QScriptValue& value)
{
    WriteBoolValue(engine(), value, "showFloor", [this](bool v) { scene->SetShowFloor(v); });
}

QScriptValue JSScene::diffuseFloorLighting() const
{
    return QScriptValue(scene->GetDiffuseFloorLighting());
}

void JSScene::setDiffuseFloorLighting(const QScriptValue& value)
{
    WriteBoolValue(engine(), value, "diffuseFloorLighting",
                   [this](bool v) { scene->SetDiffuseFloorLighting(v); });
}

QScriptValue JSScene::transparentBackground() const
{
    return QScriptValue(scene->GetTransparentBackground());
}

void JSScene::setTransparentBackground(const QScriptValue& value)
{
    WriteBoolValue(engine(), value, "transparentBackground",
                   [this](bool v) { scene->SetTransparentBackground(v); });
}

QScriptValue JSScene::backgroundColor() const
{
    return colorToScriptValue(scene->GetBackgroundColor(), engine());
}

void JSScene::setBackgroundColor(const QScriptValue& value)
{
    // A null result means the value was not a usable colour, and the background then stays as it
    // was.
    const JSColorF* colour = parseScriptValueToObject<JSColorF>(value, "backgroundColor", "color", engine());
    if (colour) {
        // Copied out first, so the host call works on a plain value and not on the script's
        // object.
        const ColorF c = colour->Value();
        GuardHostCall(engine(), [&] { scene->SetBackgroundColor(c); });
    }
}

QScriptValue JSScene::backgroundImage() const
{
    return QScriptValue(scene->GetBackgroundImage());
}

void JSScene::setBackgroundImage(const QScriptValue& value)
{
    WriteStringValue(engine(), value, "backgroundImage",
                     [this](const QString& v) { scene->SetBackgroundImage(v); });
}

QScriptValue JSScene::showSkylight() const
{
    return QScriptValue(scene->GetShowSkylight());
}

void JSScene::setShowSkylight(const QScriptValue& value)
{
    WriteBoolValue(engine(), value, "showSkylight", [this](bool v) { scene->SetShowSkylight(v); });
}

QScriptValue JSScene::skylightLevel() const
{
    return Number(scene->GetSkylightLevel());
}

void JSScene::setSkylightLevel(const QScriptValue& value)
{
    WriteFloatValue(engine(), value, "skylightLevel", 0.0f, 1.0f,
                    [this](float v) { scene->SetSkylightLevel(v); });
}

QScriptValue JSScene::environmentImage() const
{
    return QScriptValue(scene->GetEnvironmentImage());
}

void JSScene::setEnvironmentImage(const QScriptValue& value)
{
    WriteStringValue(engine(), value, "environmentImage",
                     [this](const QString& v) { scene->SetEnvironmentImage(v); });
}

QScriptValue JSScene::environmentIntensity() const
{
    return Number(scene->GetEnvironmentIntensity());
}

void JSScene::setEnvironmentIntensity(const QScriptValue& value)
{
    // The upper bound is 1000 here, unlike the 0 to 1 of the level settings.
    WriteFloatValue(engine(), value, "environmentIntensity", 0.0f, 1000.0f,
                    [this](float v) { scene->SetEnvironmentIntensity(v); });
}

QScriptValue JSScene::environmentOffsetH() const
{
    return Number(scene->GetEnvironmentOffsetH());
}

void JSScene::setEnvironmentOffsetH(const QScriptValue& value)
{
    // Horizontal offset spans -180 to 180, twice the span of the vertical one below.
    WriteFloatValue(engine(), value, "environmentOffsetH", -180.0f, 180.0f,
                    [this](float v) { scene->SetEnvironmentOffsetH(v); });
}

QScriptValue JSScene::environmentOffsetV() const
{
    return Number(scene->GetEnvironmentOffsetV());
}

void JSScene::setEnvironmentOffsetV(const QScriptValue& value)
{
    WriteFloatValue(engine(), value, "environmentOffsetV", -90.0f, 90.0f,
                    [this](float v) { scene->SetEnvironmentOffsetV(v); });
}

QScriptValue JSScene::floorReflectionEnabled() const
{
    return QScriptValue(scene->GetFloorReflectionEnabled());
}

void JSScene::setFloorReflectionEnabled(const QScriptValue& value)
{
    WriteBoolValue(engine(), value, "floorReflectionEnabled",
                   [this](bool v) { scene->SetFloorReflectionEnabled(v); });
}

QScriptValue JSScene::floorReflectionLevel() const
{
    return Number(scene->GetFloorReflectionLevel());
}

void JSScene::setFloorReflectionLevel(const QScriptValue& value)
{
    WriteFloatValue(engine(), value, "floorReflectionLevel", 0.0f, 1.0f,
                    [this](float v) { scene->SetFloorReflectionLevel(v); });
}

QScriptValue JSScene::floorReflectionDecay() const
{
    return Number(scene->GetFloorReflectionDecay());
}

void JSScene::setFloorReflectionDecay(const QScriptValue& value)
{
    WriteFloatValue(engine(), value, "floorReflectionDecay", 0.0f, 1.0f,
                    [this](float v) { scene->SetFloorReflectionDecay(v); });
}

QScriptValue JSScene::floorReflectionBlur() const
{
    return Number(scene->GetFloorReflectionBlur());
}

void JSScene::setFloorReflectionBlur(const QScriptValue& value)
{
    WriteFloatValue(engine(), value, "floorReflectionBlur", 0.0f, 1.0f,
                    [this](float v) { scene->SetFloorReflectionBlur(v); });
}

// Lists just the keys; a script fetches each value with getMetadata().
QScriptValue JSScene::metadataList() const
{
    QScriptEngine* e = engine();
    if (!e)
        return QScriptValue();
    const QStringList keys = scene->GetMetadataKeys();
    QScriptValue array = e->newArray(uint(keys.size()));
    for (int i = 0; i < keys.size(); ++i)
        array.setProperty(quint32(i), QScriptValue(keys[i]));
    return array;
}

void JSScene::setMetadataList(const QScriptValue&)
{
    ReadOnly(engine(), "metadatalist");
}

// ---- slots

QVariant JSScene::getMetadata(const QString& key, const QScriptValue& defaultValue)
{
    // Remains an invalid QVariant if the host call fails. The default is passed on to the scene,
    // which decides when to use it.
    QVariant value;
    GuardHostCall(engine(), [&] { value = scene->GetMetadata(key, defaultValue.toVariant()); });
    return value;
}

void JSScene::setMetadata(const QString& key, const QScriptValue& value)
{
    // The value is stored as a QVariant, so a script array arrives as a variant list and a plain
    // object as a variant map.
    GuardHostCall(engine(), [&] { scene->SetMetadata(key, value.toVariant()); });
}

QScriptValue JSScene::equals(const QScriptValue& v)
{
    const JSScene* other = parseScriptValueToObject<JSScene>(v, "equals()", "scene", engine());
    if (!other)
        return QScriptValue();
    // Pointer identity of the host scene, because separate reads of a node's scene give separate
    // wrappers.
    return QScriptValue(other->scene == scene);
}

QScriptValue JSScene::clone(const QScriptValue& v, const QScriptValue& bChildren)
{
    const JSNode* source = parseScriptValueToObject<JSNode>(v, "clone()", "node", engine());
    if (!source)
        return QScriptValue();
    // No conversion is made: 1 or "true" is refused, so a wrong argument order shows up as an
    // error instead of a surprising copy.
    if (!bChildren.isBool()) {
        RaiseScriptError(engine(), QStringLiteral("the second parameter of clone() should be bool"));
        return QScriptValue();
    }
    if (IsRoot(source->GetNode())) {
        RaiseScriptError(engine(), QStringLiteral("Can't clone the root node"));
        return QScriptValue();
    }
    INode* copy = nullptr;
    // A failed call returns an invalid value, while a call that succeeds without producing a copy
    // falls through and returns script null.
    if (!GuardHostCall(engine(), [&] { copy = scene->Clone(source->GetNode(), bChildren.toBool()); }))
        return QScriptValue();
    return nodeToScriptValue(copy, engine());
}

// Checks run from the list as a whole to its single nodes, and the scene is touched only after the
// last one has passed.
void JSScene::del(const QScriptValue& v)
{
    // QScriptable's engine() is null when the method is called straight from C++, so the test
    // comes before the parsing and error calls that need an engine.
    if (!InScriptCall(engine()))
        return;
    NodeList nodes;
    if (!parseScriptValueToNodes(v, QStringLiteral("del()"), engine(), nodes))
        return;
    // Deleted state is not enough to catch this: with the same node twice in one array, neither
    // entry is deleted yet when the loop below looks at it.
    if (HasDuplicates(nodes)) {
        RaiseScriptError(engine(), QStringLiteral("del(): some nodes have been passed twice in the array. "
                                                  "can't delete the node twice."));
        return;
    }
    for (INode* node : nodes) {
        if (IsRoot(node)) {
            RaiseScriptError(engine(), QStringLiteral("del(): can't delete the root node"));
            return;
        }
        // A removed node can live on while the history still holds its removal, so an existing
        // node object may already be out of the tree.
        if (node->IsDeleted()) {
            RaiseScriptError(engine(), QStringLiteral("del(): some nodes in the array has been deleted. "
                                                      "can't delete the node twice."));
            return;
        }
    }
    // An empty array is accepted and does nothing, without calling the host.
    if (!nodes.empty())
        GuardHostCall(engine(), [&] { scene->Delete(nodes); });
}

// Validates the target first, then the position, then the nodes, because the allowed position
// depends on the target's child count.
void JSScene::drag(const QScriptValue& vTarget, const QScriptValue& vPos, const QScriptValue& vList)
{
    if (!InScriptCall(engine()))
        return;
    const JSNode* targetObject = parseScriptValueToObject<JSNode>(vTarget, "drag()", "node", engine());
    if (!targetObject)
        return;
    INode* target = targetObject->GetNode();
    if (!IsRoot(target) && target->IsDeleted()) {
        RaiseScriptError(engine(), QStringLiteral("drag(): can't drag to the deleted node"));
        return;
    }
    int position = 0;
    // The lower bound of 0 is what makes the cast to size_t below correct; a negative number would
    // turn into a huge one. The upper bound is the largest 32-bit int.
    if (!parseScriptValueToInt(vPos, QStringLiteral("drag()"), engine(), 0, 2147483647, position))
        return;
    const size_t childCount = target->GetChildren().size();
    // The position may equal the child count, which is the place after the last child: with 3
    // children 0 to 3 pass and 4 is refused. The count is taken before the move, so it includes
    // dragged nodes that already sit under this target.
    if (size_t(position) > childCount) {
        RaiseScriptError(engine(),
                         QStringLiteral("drag(): the position %1 is out of range for the target node (0..%2)")
                             .arg(position)
                             .arg(qulonglong(childCount)));
        return;
    }
    NodeList nodes;
    if (!parseScriptValueToNodes(vList, QStringLiteral("drag()"), engine(), nodes))
        return;
    if (HasDuplicates(nodes)) {
        RaiseScriptError(engine(), QStringLiteral("drag(): some nodes have been passed twice in the array. "
                                                  "can't drag the node twice."));
        return;
    }
    for (INode* node : nodes) {
        if (IsRoot(node)) {
            RaiseScriptError(engine(), QStringLiteral("drag(): can't drag the root node"));
            return;
        }
        if (node->IsDeleted()) {
            RaiseScriptError(engine(), QStringLiteral("drag(): some nodes in the array has been deleted. "
                                                      "can't drag deleted nodes."));
            return;
        }
        // The target cannot become its own child. One such entry refuses the whole list, including
        // the nodes before it.
        if (node == target) {
            RaiseScriptError(engine(), QStringLiteral("drag(): can't drag target node to itself."));
            return;
        }
    }
    if (!nodes.empty())
        GuardHostCall(engine(), [&] { scene->Drag(target, qint64(position), nodes); });
}

void JSScene::setVisibility(const QScriptValue& v, const QScriptValue& bVisible)
{
    if (!InScriptCall(engine()))
        return;
    NodeList nodes;
    if (!parseScriptValueToNodes(v, QStringLiteral("setVisibility()"), engine(), nodes))
        return;
    // Applies the same rule as JSNode's visible property, which refuses the root through
    // Writable(), so the list form offers no way around it.
    for (INode* node : nodes) {
        if (IsRoot(node)) {
            RaiseScriptError(engine(), QStringLiteral("setVisibility(): can't change the root node"));
            return;
        }
    }
    if (!bVisible.isBool()) {
        RaiseScriptError(engine(), QStringLiteral("the second parameter of setVisibility() should be bool"));
        return;
    }
    // The whole list gets the same flag in one host call.
    GuardHostCall(engine(), [&] { scene->SetVisibility(nodes, bVisible.toBool()); });
}

void JSScene::save(const QString& strFile)
{
    // An empty object converts to an empty map and so passes the check in the other overload,
    // meaning no options. Without an engine the value is invalid and is refused there.
    save(strFile, engine() ? engine()->newObject() : QScriptValue());
}

void JSScene::save(const QString& strFile, const QScriptValue& params)
{
    const QVariant options = params.toVariant();
    // Arrays, strings and numbers convert to other variant types and stop here, before the helper
    // is created.
    if (options.type() != QVariant::Map) {
        RaiseScriptError(engine(), QStringLiteral("The second parameter should be a map."));
        return;
    }
    // Caught here and not through GuardHostCall() so that the message can name the file. The
    // helper is built inside the block, so a failure in its constructor is reported the same way.
    try {
        SceneSaveHelper helper(ScriptingContext(), scene);
        helper.Save(strFile, options.toMap());
    } catch (const Exception& e) {
        // The two-argument arg() fills both places in one pass, so a file name that itself
        // contains %2 is not expanded by the message.
        RaiseScriptError(engine(), QStringLiteral("Can't export file %1\n%2").arg(strFile, e.GetMessage()));
    } catch (const std::exception& e) {
        // what() returns bytes, decoded here with the system's local encoding.
        RaiseScriptError(
            engine(),
            QStringLiteral("Can't export file %1\n%2").arg(strFile, QString::fromLocal8Bit(e.what())));
    }
}
