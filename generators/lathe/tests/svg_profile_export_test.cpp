// Profiles written as SVG documents: the page, the grouping into paths, ids, the double-sided
// attribute, the document's exact form, and a round trip through the import.
#include "svg/svg_profile_export.h"
#include "svg/svg_profile_import.h"
#include "svg/svg_profile_namespace.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Tangents left at zero put the handles on the ends, so the curve is written as a straight line.
// The flag stands before the tangents here, unlike in MakeCurve of lathe_test_support.h.
sCurve Curve(const QString& name, TVec2<float> p0, TVec2<float> p1, bool doubleSided = false,
             TVec2<float> t0 = {0, 0}, TVec2<float> t1 = {0, 0})
{
    sCurve c;
    c.name = name;
    c.p0 = p0;
    c.p1 = p1;
    c.t0 = t0;
    c.t1 = t1;
    c.doubleSided = doubleSided;
    return c;
}

// Namespace processing must be on, or the hasAttributeNS and attributeNS lookups of the
// double-sided flag would find nothing. Unparsable bytes are reported here and lead to a null
// element without attributes.
QDomElement Root(const QByteArray& bytes)
{
    QDomDocument document;
    EXPECT_TRUE(document.setContent(bytes, true));
    return document.documentElement();
}

// The elements come in document order, so an index into the result is the order in which the paths
// were written.
QList<QDomElement> Paths(const QByteArray& bytes)
{
    QList<QDomElement> paths;
    const QDomNodeList nodes = Root(bytes).elementsByTagName("path");
    for (int i = 0; i < nodes.size(); ++i)
        paths.append(nodes.at(i).toElement());
    return paths;
}

class SvgProfileExport : public ::testing::Test
{
protected:
    // The version appears in the document's generator comment, so a fixed one makes the expected
    // text independent of the program running the tests.
    void SetUp() override
    {
        version = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion("4.2.1");
    }
    // Runs even when an ASSERT ends the test body early, so the global version is restored in that
    // case too.
    void TearDown() override { QCoreApplication::setApplicationVersion(version); }
    QString version;
};

TEST_F(SvgProfileExport, TheWholeDocumentOfOneCurve)
{
    const QByteArray bytes = WriteCurvesSvg({Curve("Default", {5, 0}, {5, 10})});
    // One unit is about 28.3465 px, and height 0 lies on the page's lower edge. x = 5 becomes
    // 141.732, y = 0 becomes 426 and y = 10 becomes 426 - 283.465 = 142.535. The absolute V142.535
    // is one character shorter than v-283.465, so it is chosen.
    const QByteArray expected =
        QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1 Tiny//EN\" "
                "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11-tiny.dtd\">\n"
                "<!-- Generator: Cartana, version 4.2.1 -->\n"
                "<svg version=\"1.1\" baseProfile=\"tiny\" xmlns=\"http://www.w3.org/2000/svg\" "
                "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:cartana=\"%1\" width=\"284px\" "
                "height=\"426px\" "
                "viewBox=\"0 0 284 426\">\n"
                "    <g stroke=\"#000\" stroke-linecap=\"round\" fill-opacity=\"0\">\n"
                "        <path id=\"Default\" d=\"M141.732,426V142.535\"/>\n"
                "    </g>\n"
                "</svg>\n")
            .arg(ProfileNamespaceUri())
            .toUtf8();
    EXPECT_EQ(bytes, expected);
}

TEST_F(SvgProfileExport, PageFromTheGreatestXAndYOnly)
{
    struct Case
    {
        const char* label;
        std::vector<sCurve> curves;
        int width, height;
    };
    // Each side is (greatest coordinate + 5) x 28.3465, rounded up. "negative" gives 6 x 28.3465 =
    // 170.1, so 171, and 7 x 28.3465 = 198.4, so 199. "arch" has handles a third of its tangents
    // long, 10 high, and the curve reaches 3/4 of that: 12.5 x 28.3465 = 354.3, so 355.
    const Case cases[] = {
        {"default", {Curve("a", {5, 0}, {5, 10})}, 284, 426},
        // Below 0 and left of the axis nothing is added and nothing is clamped.
        {"negative", {Curve("a", {-20, -30}, {1, 2})}, 171, 199},
        // The box of the flattened curve, not of its handles: an arch 7.5 high.
        {"arch", {Curve("a", {0, 0}, {10, 0}, false, {0, 30}, {0, -30})}, 426, 355},
        // Nothing to measure: the margin alone.
        {"empty", {}, 142, 142},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QDomElement root = Root(WriteCurvesSvg(c.curves));
        EXPECT_EQ(root.attribute("width"), QString("%1px").arg(c.width));
        EXPECT_EQ(root.attribute("height"), QString("%1px").arg(c.height));
        EXPECT_EQ(root.attribute("viewBox"), QString("0 0 %1 %2").arg(c.width).arg(c.height));
    }
    EXPECT_TRUE(Paths(WriteCurvesSvg({})).isEmpty());
}

