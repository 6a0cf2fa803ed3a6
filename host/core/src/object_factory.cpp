/*
 * Creates objects from a class id. An unknown id gives null, while a known class that yields no
 * object throws.
 */
#include <hostcore/object_factory.h>

#include <vorta/Exceptions.h>

namespace {

QObject* CreateFromEntry(const CreatableClass* entry, const QString& classId)
{
    if (!entry)
        return nullptr;
    // An entry without a create function is treated like a failed creation.
    QObject* object = entry->create ? entry->create() : nullptr;
    if (!object)
        throw FactoryException(QStringLiteral("Can't create an object of class '%1'").arg(classId));
    return object;
}

} // namespace

QObject* ObjectFactory::Create(const QString& classId)
{
    return CreateFromEntry(FindCreatableClass(classId), classId);
}

QObject* SerializableObjectFactory::Create(const QString& classId)
{
    const CreatableClass* entry = FindCreatableClass(classId);
    // A class not marked serializable looks just like an unknown one to the caller.
    if (!entry || !entry->serializable)
        return nullptr;
    return CreateFromEntry(entry, classId);
}
