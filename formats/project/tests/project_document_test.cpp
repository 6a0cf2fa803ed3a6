// The XML form of records: what the writer puts in the document and what the reader takes
// from one, including old "mockup" files and the texts of a damaged document.
#include "project_document.h"

#include <vorta/Exceptions.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QDomDocument>

namespace {

using Refs = QMap<QString, quint64>;
using Values = QMap<QString, QVariant>;

// Namespace processing is off, so an attribute keeps its full name, such as "ref:root", in
// nodeName(). A parse error is recorded with EXPECT because an ASSERT cannot be used in a function
// that returns a value; the test then goes on with whatever was parsed.
QDomDocument Parse(const QString& text)
{
    QDomDocument document;
    QString error;
    EXPECT_TRUE(document.setContent(text, false, &error)) << error.toStdString();
    return document;
}

// The attributes of an element as name -> value, whatever their order in the file.
QMap<QString, QString> AttributesOf(const QDomElement& element)
{
    QMap<QString, QString> result;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i)
        result.insert(map.item(i).nodeName(), map.item(i).nodeValue());
    return result;
}

// Returns the message of the LoadingException, or a null string when reading succeeds, which then
// fails the caller's comparison. It also checks that a refused document leaves no records, even
// when good objects came before the bad one.
QString ReadError(const QString& text)
{
    ObjectRecordList records;
    try {
        ReadProjectDocument(Parse(text), records);
    } catch (const LoadingException& e) {
        EXPECT_TRUE(records.IsEmpty());
        return e.GetMessage();
    }
    return QString();
}

} // namespace

TEST(WriteProjectDocument, WritesOneObjectElementPerRecordInOrder)
{
    ObjectRecordList records;
    ObjectRecord* scene = records.Add("scene");
    // A reference is the position of another record in the list. Here scene (0) points to the
    // group (1), whose children are the list (2), whose item0 is the box (3).
    scene->References().insert("root", 1);
    ObjectRecord* group = records.Add("node.group");
    group->References() = Refs{{"scene", 0}, {"children", 2}};
    group->Values().insert("name", "Root");
    ObjectRecord* list = records.Add("system.list");
    list->Values().insert("count", 1);
    list->References().insert("item0", 3);
    ObjectRecord* mesh = records.Add("generator.Boxes.Box");
    // The three values cover three ways of becoming text: the float keeps all seven digits, the
    // bool becomes "true", and the colour is written with alpha first, so QColor(1, 2, 3, 4)
    // becomes #04010203.
    mesh->Values() = Values{{"width", 7.817253f}, {"visible", true}, {"tint", QColor(1, 2, 3, 4)}};
    records.Add("empty");

    // With an indent of 1 the lines are fixed: 0 is the declaration, 1 the root tag, 2 to 6 the
    // five objects with one leading space, and 7 the closing tag. The newline after it may add an
    // empty piece to the split, so the size is checked only for at least 8.
    const QByteArray bytes = WriteProjectDocument(records).toByteArray(1);
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], QByteArray("<?xml version='1.0' encoding='UTF-8'?>"));
    EXPECT_TRUE(lines[1].startsWith("<cartana "));
    for (int i = 2; i < 7; ++i)
        EXPECT_TRUE(lines[i].startsWith(" <object ")) << lines[i].constData();
    EXPECT_EQ(lines[7], QByteArray("</cartana>"));

    const QDomDocument document = Parse(QString::fromUtf8(bytes));
    const QDomElement root = document.documentElement();
    EXPECT_EQ(root.tagName(), QStringLiteral("cartana"));
    // Here the two namespace texts need only be present and different; their exact form is pinned
    // by the ProjectDocumentBytes test below.
    EXPECT_FALSE(root.attribute("xmlns:ref").isEmpty());
    EXPECT_FALSE(root.attribute("xmlns:val").isEmpty());
    EXPECT_NE(root.attribute("xmlns:ref"), root.attribute("xmlns:val"));

    using Attributes = QMap<QString, QString>;
    // Compared as maps, so these rows check which attributes exist and their texts, but not their
    // order. An extra attribute would fail the comparison as well.
    const Attributes expected[] = {
        {{"class", "scene"}, {"ref:root", "1"}},
        {{"class", "node.group"}, {"ref:scene", "0"}, {"ref:children", "2"}, {"val:name", "Root"}},
        {{"class", "system.list"}, {"val:count", "1"}, {"ref:item0", "3"}},
        {{"class", "generator.Boxes.Box"},
         {"val:width", "7.817253"},
         {"val:visible", "true"},
         {"val:tint", "#04010203"}},
        {{"class", "empty"}},
    };
    QDomElement element = root.firstChildElement();
    for (const Attributes& attributes : expected) {
        ASSERT_FALSE(element.isNull());
        EXPECT_EQ(element.tagName(), QStringLiteral("object"));
        EXPECT_EQ(AttributesOf(element), attributes);
        element = element.nextSiblingElement();
    }
    // Nothing may follow the fifth object, so the writer adds no elements of its own.
    EXPECT_TRUE(element.isNull());
}

