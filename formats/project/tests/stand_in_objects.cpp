#include "stand_in_objects.h"

#include <foundation/CreatableType.h>
#include <vorta/Exceptions.h>

namespace {

QSet<StandInObject*>& LiveSet()
{
    static QSet<StandInObject*> live;
    return live;
}

QObject* CreateNothing()
{
    return nullptr;
}

} // namespace

StandInObject::StandInObject()
{
    LiveSet().insert(this);
}

// Runs after the derived destructor, when the address is needed only as the key to remove.
StandInObject::~StandInObject()
{
    LiveSet().remove(this);
}

// Relies on the object name set by LogLoad: a scene titled "Main" logs "load:Main" first and
// "loaded:Main" here.
void StandInObject::OnLoaded()
{
    ++onLoadedCalls;
    Log().append(QStringLiteral("loaded:") + objectName());
}

int StandInObject::LiveCount()
{
    return LiveSet().size();
}

// Returns a copy, so a caller may delete objects while iterating; each deletion changes the static
// set and leaves the copy as it was.
QSet<StandInObject*> StandInObject::Live()
{
    return LiveSet();
}

QStringList& StandInObject::Log()
{
    static QStringList log;
    return log;
}

void StandInObject::LogLoad(const QString& name)
{
    ++loadCalls;
    setObjectName(name);
    Log().append(QStringLiteral("load:") + name);
}

void StandInScene::Save(ISaver* saver)
{
    saver->SaveValue(QStringLiteral("title"), title);
    saver->SaveObject(QStringLiteral("root"), root);
    saver->SaveVariantMap(QStringLiteral("metadata"), metadata);
}

void StandInScene::Load(ILoader* loader)
{
    title = loader->Value(QStringLiteral("title"), title).toString();
    // Logged before any referenced object is requested, so a load triggered by such a request
    // appears after its owner in the log.
    LogLoad(title);
    root = loader->Object(QStringLiteral("root"));
    metadata = loader->VariantMap(QStringLiteral("metadata"));
}

void StandInGroup::Save(ISaver* saver)
{
    saver->SaveObject(QStringLiteral("scene"), scene);
    saver->SaveObject(QStringLiteral("parent"), parentNode);
    saver->SaveObjectList(QStringLiteral("children"), children);
    saver->SaveValue(QStringLiteral("name"), name);
}

void StandInGroup::Load(ILoader* loader)
{
    name = loader->Value(QStringLiteral("name"), name).toString();
    LogLoad(name);
    scene = loader->Object(QStringLiteral("scene"));
    parentNode = loader->Object(QStringLiteral("parent"));
    children = loader->ObjectList(QStringLiteral("children"));
}

void StandInMesh::Save(ISaver* saver)
{
    saver->SaveObject(QStringLiteral("scene"), scene);
    saver->SaveObject(QStringLiteral("parent"), parentNode);
    saver->SaveValue(QStringLiteral("name"), name);
    saver->SaveValue(QStringLiteral("width"), width);
    saver->SaveValue(QStringLiteral("depth"), depth);
    saver->SaveValue(QStringLiteral("segments"), segments);
    saver->SaveValue(QStringLiteral("visible"), visible);
    saver->SaveValue(QStringLiteral("tint"), tint);
}

void StandInMesh::Load(ILoader* loader)
{
    name = loader->Value(QStringLiteral("name"), name).toString();
    LogLoad(name);
    scene = loader->Object(QStringLiteral("scene"));
    parentNode = loader->Object(QStringLiteral("parent"));
    width = loader->Value(QStringLiteral("width"), width).toFloat();
    depth = loader->Value(QStringLiteral("depth"), depth).toDouble();
    segments = loader->Value(QStringLiteral("segments"), segments).toInt();
    visible = loader->Value(QStringLiteral("visible"), visible).toBool();
    // The colour is exchanged as text: default white goes in as "#ffffffff", and QColor parses
    // that form as well as the six-digit "#ffffff".
    tint = QColor(loader->Value(QStringLiteral("tint"), tint.name(QColor::HexArgb)).toString());
}

void StandInProbe::Save(ISaver* saver)
{
    saver->SaveValue(QStringLiteral("value"), value);
    saver->SaveObject(QStringLiteral("a"), a);
    saver->SaveObject(QStringLiteral("b"), b);
    saver->SaveObjectList(QStringLiteral("list"), list);
    saver->SaveVariantMap(QStringLiteral("map"), map);
}

void StandInProbe::Load(ILoader* loader)
{
    value = loader->Value(QStringLiteral("value"), QVariant());
    // A value with no text form, such as a list, is logged as a bare "load:".
    LogLoad(value.toString());
    className = loader->ClassName();
    context = loader->Context();
    // Raw pointers, unlike the QPointer members of the scene and nodes, don't become null when
    // their target is deleted, which leaves OnLoaded a stale address to touch.
    a = loader->Object(QStringLiteral("a"));
    b = loader->Object(QStringLiteral("b"));
    list = loader->ObjectList(QStringLiteral("list"));
    map = loader->VariantMap(QStringLiteral("map"));
}

void StandInProbe::OnLoaded()
{
    StandInObject::OnLoaded();
    // Touches what it was given: a pointer to a deleted object shows up under a sanitizer.
    for (QObject* object : QObjectList{a, b} + list) {
        if (object)
            (void)object->objectName();
    }
}

void StandInPurger::Load(ILoader* loader)
{
    LogLoad(QStringLiteral("purger"));
    for (StandInObject* object : StandInObject::Live()) {
        if (qobject_cast<StandInMesh*>(object))
            delete object;
    }
    // Requested only once the meshes are gone, so a victim that was a live mesh is already deleted
    // here. The result is dropped because the request itself is the point.
    loader->Object(QStringLiteral("victim"));
}

void StandInFailing::Load(ILoader*)
{
    // Logged before the throw, so the attempt still leaves "load:failing" and a load count of 1.
    LogLoad(QStringLiteral("failing"));
    throw LoadingException(QStringLiteral("The failing object refuses to load"));
}

int StandInPlain::constructions = 0;

StandInPlain::StandInPlain()
{
    ++constructions;
}

void RegisterStandInClasses()
{
    // The initialiser of a function-local static runs once, so repeated calls register nothing
    // twice.
    static const bool registered = [] {
        RegisterCreatableType<StandInScene>();
        RegisterCreatableType<StandInGroup>();
        RegisterCreatableType<StandInMesh>();
        RegisterCreatableType<StandInProbe>();
        RegisterCreatableType<StandInPurger>();
        RegisterCreatableType<StandInFailing>();
        RegisterCreatableType<StandInPlain>();
        // Filled in by hand because RegisterCreatableType would install a creator that returns a
        // real object. It is marked serialisable so that StandInFactory passes the id on to
        // CreateObjectById instead of returning null early.
        CreatableClass broken;
        broken.registryName = "test.broken";
        broken.construct = nullptr;
        broken.destroy = nullptr;
        broken.create = &CreateNothing;
        broken.serializable = true;
        broken.metaObject = &StandInObject::staticMetaObject;
        RegisterCreatableClass(broken);
        return true;
    }();
    (void)registered;
}

// Counts the call before any check, so unknown and rejected ids count too. "test.plain" is
// registered but not serialisable: it gives null unless unchecked holds exactly the same text,
// including case.
QObject* StandInFactory::Create(const QString& classId)
{
    ++calls;
    const CreatableClass* entry = FindCreatableClass(classId);
    if (!entry)
        return nullptr;
    if (!entry->serializable && classId != unchecked)
        return nullptr;
    return CreateObjectById(classId);
}
