// The lathe's record in a project: sixteen keys, the profile as Base64 of a record stream, and
// the failures of a profile that cannot be read.
#include "lathe_test_support.h"

#include <vorta/Exceptions.h>
#include <vortatest/memory_serialization.h>

#include <QRandomGenerator>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The stream written by hand: big-endian length in bytes and UTF-16 text, the flag byte, eight
// doubles.
class Bytes
{
public:
    // The most significant byte goes first, so 14 becomes 00 00 00 0e. Like the other writers it
    // returns the object itself, which lets a record be chained in stream order.
    Bytes& U32(quint32 v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            data.append(char((v >> shift) & 0xff));
        return *this;
    }
    Bytes& Text(const QString& s)
    {
        // The length counts bytes, two for each UTF-16 unit, not characters. "default" has 7
        // units, so the prefix is 14 and the whole text takes 18 bytes.
        U32(quint32(s.size() * 2));
        for (QChar c : s) {
            data.append(char(c.unicode() >> 8));
            data.append(char(c.unicode() & 0xff));
        }
        return *this;
    }
    Bytes& Flag(bool on)
    {
        data.append(char(on ? 1 : 0));
        return *this;
    }
    Bytes& Double(double v)
    {
        quint64 bits;
        // The bit pattern is copied out and then shifted, so the bytes come out big-endian
        // whatever the byte order of the machine that runs the test.
        std::memcpy(&bits, &v, 8);
        for (int shift = 56; shift >= 0; shift -= 8)
            data.append(char((bits >> shift) & 0xff));
        return *this;
    }
    Bytes& Coordinates(const sCurve& c)
    {
        // The order is p0, p1, t0, t1, with x before y. Each float widens to a double without
        // loss, so one curve takes 8 * 8 = 64 bytes.
        for (float v : {c.p0.x, c.p0.y, c.p1.x, c.p1.y, c.t0.x, c.t0.y, c.t1.x, c.t1.y})
            Double(v);
        return *this;
    }
    QByteArray data;
};

// The "default" segment as 83 bytes.
const char* const kDefaultBase64 = "AAAADgBkAGUAZgBhAHUAbAB0AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAEAkAAAAAAAAQCQAA"
                                   "AAAAAA/8AAAAAAAAMAkAAAAAAAAP/AAAAAAAAA=";

class LatheStorage : public ::testing::Test
{
protected:
    // Count and version are stored as given, without a check against the data, so a test can make
    // them disagree with the stream.
    MemoryLoader Record(int count, int version, const QByteArray& data)
    {
        MemoryLoader loader;
        loader.SetValue("curves-count", count);
        loader.SetValue("curves-data-version", version);
        loader.SetValue("curves-data", QString::fromLatin1(data.toBase64()));
        return loader;
    }

    QString LoadError(ILoader& loader)
    {
        // Only a LoadingException is turned into text; an exception of another type escapes and
        // fails the test. A load that succeeds gives "no exception", which matches none of the
        // expected messages.
        try {
            lathe.Load(&loader);
        } catch (const LoadingException& e) {
            return e.GetMessage();
        }
        return "no exception";
    }

    GeneratorLathe lathe;
};

TEST_F(LatheStorage, SavesSixteenKeysInOrder)
{
    ASSERT_TRUE(CallSetCurve(&lathe, {DefaultSegment()}));
    MemorySaver saver;
    lathe.Save(&saver);
    const QStringList keys{
        "segments",     "smoothness",           "hard-vertical-edges", "hard-horizontal-edges",
        "top-cap",      "bottom-cap",           "automatic-alignment", "generate-backfaces",
        "flip-normals", "flip-texture-mapping", "start-angle",         "end-angle",
        "caps",         "curves-count",         "curves-data-version", "curves-data"};
    EXPECT_EQ(saver.valueOrder, keys);
    EXPECT_EQ(saver.values["segments"].userType(), int(QMetaType::Int));
    EXPECT_EQ(saver.values["smoothness"].userType(), int(QMetaType::Float));
    EXPECT_EQ(saver.values["start-angle"].userType(), int(QMetaType::Float));
    EXPECT_EQ(saver.values["caps"].userType(), int(QMetaType::Bool));
    EXPECT_EQ(saver.values["curves-count"], QVariant(1));
    EXPECT_EQ(saver.values["curves-data-version"], QVariant(2));
    EXPECT_EQ(saver.values["curves-data"].toByteArray(), QByteArray(kDefaultBase64));

    // The same record built by hand: 18 bytes of name, 1 of flag and 64 of coordinates make 83.
    // Comparing it with the decoded constant ties the constant to the layout, which matters
    // because other tests load from it.
    const Bytes expected = Bytes().Text("default").Flag(false).Coordinates(DefaultSegment());
    EXPECT_EQ(expected.data.size(), 83);
    EXPECT_EQ(QByteArray::fromBase64(kDefaultBase64), expected.data);
}