TEST(ReadProjectDocument, TakesRecordsFromTheRootsObjectChildren)
{
    ObjectRecordList records;
    // Only direct "object" children of the root become records; text, comments, other tags and
    // nested objects are passed over. Attributes count only with the exact lower-case prefix
    // "ref:" or "val:", so "other" and "Ref:big" leave no trace. A bare "val:" is accepted and
    // gives a value with an empty key.
    ReadProjectDocument(Parse(R"(<cartana xmlns:ref="r" xmlns:val="v">
        <object class="scene" ref:root="1" val:title="A &amp; B" other="x" Ref:big="9"/>
        text <!-- comment --> <thing class="ignored"/>
        <object class="node.group" ref:scene="0" val:name="" val:="empty key">
            <object class="nested, not a record"/>
        </object>
    </cartana>)"),
                        records);
    ASSERT_EQ(records.Count(), 2);
    EXPECT_EQ(records.At(0)->ClassId(), QStringLiteral("scene"));
    EXPECT_EQ(records.At(0)->References(), (Refs{{"root", 1}}));
    EXPECT_EQ(records.At(0)->Values(), (Values{{"title", "A & B"}}));
    EXPECT_EQ(records.At(1)->ClassId(), QStringLiteral("node.group"));
    EXPECT_EQ(records.At(1)->References(), (Refs{{"scene", 0}}));
    EXPECT_EQ(records.At(1)->Values(), (Values{{"name", ""}, {"", "empty key"}}));
    // Values are text, and an empty one is not a missing one.
    EXPECT_EQ(records.At(1)->Values().value("name").userType(), int(QMetaType::QString));
    EXPECT_FALSE(records.At(1)->Values().value("name").isNull());
}

TEST(ReadProjectDocument, FindsTheRootByName)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* firstClass;
    };
    // An element named cartana is taken from any depth if it is the only one of that name;
    // otherwise the same is tried with mockup. In the fourth row there are two cartana elements,
    // so that name is passed over and the single mockup gives "d". In the last row the lone
    // cartana wins although it sits inside a mockup.
    const Case cases[] = {
        {"cartana", "<cartana><object class='a'/></cartana>", "a"},
        {"older mockup", "<mockup><object class='b'/></mockup>", "b"},
        {"cartana nested anywhere", "<x><y><cartana><object class='c'/></cartana></y></x>", "c"},
        {"two cartana, one mockup",
         "<x><cartana><object class='no'/></cartana><cartana/><mockup><object class='d'/></mockup></x>", "d"},
        {"one cartana wins over a mockup", "<mockup><cartana><object class='e'/></cartana></mockup>", "e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRecordList records;
        ReadProjectDocument(Parse(c.text), records);
        ASSERT_EQ(records.Count(), 1);
        EXPECT_EQ(records.At(0)->ClassId(), QString::fromLatin1(c.firstClass));
    }
}