TEST_F(SvgProfileExport, RunsOfOneNameAndFlagBecomePaths)
{
    // The second Glass run cannot join the first because Label lies between them and the curves'
    // order must survive. It becomes a path of its own, with a suffix that keeps the ids unique.
    const QByteArray bytes =
        WriteCurvesSvg({Curve("Glass", {0, 0}, {3, 0}), Curve("Label", {3, 0}, {3, 5}, true),
                        Curve("Glass", {3, 5}, {3, 8}), Curve("Glass", {3, 8}, {1, 10})});
    const QList<QDomElement> paths = Paths(bytes);
    ASSERT_EQ(paths.size(), 3);
    EXPECT_EQ(paths[0].attribute("id"), "Glass");
    EXPECT_EQ(paths[1].attribute("id"), "Label");
    EXPECT_EQ(paths[2].attribute("id"), "Glass_1_");
    const QString uri = ProfileNamespaceUri();
    EXPECT_FALSE(paths[0].hasAttributeNS(uri, "double-sided"));
    EXPECT_EQ(paths[1].attributeNS(uri, "double-sided"), "1");
    // The lookup by namespace ignores the prefix, so the prefix is checked in the raw text.
    EXPECT_TRUE(bytes.contains("cartana:double-sided=\"1\""));
    // The last path holds two segments: one move only.
    EXPECT_EQ(paths[2].attribute("d").count('M'), 1);
    EXPECT_EQ(paths[2].attribute("d").size() > 12, true);

    // One name, two flags: two paths, the second id repeated.
    const QList<QDomElement> flags =
        Paths(WriteCurvesSvg({Curve("Cap", {0, 0}, {1, 0}), Curve("Cap", {1, 0}, {1, 1}, true)}));
    // The flag belongs to the whole path, so curves that touch and share a name are still split
    // when it changes.
    ASSERT_EQ(flags.size(), 2);
    EXPECT_EQ(flags[1].attribute("id"), "Cap_1_");

    // No name: no id.
    const QList<QDomElement> unnamed = Paths(WriteCurvesSvg({Curve("", {0, 0}, {1, 0})}));
    ASSERT_EQ(unnamed.size(), 1);
    EXPECT_FALSE(unnamed[0].hasAttribute("id"));
}

