/*
 * Builds the list of shapes that the panel shows from the registered generators. External model
 * entries are set apart, the rest is sorted by name, and the external ones and then the light
 * follow. A filter text narrows the finished list, so the order stays and the light can be
 * filtered out too.
 */
#include "shape_list.h"

#include <QPixmap>
#include <algorithm>

namespace shapes {

const char* const kExternalModelId = "generator.external.model";
const char* const kLightId = "node.light";
const char* const kGroupId = "node.group";

GeneratorInfo LightShape()
{
    return GeneratorInfo{QString::fromLatin1(kLightId), QStringLiteral("Light"),
                         QPixmap(QStringLiteral(":/objectcreator/light.png"))};
}

QList<GeneratorInfo> BuildShapeList(const QList<GeneratorInfo>& registry, const QString& text)
{
    QList<GeneratorInfo> list;
    QList<GeneratorInfo> externalModels;
    for (const GeneratorInfo& entry : registry) {
        if (entry.id == QLatin1String(kExternalModelId))
            externalModels.append(entry);
        else
            list.append(entry);
    }
    // The comparison is case-sensitive, so "Zone" comes before "arch"; entries of equal name keep
    // their registry order.
    std::stable_sort(list.begin(), list.end(),
                     [](const GeneratorInfo& a, const GeneratorInfo& b) { return a.name < b.name; });
    list.append(externalModels);
    list.append(LightShape());
    if (text.isEmpty())
        return list;

    QList<GeneratorInfo> matching;
    for (const GeneratorInfo& entry : list) {
        // Matches anywhere in the name and in either case: "IGH" finds Light.
        if (entry.name.indexOf(text, 0, Qt::CaseInsensitive) != -1)
            matching.append(entry);
    }
    return matching;
}

} // namespace shapes