TEST_F(LatheStorage, LoadsTheDefaultSegmentBack)
{
    MemoryLoader loader = Record(1, 2, QByteArray::fromBase64(kDefaultBase64));
    lathe.Load(&loader);
    ASSERT_EQ(lathe.Curves().size(), 1u);
    EXPECT_EQ(lathe.Curves()[0], DefaultSegment());
}

TEST_F(LatheStorage, ReadsVersionOneWithoutTheFlag)
{
    sCurve glass = MakeCurve("Glass", {1.25f, 0}, {3, 7.5f}, {0.5f, 2}, {-1, 4});
    // Flag is left out here, so "default" takes 18 + 64 = 82 bytes and "Glass" 14 + 64 = 78. A
    // reader that still consumed a flag byte would be shifted by one for everything after the
    // first name.
    const Bytes v1 = Bytes().Text("default").Coordinates(DefaultSegment()).Text("Glass").Coordinates(glass);
    EXPECT_EQ(v1.data.size(), 82 + 78);
    MemoryLoader loader = Record(2, 1, v1.data);
    lathe.Load(&loader);
    ASSERT_EQ(lathe.Curves().size(), 2u);
    EXPECT_EQ(lathe.Curves()[0], DefaultSegment());
    EXPECT_EQ(lathe.Curves()[1], glass);
    EXPECT_FALSE(lathe.Curves()[1].doubleSided);
}

TEST_F(LatheStorage, ANonZeroFlagByteReadsAsDoubleSided)
{
    Bytes v2 = Bytes().Text("Label");
    // Appended directly because Flag writes nothing but 0 or 1.
    v2.data.append(char(0x7f));
    v2.Coordinates(DefaultSegment());
    MemoryLoader loader = Record(1, 2, v2.data);
    lathe.Load(&loader);
    ASSERT_EQ(lathe.Curves().size(), 1u);
    EXPECT_TRUE(lathe.Curves()[0].doubleSided);
}

TEST_F(LatheStorage, CountsOfZeroOrLessGiveAnEmptyProfile)
{
    for (int count : {0, -3}) {
        SCOPED_TRACE(count);
        // The text is no valid record, so the load can only succeed if it takes no curve from it.
        MemoryLoader loader = Record(count, 2, QByteArray("whatever is there"));
        lathe.Load(&loader);
        EXPECT_TRUE(lathe.Curves().empty());
    }
}

TEST_F(LatheStorage, UnsupportedVersions)
{
    // A record without the profile keys fails with version 0, even though its count is 0.
    MemoryLoader missing;
    missing.SetValue("segments", 7);
    EXPECT_EQ(LoadError(missing), "Can't read lathe curve. Unsupported version 0");
    // The scalars were taken before the failure; the profile is empty.
    EXPECT_EQ(lathe.GetSegments(), 7);
    EXPECT_TRUE(lathe.Curves().empty());

    // The data is a good version 2 record, so the version number alone causes the failure.
    MemoryLoader three = Record(1, 3, QByteArray::fromBase64(kDefaultBase64));
    EXPECT_EQ(LoadError(three), "Can't read lathe curve. Unsupported version 3");
}

TEST_F(LatheStorage, ShortDataKeepsWhatWasReadAndFails)
{
    // The count promises two curves but the stream ends after the first. The profile still has two
    // entries after the failure, the second one blank.
    MemoryLoader loader = Record(2, 2, QByteArray::fromBase64(kDefaultBase64));
    EXPECT_EQ(LoadError(loader), "Error reading lathe curve: out of data");
    ASSERT_EQ(lathe.Curves().size(), 2u);
    EXPECT_EQ(lathe.Curves()[0], DefaultSegment());
    const sCurve& partial = lathe.Curves()[1];
    EXPECT_TRUE(partial.name.isNull());
    EXPECT_FALSE(partial.doubleSided);
    EXPECT_EQ(partial.p1.y, 0.0f);

    // Cut within a record: the fields it reached are kept, the rest are zero.
    const QByteArray cut = Bytes().Text("Cap").Flag(true).Double(2.5).Double(4).Double(6).data;
    // The stream holds 35 bytes: 10 of name, 1 of flag and three doubles. These fill p0.x, p0.y
    // and p1.x in that order, so p1.y is the first field without data.
    MemoryLoader inRecord = Record(1, 2, cut);
    EXPECT_EQ(LoadError(inRecord), "Error reading lathe curve: out of data");
    ASSERT_EQ(lathe.Curves().size(), 1u);
    EXPECT_EQ(lathe.Curves()[0].name, "Cap");
    EXPECT_TRUE(lathe.Curves()[0].doubleSided);
    EXPECT_EQ(lathe.Curves()[0].p0.x, 2.5f);
    EXPECT_EQ(lathe.Curves()[0].p1.x, 6.0f);
    EXPECT_EQ(lathe.Curves()[0].p1.y, 0.0f);
}

