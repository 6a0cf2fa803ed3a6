/*
 * Checks the helpers that save and load generator values, split name lists and read picture sizes.
 * In-memory savers and loaders stand in for a document, and a recording host supplies the
 * pictures.
 */
#include <generatorframe/generator_values.h>

#include <vortatest/memory_serialization.h>
#include <vortatest/recording_generator_host.h>

#include <gtest/gtest.h>

namespace {

TEST(GeneratorValues, FloatsAreSavedAsSinglePrecisionAndBooleansAsBooleans)
{
    MemorySaver saver;
    SaveFloat(&saver, "width", 7.817253f);
    SaveBool(&saver, "round-corner", false);
    // The saver also records the order of the calls, so a change in the order of saving shows up
    // here.
    EXPECT_EQ(saver.valueOrder, QStringList({"width", "round-corner"}));
    EXPECT_EQ(saver.values["width"].userType(), int(QMetaType::Float));
    EXPECT_EQ(saver.values["width"].toFloat(), 7.817253f);
    EXPECT_EQ(saver.values["round-corner"].userType(), int(QMetaType::Bool));
}

TEST(GeneratorValues, LoadingConvertsTextAndFallsBackToTheDefault)
{
    MemoryLoader loader;
    loader.values["width"] = "1234.567";
    loader.values["on"] = "true";
    loader.values["off"] = "false";
    // The stored value is text, so the loader has to convert it; the default 15 must not appear
    // while the name is present.
    EXPECT_EQ(LoadFloat(&loader, "width", 15.0f), 1234.567f);
    EXPECT_EQ(LoadFloat(&loader, "missing", 0.2f), 0.2f);
    EXPECT_TRUE(LoadBool(&loader, "on", false));
    // The default is the opposite of the stored value, so falling back by mistake would fail the
    // check.
    EXPECT_FALSE(LoadBool(&loader, "off", true));
    EXPECT_TRUE(LoadBool(&loader, "missing", true));
    // A value below any setter's bound is taken as it is.
    loader.values["radius"] = "-4";
    EXPECT_EQ(LoadFloat(&loader, "radius", 0.2f), -4.0f);
}

TEST(GeneratorValues, NamesKeepEmptyPartsAndCase)
{
    EXPECT_EQ(SplitNames("Front,Left,,inside"), QStringList({"Front", "Left", "", "inside"}));
    // Splitting an empty text gives a list with one empty name, not an empty list.
    EXPECT_EQ(SplitNames("").size(), 1);
}

TEST(GeneratorValues, PictureSizes)
{
    // A missing host gives an empty map, so callers need no check of their own.
    EXPECT_TRUE(PictureSizes(nullptr).isEmpty());
    RecordingGeneratorHost host;
    host.SetImageSize("Front", QSizeF(1024, 1186));
    EXPECT_EQ(PictureSizes(&host).value("Front"), QSizeF(1024, 1186));
    // An absent name reads as (-1, -1).
    EXPECT_EQ(PictureSizes(&host).value("Back"), QSizeF(-1, -1));

    const struct
    {
        // Both sides must be positive; one zero side is enough to refuse a size.
        QSizeF size;
        bool usable;
    } cases[] = {{QSizeF(1, 1), true}, {QSizeF(0, 5), false}, {QSizeF(5, 0), false}, {QSizeF(-1, -1), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width());
        EXPECT_EQ(IsUsable(c.size), c.usable);
    }
}

} // namespace
