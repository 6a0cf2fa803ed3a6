#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/Scene.h>

#include <QSet>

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
        Select(scene, scene->GetRoot()->AddLight(name.isEmpty() ? UnusedName(scene, "Light") : name));
        return true;
    }
    if (id.compare(kGroupId, Qt::CaseInsensitive) == 0) {
        Select(scene, scene->GetRoot()->AddGroup(name.isEmpty() ? UnusedName(scene, "Group") : name));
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

    INode* node = scene->GetRoot()->AddMesh(name.isEmpty() ? id : name, id);
    if (!node)
        throw Exception(QString("Cannot create an object of the kind '%1'").arg(id));
    Select(scene, node);
}
