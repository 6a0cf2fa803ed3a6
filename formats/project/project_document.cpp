#include "project_document.h"

#include "value_text.h"

#include <vorta/Exceptions.h>

#include <QTextStream>
#include <QVector>

namespace {

const char kReferenceNamespace[] = "http://www.quorvex.com/cartana/project/ref";
const char kValueNamespace[] = "http://www.quorvex.com/cartana/project/val";

struct Attribute
{
    QString name;
    QString value;
};

// Reads an element's attribute names from the start tag that QDom writes for a shallow copy
// of it: a space, then name="value" for each attribute, the double quote escaped inside values
// (">" is not, so the tag's end is found by walking the attributes, not by searching).
QVector<QString> AttributeNamesFromMarkup(const QDomElement& element)
{
    QString markup;
    {
        QTextStream stream(&markup);
        element.cloneNode(false).save(stream, 0);
    }
    QVector<QString> names;
    const int n = markup.size();
    int i = markup.indexOf(' ');
    while (i >= 0 && i < n) {
        while (i < n && markup.at(i).isSpace())
            ++i;
        if (i >= n || markup.at(i) == '/' || markup.at(i) == '>')
            break;
        const int equals = markup.indexOf('=', i);
        if (equals < 0 || equals + 1 >= n || markup.at(equals + 1) != '"')
            break;
        const int close = markup.indexOf('"', equals + 2);
        if (close < 0)
            break;
        names.append(markup.mid(i, equals - i));
        i = close + 1;
    }
    return names;
}

// Every attribute of element. QDomNamedNodeMap::item(i) walks its hash from the start, so
// going through a record of many items (a long children list) that way takes quadratic time;
// such elements take the route through their markup, whose values come from the DOM.
QVector<Attribute> ElementAttributes(const QDomElement& element)
{
    const QDomNamedNodeMap map = element.attributes();
    const int count = map.count();
    QVector<Attribute> attributes;
    attributes.reserve(count);
    if (count <= 32) {
        for (int i = 0; i < count; ++i) {
            const QDomAttr attribute = map.item(i).toAttr();
            attributes.append({attribute.name(), attribute.value()});
        }
        return attributes;
    }
    const QVector<QString> names = AttributeNamesFromMarkup(element);
    if (names.size() == count) {
        for (const QString& name : names)
            attributes.append({name, element.attribute(name)});
        return attributes;
    }
    // Markup of an unexpected shape: the slow walk is still right.
    for (int i = 0; i < count; ++i) {
        const QDomAttr attribute = map.item(i).toAttr();
        attributes.append({attribute.name(), attribute.value()});
    }
    return attributes;
}

QDomElement ProjectRoot(const QDomDocument& document)
{
    QDomNodeList candidates = document.elementsByTagName(QStringLiteral("cartana"));
    if (candidates.count() != 1) {
        candidates = document.elementsByTagName(QStringLiteral("mockup"));
        if (candidates.count() != 1)
            throw LoadingException(QStringLiteral("Unsupported project format"));
    }
    const QDomElement root = candidates.item(0).toElement();
    if (root.isNull())
        throw LoadingException(QStringLiteral("Project corrupted: can't load the root node"));
    return root;
}

void ReadObjectElement(const QDomElement& element, ObjectRecordList& records)
{
    const QString classId = element.attribute(QStringLiteral("class"));
    if (classId.isEmpty())
        throw LoadingException(QStringLiteral("object's class attribute is empty"));
    ObjectRecord* record = records.Add(classId);
    const QLatin1String referencePrefix("ref:");
    const QLatin1String valuePrefix("val:");
    for (const Attribute& attribute : ElementAttributes(element)) {
        if (attribute.name.startsWith(referencePrefix)) {
            bool ok = false;
            const uint index = attribute.value.toUInt(&ok, 10);
            if (!ok)
                throw LoadingException(QStringLiteral("bad reference value"));
            record->References().insert(attribute.name.mid(referencePrefix.size()), index);
        } else if (attribute.name.startsWith(valuePrefix)) {
            // Never a null string: an empty value is a value, not a missing one.
            const QString text = attribute.value.isNull() ? QStringLiteral("") : attribute.value;
            record->Values().insert(attribute.name.mid(valuePrefix.size()), text);
        }
    }
}

} // namespace

QDomDocument WriteProjectDocument(const ObjectRecordList& records)
{
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version='1.0' encoding='UTF-8'")));
    QDomElement root = document.createElement(QStringLiteral("cartana"));
    document.appendChild(root);
    root.setAttribute(QStringLiteral("xmlns:ref"), QString::fromLatin1(kReferenceNamespace));
    root.setAttribute(QStringLiteral("xmlns:val"), QString::fromLatin1(kValueNamespace));
    for (int i = 0; i < records.Count(); ++i) {
        const ObjectRecord* record = records.At(i);
        QDomElement element = document.createElement(QStringLiteral("object"));
        element.setAttribute(QStringLiteral("class"), record->ClassId());
        const QMap<QString, quint64>& references = record->References();
        for (auto it = references.cbegin(); it != references.cend(); ++it)
            element.setAttribute(QStringLiteral("ref:") + it.key(), QString::number(it.value()));
        const QMap<QString, QVariant>& values = record->Values();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            element.setAttribute(QStringLiteral("val:") + it.key(), ValueText(it.value()));
        root.appendChild(element);
    }
    return document;
}

QByteArray ProjectDocumentBytes(const QDomDocument& document)
{
    QByteArray bytes = document.toByteArray(1);
    // U+FFFE and U+FFFF are valid in a QString, but Qt's XML reader takes either one for the end
    // of its input, so a single one in any text would leave the whole file unreadable. Written as
    // character references they read back as themselves. In UTF-8 these byte triples are never
    // part of another character.
    static const char kNonCharacters[2][4] = {"\xEF\xBF\xBE", "\xEF\xBF\xBF"};
    static const char kReferences[2][9] = {"&#xfffe;", "&#xffff;"};
    for (int i = 0; i < 2; ++i) {
        if (bytes.contains(kNonCharacters[i]))
            bytes.replace(kNonCharacters[i], kReferences[i]);
    }
    // A NUL (a UTF-16 project can carry one in) written raw makes the file unreadable; the
    // reader takes its character reference back as the NUL. In UTF-8 a zero byte is only ever
    // that character.
    if (bytes.contains('\0'))
        bytes.replace(QByteArray(1, '\0'), QByteArrayLiteral("&#x0;"));
    return bytes;
}

void ReadProjectDocument(const QDomDocument& document, ObjectRecordList& records)
{
    try {
        const QDomElement root = ProjectRoot(document);
        for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
            const QDomElement element = node.toElement();
            if (!element.isNull() && element.tagName() == QLatin1String("object"))
                ReadObjectElement(element, records);
        }
    } catch (const Exception&) {
        records.Reset();
        throw;
    }
}
