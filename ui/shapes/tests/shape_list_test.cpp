// The order and the filter of the shapes panel's list.
#include "shape_list.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Checks BuildShapeList as a plain function over a made-up registry, with no panel or host
// involved. The registry is out of order, has names that differ in case alone and two entries with
// the imported-model id, so that the sorted part, the imports and the light can be told apart.
// Comparing names covers order and filter; the last test looks at ids and the icon.
QStringList Names(const QList<GeneratorInfo>& list)
{
    QStringList names;
    for (const GeneratorInfo& entry : list)
        names << entry.name;
    return names;
}

// Made when asked: pixmaps need the application.
QList<GeneratorInfo> Registry()
{
    return {
        {"generator.external.model", QString::fromUtf8("Import Model\u2026"), {}},
        {"generator.b", "b", {}},
        {"generator.B", "B", {}},
        {"generator.box", "Box: Simple", {}},
        {"generator.a", "apple", {}},
        {"generator.external.model", "Another import", {}},
        {"generator.Z", "Zebra", {}},
    };
}

TEST(ShapeListTest, GeneratorsByNameThenImportedModelsThenTheLight)
{
    // Upper case sorts before lower case; imported models keep their registry order.
    EXPECT_EQ(Names(shapes::BuildShapeList(Registry(), QString())),
              (QStringList{"B", "Box: Simple", "Zebra", "apple", "b", QString::fromUtf8("Import Model\u2026"),
                           "Another import", "Light"}));
    // The function adds the light itself, so even an empty registry gives one entry.
    EXPECT_EQ(Names(shapes::BuildShapeList({}, QString())), QStringList{"Light"});
}

TEST(ShapeListTest, TheFilterKeepsNamesThatContainTheTextInAnyCase)
{
    struct Case
    {
        const char* text;
        QStringList names;
    };
    // The text may match anywhere, as "b" does in "Zebra", and the light is filtered like the
    // rest. A single space is a search text too: it is not trimmed, and finds the three names that
    // contain one.
    const Case cases[] = {
        {"light", {"Light"}},
        {"LIGHT", {"Light"}},
        {"b", {"B", "Box: Simple", "Zebra", "b"}},
        {"o", {"Box: Simple", QString::fromUtf8("Import Model\u2026"), "Another import"}},
        {"IMPORT", {QString::fromUtf8("Import Model\u2026"), "Another import"}},
        {"box: s", {"Box: Simple"}},
        {"xyz", {}},
        {" ", {"Box: Simple", QString::fromUtf8("Import Model\u2026"), "Another import"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Names(shapes::BuildShapeList(Registry(), QString::fromUtf8(c.text))), c.names);
    }
}

TEST(ShapeListTest, EntriesKeepTheirIdsAndTheLightItsIcon)
{
    const QList<GeneratorInfo> list = shapes::BuildShapeList(Registry(), QString());
    ASSERT_EQ(list.size(), 8);
    // Sorted names fill positions 0 to 4, the two imports 5 and 6, and the light 7.
    EXPECT_EQ(list[0].id, "generator.B");
    EXPECT_EQ(list[4].id, "generator.b");
    EXPECT_EQ(list[5].id, "generator.external.model");
    EXPECT_EQ(list[7].id, "node.light");
    EXPECT_FALSE(list[7].icon.isNull());
    EXPECT_EQ(list[7].icon.size(), QSize(48, 48));
}

} // namespace
