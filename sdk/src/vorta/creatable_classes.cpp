// The process-wide table of classes creatable by id. Qt 5's QMetaType cannot create types
// registered by name only, so creation by id goes through this table.
#include <vorta/Exceptions.h>
#include <vorta/Serialization.h>

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <deque>

namespace {

struct CreatableTable
{
    QMutex mutex;
    // Entries are never removed, so pointers handed out stay valid; a later registration of
    // an id gets a new entry and the index points at it.
    std::deque<CreatableClass> entries;
    QHash<QByteArray, int> index;
};

CreatableTable& Table()
{
    static CreatableTable table;
    return table;
}

QByteArray LowerCaseId(const QString& classId)
{
    return classId.toLower().toUtf8();
}

} // namespace

int RegisterCreatableClass(const CreatableClass& entry)
{
    CreatableTable& table = Table();
    QMutexLocker lock(&table.mutex);
    CreatableClass stored = entry;
    stored.registryName = LowerCaseId(QString::fromUtf8(entry.registryName));
    table.entries.push_back(stored);
    const int number = int(table.entries.size()) - 1;
    table.index.insert(stored.registryName, number);
    return number;
}

const CreatableClass* FindCreatableClass(const QString& classId)
{
    CreatableTable& table = Table();
    QMutexLocker lock(&table.mutex);
    const auto it = table.index.constFind(LowerCaseId(classId));
    if (it == table.index.constEnd())
        return nullptr;
    return &table.entries[size_t(it.value())];
}

QObject* CreateObjectById(const QString& classId)
{
    const CreatableClass* entry = FindCreatableClass(classId);
    if (!entry)
        return nullptr;
    QObject* object = entry->create ? entry->create() : nullptr;
    if (!object)
        throw FactoryException(QString("Cannot create an object of class '%1'").arg(classId));
    return object;
}