TEST_F(SvgProfileExport, Ids)
{
    struct Case
    {
        QString name;
        int repeat;
        const char* id;
    };
    // A character not allowed at its place becomes _x, its hex code and _: a blank is _x20_.
    // Digits and the middle dot are refused only in front, so 3D changes and Layer3 does not. The
    // underscore is always escaped, which keeps a repeat suffix such as _1_ distinct from a name:
    // "a_1_" itself would become a_x5f_1_x5f_.
    const Case cases[] = {
        {"Red Wine Glass", 0, "Red_x20_Wine_x20_Glass"},
        {"3D", 0, "_x33_D"},
        {"Layer3", 0, "Layer3"},
        {"a_b", 0, "a_x5f_b"},
        {"_a", 0, "_x5f_a"},
        {"-a.b", 1, "_x2d_a.b_1_"},
        {":x", 2, ":x_2_"},
        {QString::fromUtf8("Flasche\u00b7gr\u00fcn"), 0, "Flasche\u00b7gr\u00fcn"},
        {QString::fromUtf8("\u00b7x"), 0, "_xb7_x"},
        {QString::fromUtf8("caf\u00e9 \u2013 1"), 0, "caf\u00e9_x20__x2013__x20_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString id = MakeSvgId(c.name, c.repeat);
        EXPECT_EQ(id, QString::fromUtf8(c.id));
        // The repeat suffix has to vanish as well, so that a run split into several paths gets its
        // one name back on import.
        EXPECT_EQ(UnescapeSvgId(id), c.name);
    }
    EXPECT_EQ(EscapeIdChar(' '), "_x20_");
    EXPECT_EQ(EscapeIdChar('_'), "_x5f_");
    EXPECT_FALSE(IsIdStartChar('_'));
    EXPECT_FALSE(IsIdChar('_'));
    EXPECT_TRUE(IsIdChar('7') && !IsIdStartChar('7'));
    // U+FFFE and the surrogates are not legal XML characters, so they must not pass unescaped into
    // an id.
    EXPECT_TRUE(IsIdStartChar(0xFFFD) && !IsIdStartChar(0xFFFE) && !IsIdStartChar(0xD800));
}

// Random profiles of one chain written and read back: every point within the printed precision.
TEST_F(SvgProfileExport, RoundTripThroughTheImport)
{
    // The fixed seed draws the same profiles on every run, so a failing round number can be
    // reproduced.
    QRandomGenerator random(20240611);
    // Blanks, an underscore, a leading digit and an umlaut send the names through the escaping;
    // names drawn repeatedly also bring in the repeat suffix.
    const QString names[] = {"Glass", "Red Wine Label", "cap_2", "3 rings", QString::fromUtf8("B\u00fcgel"),
                             "x"};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::vector<sCurve> curves;
        TVec2<float> at{float((0.0 + random.bounded(8.0))), 0.0f};
        const int count = 1 + int(random.bounded(12));
        for (int i = 0; i < count; ++i) {
            // The height grows by at least 0.5 per curve, so the chain cannot close. A closed one
            // would come back with its last curve first and break the comparison by index. Braces
            // evaluate their entries from left to right, which keeps the drawn sequence the same
            // on every compiler.
            const TVec2<float> next{float((0.0 + random.bounded(12.0))),
                                    at.y + float((0.5 + random.bounded(5.5)))};
            const TVec2<float> t0{float((-8.0 + random.bounded(16.0))), float((0.0 + random.bounded(8.0)))};
            const TVec2<float> t1{float((-8.0 + random.bounded(16.0))), float((0.0 + random.bounded(8.0)))};
            const QString& name = names[random.bounded(6)];
            curves.push_back(Curve(name, at, next, random.bounded(4) == 0, t0, t1));
            at = next;
        }
        const std::vector<sCurve> back = ReadCurvesSvg(WriteCurvesSvg(curves));
        ASSERT_EQ(back.size(), curves.size());
        for (size_t i = 0; i < curves.size(); ++i) {
            SCOPED_TRACE(i);
            const sCurve &a = curves[i], &b = back[i];
            EXPECT_EQ(b.name, a.name);
            EXPECT_EQ(b.doubleSided, a.doubleSided);
            for (auto [x, y] : {std::make_pair(a.p0.x, b.p0.x), std::make_pair(a.p0.y, b.p0.y),
                                std::make_pair(a.p1.x, b.p1.x), std::make_pair(a.p1.y, b.p1.y)})
                EXPECT_NEAR(x, y, 2e-3);
            // A tangent is three times its handle's offset, so the error allowed for points
            // triples as well: 3 x 2e-3 = 6e-3. Some tangents exceed three chords here and must
            // still come back unshortened, although flattening limits them.
            for (auto [x, y] : {std::make_pair(a.t0.x, b.t0.x), std::make_pair(a.t0.y, b.t0.y),
                                std::make_pair(a.t1.x, b.t1.x), std::make_pair(a.t1.y, b.t1.y)})
                EXPECT_NEAR(x, y, 6e-3);
        }
    }
}

TEST_F(SvgProfileExport, AClosedChainComesBackWithItsLastCurveFirst)
{
    // Four names make four paths, so the import has to join them across path borders. The end of d
    // is the start of a, (0, 0), which closes the chain.
    const std::vector<sCurve> square{Curve("a", {0, 0}, {4, 0}), Curve("b", {4, 0}, {4, 4}),
                                     Curve("c", {4, 4}, {0, 4}), Curve("d", {0, 4}, {0, 0})};
    const std::vector<sCurve> back = ReadCurvesSvg(WriteCurvesSvg(square));
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[0].name, "d");
    EXPECT_EQ(back[1].name, "a");
}

} // namespace
