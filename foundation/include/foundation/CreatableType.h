// Registration of classes that the host creates by their creatable id.
//
// Header-only: the foundation library itself never links libvorta, while every deliverable
// that registers creatable classes does.
#pragma once

#include <vorta/Serialization.h>

#include <QByteArray>
#include <QDebug>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <type_traits>

namespace CreatableTypeFunctions {

// As with Qt's meta-types, the untyped pointers below point at a T.

// A new default instance (no parent) when there is nothing to copy; creatable classes cannot
// be copied, so a copy request gives null and creates nothing.
template <typename T> void* Construct(const void* copy)
{
    if (copy)
        return nullptr;
    return new T;
}

// Deletes through the virtual destructor; null does nothing.
template <typename T> void Destroy(void* object)
{
    delete static_cast<T*>(object);
}

template <typename T> QObject* Create()
{
    return new T;
}

// T::staticClassName() where the class has one (every creatable class does), else null.
template <typename T, typename = void> struct OwnId
{
    static const char* Get() { return nullptr; }
};
template <typename T> struct OwnId<T, std::void_t<decltype(T::staticClassName())>>
{
    static const char* Get() { return T::staticClassName(); }
};

} // namespace CreatableTypeFunctions

// The name a creatable id is registered under: lower case, UTF-8.
inline QByteArray CreatableRegistryName(const char* id)
{
    return QString::fromUtf8(id).toLower().toUtf8();
}

// Registers T under its creatable id (T::staticClassName() when id is null) with Qt's meta-type
// registry and with the host's creatable-class table, through which objects are created by id.
// Returns the meta-type number; callers may ignore it.
template <typename T> int RegisterCreatableType(const char* id = nullptr)
{
    static_assert(std::is_base_of<QObject, T>::value, "creatable classes are QObjects");
    static_assert(std::has_virtual_destructor<T>::value, "creatable classes are deleted through their base");

    if (!id)
        id = CreatableTypeFunctions::OwnId<T>::Get();
    if (!id || !*id) {
        qWarning("RegisterCreatableType: a class without a creatable id was not registered");
        return -1;
    }
    const QByteArray name = CreatableRegistryName(id);

    CreatableClass entry;
    entry.registryName = name;
    entry.construct = &CreatableTypeFunctions::Construct<T>;
    entry.destroy = &CreatableTypeFunctions::Destroy<T>;
    entry.create = &CreatableTypeFunctions::Create<T>;
    entry.serializable = std::is_base_of<ISerializable, T>::value;
    entry.metaObject = &T::staticMetaObject;
    RegisterCreatableClass(entry);

    // Qt 5 still takes a type by name with these two functions (deprecated), which keeps the id
    // known to QMetaType::type(); it cannot create such types, hence the table above.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const int type = QMetaType::registerType(name.constData(), &CreatableTypeFunctions::Destroy<T>,
                                             &CreatableTypeFunctions::Construct<T>);
    QT_WARNING_POP
    return type;
}
