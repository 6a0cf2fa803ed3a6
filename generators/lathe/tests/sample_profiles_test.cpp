// The shipped sample profiles: the committed files are what the sample program writes, every
// sample imports as one chain, and its paths find their sample materials.
#include "sample_profiles.h"

#include "svg/svg_profile_export.h"
#include "svg/svg_profile_import.h"

#include <vorta/Functions.h>
#include <vorta/Materials.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The two tests that loop over this list read every name from the resource folder. A new sample
// has to be entered here and in the count of 15 in EverySampleImportsAsOneChain, otherwise that
// test fails.
const char* const kSamples[] = {"_Minimal.svg",
                                "_Cylinder.svg",
                                "_Sphere.svg",
                                "Beer Closed.svg",
                                "Beer Opened.svg",
                                "Can 1.svg",
                                "Can 2.svg",
                                "Goblet.svg",
                                "Red Wine Closed.svg",
                                "Red Wine Opened.svg",
                                "Sparkling Wine Closed.svg",
                                "Sparkling Wine Opened.svg",
                                "Vase.svg",
                                "White Wine Closed.svg",
                                "White Wine Opened.svg"};

TEST(SampleProfiles, CommittedFilesAreTheWritersOutput)
{
    // The writer puts the application version into the document's generator comment, so the
    // version the samples were written with must be set before comparing. The old value is kept
    // because the setting is global to the process.
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(SampleProfilesVersion());
    for (const SampleProfile& sample : SampleProfiles()) {
        SCOPED_TRACE(sample.fileName.toStdString());
        QFile committed(":/lathe/samples/" + sample.fileName);
        ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
        // The comparison is byte for byte: a change in the writer's indentation, attribute order
        // or number format fails here even if the profile stays the same.
        EXPECT_EQ(committed.readAll(), WriteCurvesSvg(sample.curves))
            << "run `ninja lathe-samples-update` and commit the samples";
    }
    // Tests that run later in the same process read this global again.
    QCoreApplication::setApplicationVersion(version);
}

TEST(SampleProfiles, TheMinimalSampleHoldsTheStraightWall)
{
    const QByteArray bytes = ReadAllFile(":/lathe/samples/_Minimal.svg");
    // The page reaches 5 units beyond the greatest x and y, at about 28.3465 px per unit, rounded
    // up: (5 + 5) x 28.3465 = 283.5 gives 284, and (10 + 5) x 28.3465 = 425.2 gives 426.
    EXPECT_TRUE(bytes.contains("width=\"284px\" height=\"426px\" viewBox=\"0 0 284 426\""));
    EXPECT_TRUE(bytes.contains(
        "<path id=\"Default\" d=\"M141.732,426c0.0540125-68.9097-0.0208021-230.616,0-283.465\"/>"));
    const std::vector<sCurve> curves = ReadCurvesSvg(bytes);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].name, "Default");
    // Back from pixels: 141.732 / 28.3465 is 5 up to the printed digits, hence a tolerance instead
    // of equality. The page's y runs downwards, so 426, the page's lower edge, is height 0, and
    // 283.465 px above it is height 10.
    EXPECT_NEAR(curves[0].p0.x, 5.0f, 1e-4);
    EXPECT_NEAR(curves[0].p0.y, 0.0f, 1e-5);
    EXPECT_NEAR(curves[0].p1.y, 10.0f, 1e-4);
}

TEST(SampleProfiles, EverySampleImportsAsOneChain)
{
    QSet<QString> found;
    QDirIterator files(":/lathe/samples");
    while (files.hasNext()) {
        const QString path = files.next();
        // The folder also holds the .mtl files that PathsFindTheirSampleMaterials opens, so the
        // suffix decides what counts as a sample.
        if (QFileInfo(path).suffix() == "svg")
            found.insert(QFileInfo(path).fileName());
    }
    // Together with the contains() check for each listed name, the count makes the folder and
    // kSamples the same set: an unlisted svg raises the count, a missing one fails contains().
    EXPECT_EQ(found.size(), 15);
    for (const char* name : kSamples) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(found.contains(name));
        std::vector<sCurve> curves;
        // If the import throws, the assignment does not happen and the list stays empty, so the
        // assertion below ends the test before anything is indexed.
        EXPECT_NO_THROW(curves = ReadCurvesSvg(ReadAllFile(QString(":/lathe/samples/") + name)));
        ASSERT_FALSE(curves.empty());
        for (size_t i = 1; i < curves.size(); ++i) {
            // Exact equality is intended: neighbouring curves have to share the very same float
            // values at their joint, not merely lie close together.
            EXPECT_EQ(curves[i].p0.x, curves[i - 1].p1.x);
            EXPECT_EQ(curves[i].p0.y, curves[i - 1].p1.y);
        }
        // Drawn on the positive side of the axis.
        for (const sCurve& c : curves) {
            // The small allowance lets a point on the axis come out slightly negative after the
            // conversion from printed pixels.
            EXPECT_GE(c.p0.x, -1e-4f);
            EXPECT_GE(c.p1.x, -1e-4f);
        }
    }
}