TEST(ReadProjectDocument, RootWithoutObjectsGivesNoRecords)
{
    ObjectRecordList records;
    // A root without objects is no error at this level. It is the loader that refuses such a file,
    // with "The project is empty".
    ReadProjectDocument(Parse("<cartana> <notes/> </cartana>"), records);
    EXPECT_TRUE(records.IsEmpty());
}

TEST(ReadProjectDocument, ReferenceValuesAreUnsigned32BitDecimals)
{
    struct Case
    {
        const char* value;
        bool ok;
        quint64 index;
    };
    // The largest accepted index is 4294967295, which is 2^32 - 1; one more is refused although
    // the map stores quint64. Leading zeros are still decimal, so "007" is 7. Signs, hex,
    // fractions, trailing letters and an empty text are refused. The index column is not used in
    // the refused rows.
    const Case cases[] = {
        {"0", true, 0},    {"12", true, 12},         {"4294967295", true, 4294967295u},
        {"007", true, 7},  {"12x", false, 0},        {"-1", false, 0},
        {"", false, 0},    {"4294967296", false, 0}, {"0x10", false, 0},
        {"1.5", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const QString text = QStringLiteral("<cartana><object class='a' ref:k='%1'/></cartana>").arg(c.value);
        if (c.ok) {
            ObjectRecordList records;
            // The document has a single record, so 12 or 4294967295 points at nothing, and reading
            // still succeeds. Whether a reference has a target is decided later, by the loader.
            ReadProjectDocument(Parse(text), records);
            EXPECT_EQ(records.At(0)->References().value("k"), c.index);
        } else {
            EXPECT_EQ(ReadError(text), QStringLiteral("bad reference value"));
        }
    }
}

TEST(ReadProjectDocument, DamagedDocumentsGiveTheirTexts)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    // The first four rows have no usable root: a foreign name, a name that occurs twice, or the
    // wrong case, since names are case-sensitive. The last two rows start with a good object, so
    // ReadError also checks there that its record is not kept.
    const Case cases[] = {
        {"<project><object class='a'/></project>", "Unsupported project format"},
        {"<x><cartana/><cartana/></x>", "Unsupported project format"},
        {"<x><mockup/><mockup/></x>", "Unsupported project format"},
        {"<Cartana/>", "Unsupported project format"},
        {"<cartana><object/></cartana>", "object's class attribute is empty"},
        {"<cartana><object class='a'/><object class=''/></cartana>", "object's class attribute is empty"},
        {"<cartana><object class='a'/><object class='b' ref:x='y'/></cartana>", "bad reference value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadError(c.text), QString::fromLatin1(c.message));
    }
}

TEST(ReadProjectDocument, ElementWithManyAttributesReadsCompletely)
{
    // A long children list is one element with thousands of attributes; values hold the
    // characters that QDom writes unescaped ('>', apostrophes) and those it escapes.
    ObjectRecordList written;
    ObjectRecord* list = written.Add("system.list");
    const int count = 5000;
    list->Values().insert("count", count);
    // The references run from 1 to 5000 while only two records exist, which does not matter here
    // because reading does not follow them.
    for (int i = 0; i < count; ++i)
        list->References().insert(QStringLiteral("item%1").arg(i), quint64(i + 1));
    list->Values().insert("tricky", QStringLiteral("a > b 'c' \"d\" <e> &f;\n\tg"));
    // A null string is written as an empty attribute and comes back as an empty text, so the key
    // is not lost.
    list->Values().insert("empty", QString());
    // This record comes after the long element and shows that reading goes on correctly behind it.
    written.Add("after")->Values().insert("x", "1");

    ObjectRecordList records;
    ReadProjectDocument(Parse(QString::fromUtf8(WriteProjectDocument(written).toByteArray(1))), records);
    ASSERT_EQ(records.Count(), 2);
    EXPECT_EQ(records.At(0)->References(), written.At(0)->References());
    // The count went in as a number but comes back as text, since the file holds no types. Whoever
    // uses a value has to convert it.
    EXPECT_EQ(records.At(0)->Values().value("count"), QVariant("5000"));
    EXPECT_EQ(records.At(0)->Values().value("tricky"), QVariant("a > b 'c' \"d\" <e> &f;\n\tg"));
    EXPECT_EQ(records.At(0)->Values().value("empty"), QVariant(""));
    EXPECT_EQ(records.At(0)->Values().size(), 3);
    EXPECT_EQ(records.At(1)->Values(), (Values{{"x", "1"}}));
}

TEST(ProjectDocument, TextValuesSurviveTheRoundTrip)
{
    // Line breaks and tabs are the delicate ones: an XML parser turns them into spaces when they
    // stand unescaped in an attribute, so they survive only as character references.
    const QString texts[] = {
        QStringLiteral("plain"),
        QStringLiteral("  leading and trailing  "),
        QStringLiteral("<tag> & \"quotes\" 'apostrophes'"),
        QStringLiteral("line\nbreak\r\ntab\t"),
        QStringLiteral("]]> end of CDATA"),
        QStringLiteral("\u00e9\u4e2d\U0001F600"),
        QStringLiteral("C:\\Users\\me\\box.png"),
    };
    ObjectRecordList written;
    ObjectRecord* record = written.Add("a");
    for (int i = 0; i < int(std::size(texts)); ++i)
        record->Values().insert(QStringLiteral("t%1").arg(i), texts[i]);
    ObjectRecordList records;
    ReadProjectDocument(Parse(QString::fromUtf8(WriteProjectDocument(written).toByteArray(1))), records);
    ASSERT_EQ(records.Count(), 1);
    for (int i = 0; i < int(std::size(texts)); ++i)
        EXPECT_EQ(records.At(0)->Values().value(QStringLiteral("t%1").arg(i)).toString(), texts[i]) << i;
}

TEST(ProjectDocumentBytes, WritesEveryAttributeInTheWritersOrder)
{
    // Keys go in out of order; the maps hand them over in key order, which is also the order
    // of their UTF-16 texts ("\uff21" after the surrogates of U+1F600).
    ObjectRecordList records;
    ObjectRecord* scene = records.Add("test.scene");
    scene->Values().insert("title", "Shelf");
    scene->References().insert("root", 1);
    ObjectRecord* group = records.Add("node.group");
    group->Values().insert("z-index", 3);
    group->Values().insert(QStringLiteral("\uff21"), "c");
    group->Values().insert(QStringLiteral("\U0001F600"), "b");
    group->Values().insert(QStringLiteral("\u00e9"), "a");
    group->Values().insert("name", "Root");
    group->Values().insert("Name", "upper");
    group->References() = Refs{{"scene", 0}, {"parent", 0}, {"children", 2}};
    ObjectRecord* list = records.Add("system.list");
    list->Values().insert("count", 4);
    // The keys sort as text and not as numbers, so item10 is written between item1 and item2. A
    // list's positions must therefore come from the key names and not from the order of the
    // attributes.
    for (const char* key : {"item2", "item10", "item0", "item1"})
        list->References().insert(key, 3);
    records.Add("empty");

    // References come before values, each group in key order, with "Name" ahead of "name". U+1F600
    // precedes U+FF21 because its first UTF-16 unit, 0xD83D, is smaller than 0xFF21; sorted by
    // their UTF-8 bytes, f0 and ef, the two would change places.
    const QByteArray expected =
        "<?xml version='1.0' encoding='UTF-8'?>\n"
        "<cartana xmlns:ref=\"http://www.quorvex.com/cartana/project/ref\" "
        "xmlns:val=\"http://www.quorvex.com/cartana/project/val\">\n"
        " <object class=\"test.scene\" ref:root=\"1\" val:title=\"Shelf\"/>\n"
        " <object class=\"node.group\" ref:children=\"2\" ref:parent=\"0\" ref:scene=\"0\" "
        "val:Name=\"upper\" "
        "val:name=\"Root\" val:z-index=\"3\" val:\xc3\xa9=\"a\" val:\xf0\x9f\x98\x80=\"b\" "
        "val:\xef\xbc\xa1=\"c\"/>\n"
        " <object class=\"system.list\" ref:item0=\"3\" ref:item1=\"3\" ref:item10=\"3\" ref:item2=\"3\" "
        "val:count=\"4\"/>\n"
        " <object class=\"empty\"/>\n"
        "</cartana>\n";
    EXPECT_EQ(ProjectDocumentBytes(WriteProjectDocument(records)).toStdString(), expected.toStdString());
}

TEST(ProjectDocumentBytes, AwkwardValuesKeepTheirEscapingAndReadBack)
{
    struct Case
    {
        const char* name;
        QString text;
        QByteArray written;
    };
    // The bracket '>' stays as it is except in "]]>", where it becomes "&gt;". An ampersand is
    // escaped even when it already starts an entity, so "&amp;" is written as "&amp;amp;" and
    // reads back unchanged. Control characters and the two non-characters become lower-case hex
    // references, for example a tab as "&#x9;".
    const Case cases[] = {
        {"empty", QString(), ""},
        {"spaces kept", QStringLiteral("  a  b  "), "  a  b  "},
        {"double quotes", QStringLiteral("say \"hi\""), "say &quot;hi&quot;"},
        {"apostrophes stay", QStringLiteral("it's"), "it's"},
        {"ampersands", QStringLiteral("A & B &amp;"), "A &amp; B &amp;amp;"},
        {"angle brackets", QStringLiteral("<tag> a>b"), "&lt;tag> a>b"},
        {"end of CDATA", QStringLiteral("x]]>y"), "x]]&gt;y"},
        {"line breaks and tabs", QStringLiteral("a\nb\r\nc\td"), "a&#xa;b&#xd;&#xa;c&#x9;d"},
        {"non-ASCII", QStringLiteral("\u00e9\u4e2d"), "\xc3\xa9\xe4\xb8\xad"},
        {"beyond the BMP", QStringLiteral("\U0001F600!"), "\xf0\x9f\x98\x80!"},
        {"non-characters", QStringLiteral("a") + QChar(0xfffe) + QChar(0xffff) + QStringLiteral("b"),
         "a&#xfffe;&#xffff;b"},
        {"NULs", QStringLiteral("a") + QChar(0) + QChar(0) + QStringLiteral("b"), "a&#x0;&#x0;b"},
        {"Windows path", QStringLiteral("C:\\box.png"), "C:\\box.png"},
        {"attribute-like text", QStringLiteral("\" val:a=\"x"), "&quot; val:a=&quot;x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two values around a reference, so a value's escaping cannot hide the order.
        ObjectRecordList written;
        ObjectRecord* record = written.Add("a");
        record->Values().insert("z", c.text);
        record->Values().insert("b", c.text);
        record->References().insert("r", 0);
        const QByteArray bytes = ProjectDocumentBytes(WriteProjectDocument(written));
        // The line runs from its indent to its newline, so a match leaves no room for further
        // attributes. The reference comes first although it was inserted last, and b comes before
        // z.
        const QByteArray line =
            " <object class=\"a\" ref:r=\"0\" val:b=\"" + c.written + "\" val:z=\"" + c.written + "\"/>\n";
        EXPECT_TRUE(bytes.contains(line)) << bytes.toStdString();

        ObjectRecordList records;
        ReadProjectDocument(Parse(QString::fromUtf8(bytes)), records);
        ASSERT_EQ(records.Count(), 1);
        EXPECT_EQ(records.At(0)->References(), (Refs{{"r", 0}}));
        for (const char* key : {"b", "z"})
            EXPECT_EQ(records.At(0)->Values().value(key).toString().toUcs4(), c.text.toUcs4()) << key;
    }
}
