/*
 * Converts materials between a flat map of parameters and a small XML document, and loads them
 * from disk. GetDefaultMaterial reads the file, parses it with ReadMaterial and then makes the
 * picture paths independent of the current directory. Writing keeps paths as they are in the map;
 * only loading from a file resolves them, since only then is the folder known.
 */
#include "material_file.h"

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/Materials.h>

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFileInfo>

namespace {

// Picture entries are the keys ending in "-name" ("diffuse-texture-name", "reflection-mask-name" ...).
bool IsPictureKey(const QString& key)
{
    return key.endsWith("-name");
}

QString ResolvePictureName(const QString& value, const QString& folder)
{
    QString path = value;
    // Files written on other systems spell resource and file paths with backslashes
    // (":\textures\env1 high.hdr").
    path.replace('\\', '/');
    // The slashes are unified first so that these tests and cleanPath see one spelling. Empty,
    // absolute and resource paths stay as they are; "../tex/a.png" in the folder "/m/wood" becomes
    // "/m/tex/a.png".
    if (path.isEmpty() || QDir::isAbsolutePath(path) || path.startsWith(':'))
        return path;
    return QDir::cleanPath(folder + '/' + path);
}

} // namespace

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
        // Values are stored as text, so a number written here comes back from ReadMaterial as a
        // string. A type QVariant cannot convert to text is written as an empty value.
        parameter.setAttribute("value", it.value().toString());
        root.appendChild(parameter);
    }
    return document.toByteArray(2);
}

void ReadMaterial(const QByteArray& data, QString& name, QVariantMap& parameters)
{
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(data, &error, &line, &column))
        throw InvalidParameterException(
            "ReadMaterial", "data",
            QString("The material is not a valid XML document (line %1, column %2: %3)")
                .arg(line)
                .arg(column)
                .arg(error));
    const QDomElement root = document.documentElement();
    if (root.tagName() != "material")
        throw InvalidParameterException(
            "ReadMaterial", "data",
            QString("The material document has the root '%1' instead of 'material'").arg(root.tagName()));

    // Collected apart from the output arguments, which are assigned only at the end, so a document
    // that is refused leaves the caller's name and parameters untouched.
    QVariantMap result;
    for (QDomElement e = root.firstChildElement("parameter"); !e.isNull();
         e = e.nextSiblingElement("parameter")) {
        const QString key = e.attribute("name");
        if (key.isEmpty())
            continue;
        // When a name occurs twice, the later parameter replaces the earlier one.
        result.insert(key, e.attribute("value"));
    }
    name = root.attribute("name");
    parameters = result;
}

QVariantMap GetDefaultMaterial(const QString& mtlPath)
{
    QByteArray data;
    try {
        data = ReadAllFile(mtlPath);
    } catch (const Exception& e) {
        // Read and parse errors both become LoadingException, so callers handle one type. Passing
        // both texts in one arg call keeps a "%2" inside the path from being taken for the
        // placeholder.
        throw LoadingException(QString("Cannot load the material '%1': %2").arg(mtlPath, e.GetMessage()));
    }

    QString name;
    QVariantMap parameters;
    try {
        ReadMaterial(data, name, parameters);
    } catch (const Exception& e) {
        throw LoadingException(QString("Cannot load the material '%1': %2").arg(mtlPath, e.GetMessage()));
    }

    // Pictures are relative to the material file, so its folder is made absolute before they are
    // joined to it.
    const QString folder = QFileInfo(mtlPath).absolutePath();
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        if (IsPictureKey(it.key()))
            it.value() = ResolvePictureName(it.value().toString(), folder);
    }
    return parameters;
}
