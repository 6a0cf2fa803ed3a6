// Profiles read from SVG documents: names from ids, the double-sided flag, the vertical mirror,
// transforms of the groups, lines, the join into one chain, the unit conversion and the errors.
#include "svg/svg_profile_import.h"
#include "svg/svg_profile_namespace.h"

#include <vorta/Exceptions.h>

#include <gtest/gtest.h>

namespace {

// One point is 1/72 inch, so 2.54 / 72 = 0.0352777 centimetres. Expected values below are written
// in points and multiplied by this, for example 100 points = 3.5277776 cm.
constexpr float kCm = 0.035277776f;

// Wraps the body in an SVG root that binds the cartana prefix, so a test can write prefixed
// attributes directly. By default the view box is 400 high, which fixes the mirror at y = 400 - y.
// An empty rootAttributes leaves the root without a view box.
QByteArray Document(const QString& body, const QString& rootAttributes = "viewBox=\"0 0 400 400\"")
{
    // The three values go in through one arg() call, which fills all the places in a single pass,
    // so a percent sign and digit inside the body would not be taken for a placeholder.
    return QString("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:cartana=\"%1\" "
                   "%2>%3</svg>")
        .arg(ProfileNamespaceUri(), rootAttributes, body)
        .toUtf8();
}

// The attributes come before the path data and may carry an id, a transform or a namespaced flag.
// Left out, they give a path without an id.
QString Path(const QString& d, const QString& attributes = QString())
{
    return QString("<path %1 d=\"%2\"/>").arg(attributes, d);
}

// Returns the message of the expected exception type, or a fixed text when reading succeeds, so a
// missing error shows up as a readable mismatch. An exception of an unrelated type is not caught
// here and fails the calling test.
template <typename Exception> QString MessageOf(const QByteArray& bytes)
{
    try {
        ReadCurvesSvg(bytes);
    } catch (const Exception& e) {
        return e.GetMessage();
    }
    return "no exception";
}

TEST(SvgProfileImport, MirrorsInsideTheViewBoxAndConvertsToCentimetres)
{
    // View box height 400: y in the profile is (400 - y) points.
    const std::vector<sCurve> curves =
        ReadCurvesSvg(Document(Path("M100,400C100,300,200,300,200,200", "id=\"Glass\"")));
    // The size check is fatal because the lines after it index the vector.
    ASSERT_EQ(curves.size(), 1u);
    const sCurve& c = curves[0];
    EXPECT_EQ(c.name, "Glass");
    EXPECT_FALSE(c.doubleSided);
    EXPECT_FLOAT_EQ(c.p0.x, 100 * kCm);
    EXPECT_FLOAT_EQ(c.p0.y, 0.0f);
    EXPECT_FLOAT_EQ(c.p1.x, 200 * kCm);
    EXPECT_FLOAT_EQ(c.p1.y, 200 * kCm);
    // Tangents are three times the handles, (0, 100) points at both ends, y upwards.
    EXPECT_FLOAT_EQ(c.t0.x, 0.0f);
    // The first handle runs from (100, 400) to (100, 300), which is (0, -100) on the page and (0,
    // 100) once mirrored; times three it gives 300 points.
    EXPECT_FLOAT_EQ(c.t0.y, 300 * kCm);
    EXPECT_FLOAT_EQ(c.t1.x, 0.0f);
    // The end tangent is the end point minus the second handle: (200, 200) - (200, 300) = (0,
    // -100), again (0, 100) after the mirror. It points along the curve's direction, not back
    // towards the handle.
    EXPECT_FLOAT_EQ(c.t1.y, 300 * kCm);
}

TEST(SvgProfileImport, WithoutAViewBoxTheDrawingKeepsItsVerticalRange)
{
    // The lowest point on the page (largest y) becomes the lowest in the profile.
    const std::vector<sCurve> curves = ReadCurvesSvg(Document(Path("M10,50L10,250"), ""));
    ASSERT_EQ(curves.size(), 1u);
    // Without a view box the mirror uses the drawing's own range: y becomes 50 + 250 - y, so the
    // start at 50 maps to 250 and the end at 250 maps to 50.
    EXPECT_FLOAT_EQ(curves[0].p0.y, 250 * kCm);
    EXPECT_FLOAT_EQ(curves[0].p1.y, 50 * kCm);
    // A view box mirrors inside its own height; its x and width and the page size move nothing.
    const std::vector<sCurve> shifted = ReadCurvesSvg(
        Document(Path("M10,50L10,250"), "width=\"9cm\" height=\"3in\" viewBox=\"500 0 7 400\""));
    EXPECT_FLOAT_EQ(shifted[0].p0.x, 10 * kCm);
    // With the view box the same start point gives 400 - 50 = 350.
    EXPECT_FLOAT_EQ(shifted[0].p0.y, 350 * kCm);
}

TEST(SvgProfileImport, NamesFromIds)
{
    struct Case
    {
        const char* id;
        const char* name;
    };
    // An escape is _x, a hexadecimal code and a closing underscore; the x may be upper case, and
    // escapes may stand back to back. A trailing number between underscores is dropped, even if
    // nothing else remains, while Layer_1 keeps its number because no underscore closes it. The
    // five-digit code stays as written.
    const Case cases[] = {
        {"Red_x20_Wine_x20_Glass_2_", "Red Wine Glass"},
        {"Beer_x20_Glass_1_", "Beer Glass"},
        {"Layer_1", "Layer_1"},
        {"Vase", "Vase"},
        {"_x5f_", "_"},
        {"_X41__x42_", "AB"},
        {"Can_x20_Top", "Can Top"},
        {"_12_", ""},
        {"big_x10000_", "big_x10000_"},
        {"_x33_D", "3D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(UnescapeSvgId(c.id), QString::fromUtf8(c.name));
    }
    // No id: "Untitled".
    const std::vector<sCurve> curves = ReadCurvesSvg(Document(Path("M0,0L0,10")));
    EXPECT_EQ(curves[0].name, "Untitled");
}

TEST(SvgProfileImport, DoubleSidedFlagInTheProfileNamespace)
{
    struct Case
    {
        // A QString and not a plain pointer, because the last row is built at run time and must
        // own its text.
        QString attribute;
        bool doubleSided;
    };
    // The words count in either case and a non-zero integer counts as true, negative ones too.
    // Zero, an empty value and an unknown word give false without an error. An attribute without a
    // prefix is in no namespace in XML, so it does not set the flag.
    const Case cases[] = {
        {"cartana:double-sided=\"true\"", true},
        {"cartana:double-sided=\"YES\"", true},
        {"cartana:double-sided=\"1\"", true},
        {"cartana:double-sided=\"-7\"", true},
        {"cartana:double-sided=\"no\"", false},
        {"cartana:double-sided=\"0\"", false},
        {"cartana:double-sided=\"maybe\"", false},
        {"cartana:double-sided=\"\"", false},
        {"double-sided=\"1\"", false},
        {"xmlns:other=\"urn:other\" other:double-sided=\"1\"", false},
        // Another prefix for the same namespace is the same attribute.
        {QString("xmlns:p=\"%1\" p:double-sided=\"true\"").arg(ProfileNamespaceUri()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute.toStdString());
        const std::vector<sCurve> curves = ReadCurvesSvg(Document(Path("M0,0L0,10", c.attribute)));
        ASSERT_EQ(curves.size(), 1u);
        EXPECT_EQ(curves[0].doubleSided, c.doubleSided);
    }
}

TEST(SvgProfileImport, TransformsOfRootGroupsAndElementsAccumulate)
{
    // The path's own transform maps first, then its group's, then the root's.
    const QByteArray bytes = Document("<g transform=\"translate(0,-100)\"><g transform=\"scale(2)\">" +
                                          Path("M10,50L10,100", "transform=\"translate(5,0)\"") + "</g></g>",
                                      "viewBox=\"0 0 400 400\" transform=\"translate(1,0)\"");
    // The order shows in x: with the group's scale applied before the path's own translate, the
    // start would land at 10 * 2 + 5 + 1 = 26 and not at 31. The mirror comes after all the
    // transforms, so the view box height is not scaled or shifted by them.
    const std::vector<sCurve> curves = ReadCurvesSvg(bytes);
    ASSERT_EQ(curves.size(), 1u);
    // (10, 50) -> (15, 50) -> (30, 100) -> (30, 0) -> (31, 0); mirrored: y = 400 - 0.
    EXPECT_FLOAT_EQ(curves[0].p0.x, 31 * kCm);
    EXPECT_FLOAT_EQ(curves[0].p0.y, 400 * kCm);
    // The end point takes the same way: (10, 100) -> (15, 100) -> (30, 200) -> (30, 100) -> (31,
    // 100), and 400 - 100 = 300.
    EXPECT_FLOAT_EQ(curves[0].p1.y, 300 * kCm);
}

TEST(SvgProfileImport, LineElementsAreStraightCurves)
{
    const std::vector<sCurve> curves =
        ReadCurvesSvg(Document("<line id=\"Can_x20_Label\" x1=\"100\" y1=\"400\" x2=\"100\" y2=\"100\"/>"));
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].name, "Can Label");
    EXPECT_FLOAT_EQ(curves[0].p1.y, 300 * kCm);
    // Zero tangents are how a line is stored, so the four components are compared exactly and not
    // within a rounding tolerance.
    EXPECT_EQ(curves[0].t0.x, 0.0f);
    EXPECT_EQ(curves[0].t0.y, 0.0f);
    EXPECT_EQ(curves[0].t1.x, 0.0f);
    EXPECT_EQ(curves[0].t1.y, 0.0f);
}

TEST(SvgProfileImport, OtherElementsContributeNothing)
{
    // The paths inside defs and a would give curves directly under the root; in these containers
    // they are not read. The other shapes are skipped without an exception, so the result is an
    // empty list.
    const QByteArray bytes =
        Document("<defs>" + Path("M0,0L0,10") + "</defs><a>" + Path("M0,0L0,10") +
                 "</a><use/><polyline points=\"0,0 1,1\"/><rect width=\"3\" height=\"3\"/>"
                 "<circle r=\"2\"/><!-- comment --><text>x</text>");
    EXPECT_TRUE(ReadCurvesSvg(bytes).empty());
}

TEST(SvgProfileImport, JoinsSegmentsIntoOneChain)
{
    // Listed in reverse: the second ends where the first begins, so it comes first.
    std::vector<sCurve> curves =
        ReadCurvesSvg(Document(Path("M0,300L0,200", "id=\"B\"") + Path("M0,400L0,300", "id=\"A\"")));
    // In the profile B runs from height 100 to 200 and A from 0 to 100, so the chain follows the
    // end-to-start contacts and not the document order.
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].name, "A");
    EXPECT_EQ(curves[1].name, "B");

    // A closed outline comes back with its last segment first, its end snapped onto the old start.
    curves = ReadCurvesSvg(Document(Path("M0,400L100,400L100,300L0.005,400")));
    ASSERT_EQ(curves.size(), 3u);
    // The third segment ends at (0.005, 0), close enough to the first one's start at (0, 0) to be
    // placed before it. Its own start, x = 100, therefore opens the chain.
    EXPECT_FLOAT_EQ(curves[0].p0.x, 100 * kCm);
    // Exact comparison: without the snap the end would keep its 0.005 points and only be near
    // zero.
    EXPECT_EQ(curves[0].p1.x, 0.0f);
    EXPECT_EQ(curves[0].p1.y, 0.0f);
    EXPECT_EQ(curves[1].p0.x, 0.0f);
}

