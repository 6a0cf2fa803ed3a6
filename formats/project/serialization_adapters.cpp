/*
 * Turns a list of objects or a map of values into one record of numbered entries, and back again.
 * Save writes the number of entries and then each entry under a key made from its position; Load
 * reads that number and asks for the same keys in turn, so both must build their keys alike. A
 * saver wraps its list or map in an adapter, names the record after staticClassName and lets Save
 * fill it.
 */
#include "serialization_adapters.h"

#include <vorta/Exceptions.h>

namespace {

// Both name functions hand out this one array, so a comparison by address matches and not just one
// by text.
const char kListClassId[] = "system.list";
const char kMapClassId[] = "system.map";

QString ItemKey(quint32 i)
{
    return QStringLiteral("item%1").arg(i);
}

} // namespace

quint32 ContainerCount(const QVariant& count)
{
    // A count that comes as the text "3" gives 3; the text "abc" gives 0, and the loading loops
    // then do not run at all.
    return count.toUInt();
}

QObjectListSerializationAdapter::QObjectListSerializationAdapter() = default;

QObjectListSerializationAdapter::QObjectListSerializationAdapter(const QObjectList& list) : list(list) {}

QObjectListSerializationAdapter::~QObjectListSerializationAdapter() = default;

const char* QObjectListSerializationAdapter::staticClassName()
{
    return kListClassId;
}

const char* QObjectListSerializationAdapter::ClassName() const
{
    return staticClassName();
}

void QObjectListSerializationAdapter::Save(ISaver* saver)
{
    // The count includes null and excluded objects, for which SaverToList stores no reference. A
    // list of A, null, B becomes count 3 with item0 and item2, so B keeps its position.
    saver->SaveValue(QStringLiteral("count"), int(list.size()));
    for (int i = 0; i < list.size(); ++i)
        saver->SaveObject(ItemKey(quint32(i)), list.at(i));
}

void QObjectListSerializationAdapter::Load(ILoader* loader)
{
    const quint32 count = ContainerCount(loader->Value(QStringLiteral("count"), 0));
    for (quint32 i = 0; i < count; ++i)
        list.append(loader->Object(ItemKey(i)));
}

QVariantMapSerializationAdapter::QVariantMapSerializationAdapter() = default;

QVariantMapSerializationAdapter::QVariantMapSerializationAdapter(const QVariantMap& map) : map(map) {}

QVariantMapSerializationAdapter::~QVariantMapSerializationAdapter() = default;

const char* QVariantMapSerializationAdapter::staticClassName()
{
    return kMapClassId;
}

const char* QVariantMapSerializationAdapter::ClassName() const
{
    return staticClassName();
}

void QVariantMapSerializationAdapter::Save(ISaver* saver)
{
    saver->SaveValue(QStringLiteral("count"), int(map.size()));
    int i = 0;
    // QVariantMap is walked in key order, so the numbers follow the sorted keys: {b: 2, a: 1}
    // gives var0 = a, val0 = 1, var1 = b, val1 = 2.
    for (auto it = map.cbegin(); it != map.cend(); ++it, ++i) {
        saver->SaveValue(QStringLiteral("var%1").arg(i), it.key());
        saver->SaveValue(QStringLiteral("val%1").arg(i), it.value());
    }
}

void QVariantMapSerializationAdapter::Load(ILoader* loader)
{
    const quint32 count = ContainerCount(loader->Value(QStringLiteral("count"), 0));
    // The loop ends at the first missing entry, so a false count cannot make it run on.
    for (quint32 i = 0; i < count; ++i) {
        const QVariant key = loader->Value(QStringLiteral("var%1").arg(i), QVariant());
        const QVariant value = loader->Value(QStringLiteral("val%1").arg(i), QVariant());
        // An entry that is there counts, an empty text included.
        if (!key.isValid() || !value.isValid())
            throw LoadingException(QStringLiteral("Can't load QVariantMap item #%1").arg(i));
        // If a record names the same key twice, the later entry replaces the earlier one.
        map[key.toString()] = value;
    }
}
