/*
 * Keeps settings in an in-memory map and signals a change only when the stored value really
 * differs.
 */
#include <vortatest/memory_settings.h>

QVariant MemorySettings::Value(const QString& key, const QVariant& defaultValue) const
{
    return values_.value(key, defaultValue);
}

void MemorySettings::SetValue(const QString& key, const QVariant& value)
{
    const QVariant old = values_.value(key);
    // Types are compared too, because QVariant equality may convert between types. An invalid
    // value means "no entry", so it removes the key.
    if (old.isValid() == value.isValid() && old.userType() == value.userType() && old == value)
        return;
    if (value.isValid())
        values_.insert(key, value);
    else
        values_.remove(key);
    ++changes_;
    emit onValueChanged(key, value);
}
