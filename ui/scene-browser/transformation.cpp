/*
 * Describes nine sliders for a property list and carries their values to and from a node's
 * transformation interface. The accessors in the header all end in Read or Write, which take
 * member function pointers to choose the vector and an index to choose the axis. No value is
 * cached, so the node stays the single source. With no interface to talk to, reads give 0 and
 * writes do nothing.
 */
#include "transformation.h"

#include <vortaui/PropertiesList.h>

#include <limits>

Transformation::Transformation(INode* node, QObject* parent)
    : QObject(parent), transformations(node ? qobject_cast<ITransformations*>(node) : nullptr)
{
}

QList<QVariantMap> Transformation::GetProperties()
{
    const float largest = std::numeric_limits<float>::max();
    struct Group
    {
        const char* title;
        const char* prefix;
        float min;
        float max;
        int style;
    };
    // The prefix plus an axis letter must spell a declared Q_PROPERTY, as "Scale" and "Y" give
    // ScaleY.
    const Group groups[] = {{"Translation", "Translation", -largest, largest, 66},
                            {"Rotation", "Rotation", -180.0f, 180.0f, 1220},
                            {"Scale", "Scale", 0.0f, 10000.0f, 2120}};

    PropertiesListBuilder builder("Transformation");
    builder.AddPanel("Transformation");
    for (const Group& group : groups) {
        builder.AddLabel(group.title, 0, 0, 0, "");
        for (const char* axis : {"X", "Y", "Z"})
            builder.AddSlider(QString(axis) + ' ', QString(group.prefix) + axis, group.min, group.max,
                              group.style, 2);
    }
    return builder;
}

float Transformation::Read(Getter get, int component) const
{
    if (!transformations)
        return 0.0f;
    return (transformations->*get)()[component];
}

// The interface sets whole vectors, so the present one is read first and the other two components
// go back unchanged: writing 7.5 to component 0 of (1, 2, 3) sets (7.5, 2, 3).
void Transformation::Write(Getter get, Setter set, int component, float value)
{
    if (!transformations)
        return;
    TVec3<float> v = (transformations->*get)();
    // An exact comparison: setting the value already there must not reach the setter, or it would
    // add an undo step that changes nothing.
    if (v[component] == value)
        return;
    v[component] = value;
    (transformations->*set)(v, false);
}
