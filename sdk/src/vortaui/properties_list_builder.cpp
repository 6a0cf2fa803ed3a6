/*
 * Collects a description of a property panel as a flat list of maps, without creating any widgets.
 * The constructor puts the title first and each Add call appends one map, so the list is never
 * empty and keeps the order of the calls. A type key tells a reader which other keys to expect.
 * Arguments are stored unchecked.
 */
#include <vortaui/PropertiesList.h>

namespace {

// Starts a map with its type tag; the callers add their own keys before appending it.
QVariantMap entry(const char* type)
{
    QVariantMap map;
    map.insert(QStringLiteral("type"), QString::fromLatin1(type));
    return map;
}

} // namespace

PropertiesListBuilder::PropertiesListBuilder(const QString& title)
{
    QVariantMap map = entry("title");
    map.insert(QStringLiteral("text"), title);
    m_entries.append(map);
}

// A panel is an entry like the others and does not contain the ones added after it; their position
// in the list is the sole link.
void PropertiesListBuilder::AddPanel(const QString& title)
{
    QVariantMap map = entry("panel");
    map.insert(QStringLiteral("text"), title);
    m_entries.append(map);
}

void PropertiesListBuilder::AddSlider(const QString& label, const QString& property, float min, float max,
                                      int style, int precision)
{
    QVariantMap map = entry("slider");
    map.insert(QStringLiteral("label"), label);
    map.insert(QStringLiteral("property"), property);
    // The limits go in as floats and are not put in order here, so a reader has to cope with a
    // minimum above the maximum.
    map.insert(QStringLiteral("min"), min);
    map.insert(QStringLiteral("max"), max);
    map.insert(QStringLiteral("style"), style);
    map.insert(QStringLiteral("precision"), precision);
    m_entries.append(map);
}

void PropertiesListBuilder::AddPercentSlider(const QString& label, const QString& property, bool flag)
{
    QVariantMap map = entry("percent");
    map.insert(QStringLiteral("label"), label);
    map.insert(QStringLiteral("property"), property);
    map.insert(QStringLiteral("flag"), flag);
    m_entries.append(map);
}

void PropertiesListBuilder::AddCheckBox(const QString& label, const QString& property, eOrder order)
{
    QVariantMap map = entry("checkbox");
    map.insert(QStringLiteral("label"), label);
    map.insert(QStringLiteral("property"), property);
    // Stored as a plain int, so a reader needs no registered enum type to unpack it.
    map.insert(QStringLiteral("order"), static_cast<int>(order));
    m_entries.append(map);
}

void PropertiesListBuilder::AddComboBox(const QString& label, const QString& property, bool flag1, bool flag2)
{
    QVariantMap map = entry("combobox");
    map.insert(QStringLiteral("label"), label);
    map.insert(QStringLiteral("property"), property);
    map.insert(QStringLiteral("flag1"), flag1);
    map.insert(QStringLiteral("flag2"), flag2);
    m_entries.append(map);
}

// The slot is kept as text; nothing is connected at this point.
void PropertiesListBuilder::AddButton(const QString& label, const QString& slot)
{
    QVariantMap map = entry("button");
    map.insert(QStringLiteral("label"), label);
    map.insert(QStringLiteral("slot"), slot);
    m_entries.append(map);
}

void PropertiesListBuilder::AddLabel(const QString& text, int flags, eOrder order, eSide side,
                                     const QString& property)
{
    QVariantMap map = entry("label");
    map.insert(QStringLiteral("text"), text);
    map.insert(QStringLiteral("flags"), flags);
    map.insert(QStringLiteral("order"), static_cast<int>(order));
    map.insert(QStringLiteral("side"), static_cast<int>(side));
    // The key is present even when the property is empty.
    map.insert(QStringLiteral("property"), property);
    m_entries.append(map);
}

// The reference points into the builder: it must not outlive it, and later Add calls show through
// it.
const QList<QVariantMap>& PropertiesListBuilder::GetProperties() const
{
    return m_entries;
}

// Returns a list of its own, which stays unchanged by later Add calls and may outlive the builder.
PropertiesListBuilder::operator QList<QVariantMap>() const
{
    return m_entries;
}
