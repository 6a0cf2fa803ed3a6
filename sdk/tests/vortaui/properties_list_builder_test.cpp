/*
 * Checks the list of property maps that PropertiesListBuilder collects, one map per call with the
 * title first. The tests add entries and compare them, through expectEntry(), with maps written
 * out by hand using map(). Key names, order and the types of integers and booleans are all part of
 * what is checked, because a reader of the list has only these to go by.
 */
#include <vortaui/PropertiesList.h>

#include <gtest/gtest.h>

#include <QMetaType>

namespace {

// Used for failure messages only. QVariantMap iterates in key order, so equal maps give equal
// text.
QString toText(const QVariantMap& map)
{
    QStringList parts;
    for (auto it = map.begin(); it != map.end(); ++it)
        parts << QStringLiteral("%1=%2").arg(it.key(), it.value().toString());
    return parts.join(QStringLiteral(", "));
}

// Compares key sets exactly and values after conversion to the expected value's type.
void expectEntry(const QVariantMap& actual, const QVariantMap& expected)
{
    SCOPED_TRACE(toText(actual).toStdString());
    // Comparing the whole key lists also catches an entry with a key too many, which the loop over
    // the expected keys would miss.
    EXPECT_EQ(actual.keys(), expected.keys());
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // A fatal failure leaves this function only; the calling test carries on with its next
        // entry.
        ASSERT_TRUE(actual.contains(it.key()));
        const QVariant value = actual.value(it.key());
        // The expected value picks the comparison. Integers and booleans must also be stored as
        // that very type, because true and 1 convert into each other and a mix-up would go
        // unnoticed. Floats are compared by value alone, so a stored double would pass.
        switch (it.value().userType()) {
        case QMetaType::Float:
            EXPECT_FLOAT_EQ(value.toFloat(), it.value().toFloat());
            break;
        case QMetaType::Int:
            EXPECT_EQ(value.userType(), int(QMetaType::Int));
            EXPECT_EQ(value.toInt(), it.value().toInt());
            break;
        case QMetaType::Bool:
            EXPECT_EQ(value.userType(), int(QMetaType::Bool));
            EXPECT_EQ(value.toBool(), it.value().toBool());
            break;
        // Mainly for text. Comparing as strings treats a null QString and an empty one as equal,
        // which the label without text relies on.
        default:
            EXPECT_EQ(value.toString(), it.value().toString());
        }
    }
}

// Lets expected entries be written as literal pairs. If a key is given twice, the later value
// replaces the earlier.
QVariantMap map(std::initializer_list<std::pair<const char*, QVariant>> items)
{
    QVariantMap result;
    for (const auto& item : items)
        result.insert(QString::fromLatin1(item.first), item.second);
    return result;
}

TEST(PropertiesListBuilder, TitleIsTheFirstEntry)
{
    PropertiesListBuilder builder(QStringLiteral("Rounded Box"));
    // The constructor alone adds this entry, so later ones start at index 1.
    ASSERT_EQ(builder.GetProperties().size(), 1);
    expectEntry(builder.GetProperties().at(0), map({{"type", "title"}, {"text", "Rounded Box"}}));
}