TEST_F(LatheStorage, CharactersOutsideAsciiInBase64AreSkipped)
{
    QString text = kDefaultBase64;
    // Index 10 lies inside a group of four Base64 characters, so the newline, the spaces and the
    // asterisk must be dropped and the two halves of the group joined again.
    text.insert(10, "\n  *");
    MemoryLoader loader;
    loader.SetValue("curves-count", 1);
    loader.SetValue("curves-data-version", 2);
    loader.SetValue("curves-data", text);
    lathe.Load(&loader);
    ASSERT_EQ(lathe.Curves().size(), 1u);
    EXPECT_EQ(lathe.Curves()[0], DefaultSegment());
}

TEST_F(LatheStorage, ScalarsLoadAsStoredWithoutClamping)
{
    // A count of 0 lets the load finish without profile data. The setters would turn the numbers
    // below into 3, 1, -360 and 360, while a load keeps them as they are.
    MemoryLoader loader = Record(0, 2, {});
    loader.SetValue("segments", 2);
    loader.SetValue("smoothness", 7.5f);
    loader.SetValue("start-angle", -400.0f);
    loader.SetValue("end-angle", 1000.0f);
    loader.SetValue("caps", true);
    loader.SetValue("flip-normals", true);
    lathe.Load(&loader);
    EXPECT_EQ(lathe.GetSegments(), 2);
    EXPECT_EQ(lathe.GetSmoothness(), 7.5f);
    EXPECT_EQ(lathe.GetStartAngle(), -400.0f);
    EXPECT_EQ(lathe.GetEndAngle(), 1000.0f);
    EXPECT_TRUE(lathe.GetCaps());
    EXPECT_TRUE(lathe.GetFlipNormals());
    // Keys not in the record keep the values the generator had.
    EXPECT_FALSE(lathe.GetTopCap());
}

TEST_F(LatheStorage, EverythingRoundTripsExactly)
{
    // The fixed seed gives the same profile on every run.
    QRandomGenerator random(77);
    std::vector<sCurve> profile;
    // The second name has 6 UTF-16 units, because the last character needs a surrogate pair; a
    // length counted in characters would cut it short. The empty name covers a text of length 0.
    const QString names[] = {"Glass", QString::fromUtf8("\u30ac\u30e9\u30b9 \U0001F37A"), "", "Label"};
    for (int i = 0; i < 9; ++i) {
        // The values run from -50 to 50. They are floats, which survive storage as doubles
        // unchanged, so the profiles can be compared exactly.
        auto value = [&random]() { return float((-50.0 + random.bounded(100.0))); };
        profile.push_back(MakeCurve(names[i % 4], {value(), value()}, {value(), value()}, {value(), value()},
                                    {value(), value()}, i % 3 == 0));
    }
    ASSERT_TRUE(CallSetCurve(&lathe, profile));
    lathe.SetSegments(77);
    lathe.SetSmoothness(0.123456f);
    lathe.SetStartAngle(-12.3456f);
    lathe.SetHardHorizontalEdges(true);
    MemorySaver saver;
    lathe.Save(&saver);

    GeneratorLathe loaded;
    MemoryLoader loader = saver.ToLoader();
    loaded.Load(&loader);
    EXPECT_EQ(loaded.Curves(), profile);
    EXPECT_EQ(loaded.GetSegments(), 77);
    EXPECT_EQ(loaded.GetSmoothness(), 0.123456f);
    EXPECT_EQ(loaded.GetStartAngle(), -12.3456f);
    EXPECT_TRUE(loaded.GetHardHorizontalEdges());
    EXPECT_FALSE(loaded.GetBottomCap());
}

TEST_F(LatheStorage, AnEmptyProfileSavesAnEmptyValue)
{
    ASSERT_TRUE(CallSetCurve(&lathe, {}));
    MemorySaver saver;
    lathe.Save(&saver);
    EXPECT_EQ(saver.values["curves-count"], QVariant(0));
    EXPECT_TRUE(saver.values["curves-data"].toByteArray().isEmpty());
    // A new generator starts with a default profile that is not empty, so an empty one after the
    // load shows that the record replaced it.
    GeneratorLathe loaded;
    MemoryLoader loader = saver.ToLoader();
    loaded.Load(&loader);
    EXPECT_TRUE(loaded.Curves().empty());
}

} // namespace
