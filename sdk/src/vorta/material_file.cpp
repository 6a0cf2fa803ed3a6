#include "material_file.h"

#include <vorta/Exceptions.h>
#include <vorta/Materials.h>

#include <QDomDocument>
#include <QDomElement>

QByteArray WriteMaterialDocument(const QString& name, const QVariantMap& parameters)
{
    QDomDocument document;
    QDomElement root = document.createElement("material");
    root.setAttribute("version", "1");
    root.setAttribute("name", name);
    document.appendChild(root);
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it) {
        QDomElement parameter = document.createElement("parameter");
        parameter.setAttribute("name", it.key());
        parameter.setAttribute("value", it.value().toString());
        root.appendChild(parameter);
    }
    return document.toByteArray(2);
}