TEST(SvgProfileImport, JoinToleranceIsAHundredthOfAPoint)
{
    // The gap of 0.009 points lies just inside the tolerance, and the 0.011 points further down
    // lie just outside it.
    const std::vector<sCurve> joined =
        ReadCurvesSvg(Document(Path("M0,400L0,300") + Path("M0.009,300L0,200")));
    ASSERT_EQ(joined.size(), 2u);
    // Snapped: the second starts exactly where the first ends.
    EXPECT_EQ(joined[1].p0.x, joined[0].p1.x);
    EXPECT_EQ(joined[1].p0.y, joined[0].p1.y);
    EXPECT_EQ(MessageOf<LoadingException>(Document(Path("M0,400L0,300") + Path("M0.011,300L0,200"))),
              "The file contains several independent curves that can't be joined into a single one.");
}

TEST(SvgProfileImport, SegmentsThatDoNotChainAreRefused)
{
    const char* message =
        "The file contains several independent curves that can't be joined into a single one.";
    // The neighbour drawn the other way: its start meets the first one's start.
    EXPECT_EQ(MessageOf<LoadingException>(Document(Path("M0,400L0,300") + Path("M0,400L50,400"))), message);
    // Two separate outlines.
    EXPECT_EQ(MessageOf<LoadingException>(Document(Path("M0,400L0,300") + Path("M100,100L120,100"))),
              message);
    // One segment, or none, passes without a join test.
    EXPECT_EQ(ReadCurvesSvg(Document(Path("M0,400L0,300"))).size(), 1u);
    EXPECT_TRUE(ReadCurvesSvg(Document("")).empty());
}

