#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/Scene.h>

#include <QSet>
#include <cmath>

namespace {

const char* const kLightId = "node.light";
const char* const kGroupId = "node.group";
const char* const kExternalModelId = "generator.external.model";

ExternalModelImporter& Importer()
{
    static ExternalModelImporter importer;
    return importer;
}

void CollectNames(const INode* node, QSet<QString>& names)
{
    if (!node)
        return;
    names.insert(node->GetName());
    for (const INode* child : node->GetChildren())
        CollectNames(child, names);
}

// "Light 1", "Light 2" ...: the first number no node of the scene carries yet.
QString UnusedName(IScene* scene, const QString& base)
{
    QSet<QString> names;
    CollectNames(scene->GetRoot(), names);
    for (int n = 1;; ++n) {
        const QString name = QString("%1 %2").arg(base).arg(n);
        if (!names.contains(name))
            return name;
    }
}

int CountLights(const INode* node)
{
    if (!node)
        return 0;
    int count = node->GetType() == NODE_TYPE_LIGHT ? 1 : 0;
    for (const INode* child : node->GetChildren())
        count += CountLights(child);
    return count;
}

// A kind title ("Light") or no name gives the numbered name; a name of the user's own stays.
QString NameFor(IScene* scene, const QString& name, const QString& base)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.compare(base, Qt::CaseInsensitive) == 0)
        return UnusedName(scene, base);
    return name;
}

// Above the origin and towards the viewer, to the viewer's left, and every second light to
// the right, so that a shape standing at the origin is lit from the front and its shadow
// falls behind it; at the origin a light would sit inside the shapes.
TVec3<float> NewLightPosition(IScene* scene, int lightsBefore)
{
    const float kToTheViewer = 35.0f;
    const float kToTheSide = 25.0f;
    const float kHeight = 45.0f;
    const IFreeCamera* camera = scene->GetCamera();
    const float h = (camera ? camera->GetHAngle() : 60.0f) * float(M_PI) / 180.0f;
    const float side = lightsBefore % 2 == 0 ? kToTheSide : -kToTheSide;
    // The camera looks along (cos h, sin h) and its screen-left is (-sin h, cos h).
    return TVec3<float>{-kToTheViewer * std::cos(h) - side * std::sin(h),
                        -kToTheViewer * std::sin(h) + side * std::cos(h), kHeight};
}

INode* AddPlacedLight(IScene* scene, const QString& name)
{
    const int before = CountLights(scene->GetRoot());
    const QString lightName = NameFor(scene, name, QStringLiteral("Light"));
    scene->BeginModification();
    INode* light = nullptr;
    try {
        light = scene->GetRoot()->AddLight(lightName);
        if (auto* transform = qobject_cast<ITransformations*>(light))
            transform->SetTranslation(NewLightPosition(scene, before), false);
    } catch (...) {
        scene->CancelModification();
        throw;
    }
    scene->EndModification();
    return light;
}

void Select(IScene* scene, INode* node)
{
    if (node)
        scene->SetSelection(MakeListOfNodes(node), SELECTION_REPLACE);
}

void ImportModel(IScene* scene)
{
    if (!Importer())
        throw LogicException("Importing models is not available");
    Importer()(scene);
}

// Adds a light, a group or an imported model; false for every other id.
bool AddHostObject(IScene* scene, const QString& id, const QString& name)
{
    if (id.compare(kLightId, Qt::CaseInsensitive) == 0) {
        Select(scene, AddPlacedLight(scene, name));
        return true;
    }
    if (id.compare(kGroupId, Qt::CaseInsensitive) == 0) {
        Select(scene, scene->GetRoot()->AddGroup(NameFor(scene, name, QStringLiteral("Group"))));
        return true;
    }
    if (id.compare(kExternalModelId, Qt::CaseInsensitive) == 0) {
        ImportModel(scene);
        return true;
    }
    return false;
}

} // namespace

void SetExternalModelImporter(const ExternalModelImporter& importer)
{
    Importer() = importer;
}

bool tryAddMeshToRoot(IScene* scene, const QString& id)
{
    if (!scene)
        throw LogicException("No scene to add the object to");
    return AddHostObject(scene, id.trimmed(), QString());
}

void addMeshToRoot(IScene* scene, const QString& item)
{
    // The drop hands over the empty entry after the last ";".
    if (item.trimmed().isEmpty())
        return;
    if (!scene)
        throw LogicException("No scene to add the object to");
    const int comma = item.indexOf(',');
    const QString id = (comma < 0 ? item : item.left(comma)).trimmed();
    const QString name = comma < 0 ? QString() : item.mid(comma + 1);
    if (id.isEmpty())
        throw Exception(QString("No object kind in '%1'").arg(item));
    if (AddHostObject(scene, id, name))
        return;

    // The shapes are built around the origin: the new one stands on the floor, and one undo
    // removes it.
    scene->BeginModification();
    INode* node = nullptr;
    try {
        node = scene->GetRoot()->AddMesh(name.isEmpty() ? id : name, id);
        if (!node)
            throw Exception(QString("Cannot create an object of the kind '%1'").arg(id));
        if (auto* mesh = qobject_cast<IMeshNode*>(node))
            mesh->PutToTheFloor();
    } catch (...) {
        scene->CancelModification();
        throw;
    }
    scene->EndModification();
    Select(scene, node);
}
