#include "project_document.h"

#include "value_text.h"

#include <vorta/Exceptions.h>

#include <QTextStream>
#include <QVector>

#include <algorithm>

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

bool MarkupAt(const QString& text, int i, QLatin1String what)
{
    return QStringRef(&text, i, qMin(what.size(), text.size() - i)) == what;
}

// The index just after the first end after from, or the text's end when there is none.
int IndexPast(const QString& text, int from, QLatin1String end)
{
    const int at = text.indexOf(end, from);
    return at < 0 ? text.size() : at + end.size();
}

struct AttributeMarkup
{
    QStringRef name;
    QStringRef whole; // the space before it, name="value"
};

// QDom writes an element's attributes in the order of its hash table, and Qt seeds hash tables
// afresh in every process, so the same scene would come out in a different order at each save.
// The DOM does not keep the order in which the attributes were set, so each start tag's
// attributes are sorted by name instead; for a project this is the writer's own order anyway
// ("class", then "ref:" and "val:" in key order, as the record's maps hold them). Attributes
// move whole, exactly as QDom escaped them (a value holds no raw double quote), so the bytes
// differ from QDom's only in that order.
QString WithSortedAttributes(const QString& markup)
{
    const int n = markup.size();
    QString sorted;
    sorted.reserve(n);
    QVector<AttributeMarkup> attributes;
    int copied = 0;
    int i = 0;
    while ((i = markup.indexOf('<', i)) >= 0) {
        // Comments, CDATA sections and processing instructions may hold a raw '<'.
        if (MarkupAt(markup, i, QLatin1String("<!--"))) {
            i = IndexPast(markup, i + 4, QLatin1String("-->"));
            continue;
        }
        if (MarkupAt(markup, i, QLatin1String("<![CDATA["))) {
            i = IndexPast(markup, i + 9, QLatin1String("]]>"));
            continue;
        }
        if (MarkupAt(markup, i, QLatin1String("<?"))) {
            i = IndexPast(markup, i + 2, QLatin1String("?>"));
            continue;
        }
        // A document type's subset has markup of its own; project documents never have one.
        if (MarkupAt(markup, i, QLatin1String("<!")))
            break;
        if (MarkupAt(markup, i, QLatin1String("</"))) {
            i += 2;
            continue;
        }
        // A start tag as QDom writes it: the name, ' name="value"' for each attribute, then
        // '>' or '/>'. One of another shape is left as it is.
        int j = i + 1;
        while (j < n && markup.at(j) != ' ' && markup.at(j) != '/' && markup.at(j) != '>')
            ++j;
        const int first = j;
        attributes.clear();
        while (j < n && markup.at(j) == ' ') {
            const int equals = markup.indexOf(QLatin1String("=\""), j + 1);
            const int close = equals < 0 ? -1 : markup.indexOf('"', equals + 2);
            if (close < 0)
                break;
            attributes.append(
                {QStringRef(&markup, j + 1, equals - j - 1), QStringRef(&markup, j, close + 1 - j)});
            j = close + 1;
        }
        const bool tagEnds = j < n && (markup.at(j) == '>' || markup.at(j) == '/');
        if (tagEnds && attributes.size() > 1) {
            std::sort(attributes.begin(), attributes.end(),
                      [](const AttributeMarkup& a, const AttributeMarkup& b) {
                          return a.name < b.name || (a.name == b.name && a.whole < b.whole);
                      });
            sorted.append(QStringRef(&markup, copied, first - copied));
            for (const AttributeMarkup& attribute : attributes)
                sorted.append(attribute.whole);
            copied = j;
        }
        i = j;
    }
    sorted.append(QStringRef(&markup, copied, n - copied));
    return sorted;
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
    QByteArray bytes = WithSortedAttributes(document.toString(1)).toUtf8();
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