TEST(PropertiesListBuilder, EveryKindOfEntryInCallOrder)
{
    PropertiesListBuilder builder(QStringLiteral("Sample"));
    builder.AddSlider(QStringLiteral("Width"), QStringLiteral("width"), 0.1f, 1000.0f, 66, 1);
    builder.AddPercentSlider(QStringLiteral("Opening"), QStringLiteral("opening"), true);
    // No order is passed here, yet the entry must still carry "order" with the value 0.
    builder.AddCheckBox(QStringLiteral("Closed"), QStringLiteral("closed"));
    builder.AddComboBox(QStringLiteral("Kind"), QStringLiteral("kind"), true, false);
    builder.AddButton(QStringLiteral("Fit to images"), QStringLiteral("fitShapeToImages"));
    builder.AddPanel(QStringLiteral("Edge Radiuses"));
    // Null strings must still produce their keys: the expected entry has empty "text" and
    // "property" rather than lacking them.
    builder.AddLabel(QString(), 0, ORDER_DEFAULT, SIDE_DEFAULT, QString());
    builder.AddLabel(QStringLiteral("Area"), 3, ORDER_DEFAULT, SIDE_DEFAULT, QStringLiteral("area"));

    const QList<QVariantMap> expected = {
        map({{"type", "title"}, {"text", "Sample"}}),
        map({{"type", "slider"},
             {"label", "Width"},
             {"property", "width"},
             {"min", 0.1f},
             {"max", 1000.0f},
             {"style", 66},
             {"precision", 1}}),
        map({{"type", "percent"}, {"label", "Opening"}, {"property", "opening"}, {"flag", true}}),
        map({{"type", "checkbox"}, {"label", "Closed"}, {"property", "closed"}, {"order", 0}}),
        map({{"type", "combobox"},
             {"label", "Kind"},
             {"property", "kind"},
             {"flag1", true},
             {"flag2", false}}),
        map({{"type", "button"}, {"label", "Fit to images"}, {"slot", "fitShapeToImages"}}),
        map({{"type", "panel"}, {"text", "Edge Radiuses"}}),
        map({{"type", "label"}, {"text", ""}, {"flags", 0}, {"order", 0}, {"side", 0}, {"property", ""}}),
        map({{"type", "label"},
             {"text", "Area"},
             {"flags", 3},
             {"order", 0},
             {"side", 0},
             {"property", "area"}}),
    };
    const QList<QVariantMap>& actual = builder.GetProperties();
    // Fatal, because the loop below indexes both lists and at() must not be called past the end.
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        expectEntry(actual.at(i), expected.at(i));
    }
}

TEST(PropertiesListBuilder, SliderIntegersAreKeptAsGiven)
{
    // Values other generators pass; the kit must not reinterpret them on the way.
    const struct
    {
        int style;
        int precision;
    } cases[] = {{66, 1}, {2114, 1}, {680, 2}, {40, 3}, {2754, 0}, {-1, -7}};
    // Style and precision have to come out unchanged, even the negative pair -1 and -7, so a range
    // check or clamp in AddSlider() would fail here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        PropertiesListBuilder builder(QStringLiteral("T"));
        builder.AddSlider(QStringLiteral("L"), QStringLiteral("p"), -5.5f, 2.25f, c.style, c.precision);
        // Index 0 holds the title, so the slider is at 1.
        const QVariantMap entry = builder.GetProperties().at(1);
        EXPECT_EQ(entry.value(QStringLiteral("style")).toInt(), c.style);
        EXPECT_EQ(entry.value(QStringLiteral("precision")).toInt(), c.precision);
        EXPECT_FLOAT_EQ(entry.value(QStringLiteral("min")).toFloat(), -5.5f);
        EXPECT_FLOAT_EQ(entry.value(QStringLiteral("max")).toFloat(), 2.25f);
    }
}

TEST(PropertiesListBuilder, PlainNumberOrdersGiveTheSameEntries)
{
    PropertiesListBuilder withEnums(QStringLiteral("T"));
    withEnums.AddCheckBox(QStringLiteral("C"), QStringLiteral("c"), ORDER_DEFAULT);
    withEnums.AddLabel(QStringLiteral("Translation"), 0, ORDER_DEFAULT, SIDE_DEFAULT, QString());
    PropertiesListBuilder withNumbers(QStringLiteral("T"));
    withNumbers.AddCheckBox(QStringLiteral("C"), QStringLiteral("c"), 0);
    withNumbers.AddLabel(QStringLiteral("Translation"), 0, 0, 0, QString());
    // Compares whole lists, so the enum constants and the plain zeros have to end up as equal
    // stored values under the same keys.
    EXPECT_EQ(withEnums.GetProperties(), withNumbers.GetProperties());
}

TEST(PropertiesListBuilder, ConversionGivesTheSameList)
{
    PropertiesListBuilder builder(QStringLiteral("T"));
    builder.AddButton(QStringLiteral("B"), QStringLiteral("run"));
    // The builder converts implicitly to the list, so it can be returned or assigned where a list
    // is wanted. The two entries are the title and the button.
    const QList<QVariantMap> converted = builder;
    EXPECT_EQ(converted, builder.GetProperties());
    EXPECT_EQ(converted.size(), 2);
}

} // namespace