TEST(SvgProfileImport, Errors)
{
    struct Case
    {
        QByteArray bytes;
        const char* message;
    };
    // A null message marks text that comes from the XML parser, where just the prefix is compared.
    // The root is compared by its qualified name, so a prefix is refused even with the right
    // namespace. Among the line rows, a bad x1 is reported ahead of a bad y1, and y1 ahead of y2.
    const Case loading[] = {
        {"<svg", nullptr},
        {"<?xml version=\"1.0\"?><html/>", "Invalid file format.\nThe root node is 'html' instead of 'svg'"},
        {"<s:svg xmlns:s=\"http://www.w3.org/2000/svg\"/>",
         "Invalid file format.\nThe root node is 's:svg' instead of 'svg'"},
        {Document("", "viewBox=\"0 0 400\""),
         "Invalid 'viewBox' attribute: must be 4 numbers separated by spaces or commas"},
        {Document("", "viewBox=\"0,0,400,400,5\""),
         "Invalid 'viewBox' attribute: must be 4 numbers separated by spaces or commas"},
        {Document("", "viewBox=\"0 0 4e+2 400\""),
         "Invalid 'viewBox' attribute: must be 4 numbers separated by spaces or commas"},
        {Document("<path id=\"x\"/>"), "Can't parse 'path' tag: it contains no 'd' attribute"},
        {Document("<line x1=\"1\" y1=\"1\" x2=\"1\"/>"),
         "Can't parse 'line' tag: standard attributes are missing (x1, x2, y1, y2)"},
        {Document("<line x1=\"1\" y1=\"a\" x2=\"1\" y2=\"b\"/>"),
         "Can't convert line 'y1' attribute to double"},
        {Document("<line x1=\"1px\" y1=\"a\" x2=\"1\" y2=\"b\"/>"),
         "Can't convert line 'x1' attribute to double"},
        {Document("<line x1=\"1\" y1=\"1\" x2=\"1\" y2=\"3mm\"/>"),
         "Can't convert line 'y2' attribute to double"},
    };
    for (const Case& c : loading) {
        SCOPED_TRACE(c.bytes.toStdString());
        const QString message = MessageOf<LoadingException>(c.bytes);
        if (c.message)
            EXPECT_EQ(message, c.message);
        else
            EXPECT_TRUE(message.startsWith("Error loading XML:\n")) << message.toStdString();
    }
    // Errors of the number, transform and path-data readers pass through as they are.
    const Case parameters[] = {
        {Document("", "viewBox=\"0 0 a 400\""), "Can't convert 2 parameter (a) to double"},
        {Document("<g transform=\"Rotate(4)\">" + Path("M0,0L0,10") + "</g>"),
         "Unknown transformation 'Rotate' in line 'Rotate(4)'"},
        {Document(Path("M0,0Q1,1,2,2")), "Command 'Q' is not yet supported"},
    };
    // These are kept apart because the exception type differs. In the view box row the text has
    // four parts and gets as far as the number conversion, whose message counts from 0: "a" is
    // parameter 2.
    for (const Case& c : parameters) {
        SCOPED_TRACE(c.bytes.toStdString());
        EXPECT_EQ(MessageOf<InvalidParameterException>(c.bytes), c.message);
    }
}

TEST(SvgProfileImport, JoinCurvesDirectly)
{
    sCurve a, b, c;
    a.name = "a";
    a.p0 = {0, 0};
    a.p1 = {1, 0};
    b.name = "b";
    b.p0 = {1, 0};
    b.p1 = {2, 0};
    c.name = "c";
    c.p0 = {2, 0};
    c.p1 = {3, 0};
    // Given in this order, a does not touch c; only b links them, so the chain cannot be found by
    // comparing neighbours of the input. The tangents are not set, as only the end points matter
    // here.
    const std::vector<sCurve> chain = JoinCurves({c, a, b});
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[0].name, "a");
    EXPECT_EQ(chain[1].name, "b");
    EXPECT_EQ(chain[2].name, "c");
}

} // namespace
