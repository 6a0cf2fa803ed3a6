// The records that lists of objects and maps of values become: "system.list" and "system.map".
#pragma once

#include <vorta/Serialization.h>

#include <QObject>
#include <QVariantMap>

class QObjectListSerializationAdapter : public QObject, public ISerializable
{
    Q_OBJECT
    Q_INTERFACES(ISerializable)
public:
    QObjectListSerializationAdapter();
    explicit QObjectListSerializationAdapter(const QObjectList& list);
    ~QObjectListSerializationAdapter() override;

    // The loader recognises the adapter by this very pointer.
    static const char* staticClassName();

    const char* ClassName() const override;
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;
    void OnLoaded() override {}

    QObjectList list;
};

class QVariantMapSerializationAdapter : public QObject, public ISerializable
{
    Q_OBJECT
    Q_INTERFACES(ISerializable)
public:
    QVariantMapSerializationAdapter();
    explicit QVariantMapSerializationAdapter(const QVariantMap& map);
    ~QVariantMapSerializationAdapter() override;

    static const char* staticClassName();

    const char* ClassName() const override;
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;
    void OnLoaded() override {}

    QVariantMap map;
};

// The "count" value of a container record as an unsigned number (0 when it is not one).
quint32 ContainerCount(const QVariant& count);