TEST(SampleProfiles, PathsFindTheirSampleMaterials)
{
    // "Default", the path id in _Minimal.svg, is exempt from the material lookup.
    const QSet<QString> generic{"Default"};
    QSet<QString> used;
    for (const char* name : kSamples) {
        for (const sCurve& c : ReadCurvesSvg(ReadAllFile(QString(":/lathe/samples/") + name))) {
            used.insert(c.name);
            if (generic.contains(c.name))
                continue;
            SCOPED_TRACE(c.name.toStdString());
            const QString path = ":/lathe/samples/" + c.name + ".mtl";
            ASSERT_TRUE(QFile::exists(path));
            EXPECT_FALSE(GetDefaultMaterial(path).isEmpty());
        }
    }
    // The loop above goes from paths to materials; this list goes the other way and fails when a
    // material is no longer used by a path of the samples. A newly used name is not noticed here
    // and has to be added by hand.
    const QStringList materials{"Beer Cap",
                                "Beer Glass",
                                "Beer Label",
                                "Can Bottom",
                                "Can Label",
                                "Can Top",
                                "Goblet Glass",
                                "Red Wine Cap",
                                "Red Wine Glass",
                                "Red Wine Label",
                                "Sparkling Wine Cap",
                                "Sparkling Wine Glass",
                                "Sparkling Wine Label",
                                "Vase",
                                "White Wine Cap",
                                "White Wine Glass",
                                "White Wine Label"};
    for (const QString& material : materials) {
        SCOPED_TRACE(material.toStdString());
        EXPECT_TRUE(used.contains(material));
        // Pictures named by the materials ship beside them.
        const QString picture = GetDefaultMaterial(":/lathe/samples/" + material + ".mtl")
                                    .value("diffuse-texture-name")
                                    .toString();
        // A material without a diffuse texture yields an empty string and is accepted. Otherwise
        // the path is tested exactly as GetDefaultMaterial returns it, with no folder put in
        // front.
        if (!picture.isEmpty()) {
            EXPECT_TRUE(QFile::exists(picture)) << picture.toStdString();
        }
    }
}

TEST(SampleProfiles, TheIllustrationSamplesUseTheirOwnForm)
{
    // Can 2 keeps its label wall as a line element inside a moved layer.
    const std::vector<sCurve> can = ReadCurvesSvg(ReadAllFile(":/lathe/samples/Can 2.svg"));
    // Collapses neighbouring curves of one name into one entry. A name that came back after
    // another one would be listed twice, so the comparison also shows that each material covers
    // one unbroken run.
    QStringList names;
    for (const sCurve& c : can)
        if (names.isEmpty() || names.last() != c.name)
            names << c.name;
    EXPECT_EQ(names, (QStringList{"Can Bottom", "Can Label", "Can Top"}));
    EXPECT_NEAR(can.front().p0.x, 0.0f, 1e-5);
    EXPECT_NEAR(can.front().p0.y, 0.9f, 1e-3);
    // Vase: one closed outline, so its closing segment comes first.
    const std::vector<sCurve> vase = ReadCurvesSvg(ReadAllFile(":/lathe/samples/Vase.svg"));
    // The closing segment ends at the origin, where the outline's next curve begins. The last
    // curve then ends where the first one starts, so the chain wraps round without a gap.
    EXPECT_EQ(vase.front().p1.x, 0.0f);
    EXPECT_EQ(vase.front().p1.y, 0.0f);
    EXPECT_EQ(vase.back().p1.x, vase.front().p0.x);
    EXPECT_EQ(vase.back().p1.y, vase.front().p0.y);
}

} // namespace
