/*
 * Drives a PropertyListWidget through its real child controls and checks what reaches the object
 * behind it. Sample describes its entries with a PropertiesListBuilder, and the tests find each
 * control by the name of its property or slot, type or click in it, then compare the text shown
 * with the value stored. An edit passes from the control to the object's setter, after which the
 * list reads the object again. Sample counts setter calls, so a test can tell a refresh from a
 * write. RecordingUserInterface, reached through WindowDocument, collects the message shown when a
 * setter throws.
 */
#include <vortaui/PropertiesList.h>
#include <vortaui/Widgets.h>

#include <vorta/Common.h>
#include <vorta/Exceptions.h>
#include <vorta/UserInterface.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QSlider>
#include <QTest>

namespace {

// A shape-like object with one property of every kind the list shows. It keeps its own
// limits, as generators do, so the list must show what it kept rather than what was typed.
class Sample : public QObject, public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(IUserInterfaceProperties)
    Q_PROPERTY(float width READ width WRITE setWidth)
    Q_PROPERTY(int count READ count WRITE setCount)
    Q_PROPERTY(float opacity READ opacity WRITE setOpacity)
    Q_PROPERTY(bool closed READ closed WRITE setClosed)
    Q_PROPERTY(int kind READ kind WRITE setKind)
    Q_PROPERTY(QStringList kindValues READ kindValues)
    Q_PROPERTY(float length READ length WRITE setLength)
    Q_PROPERTY(bool lengthEnabled READ lengthEnabled)
    Q_PROPERTY(float fragile READ fragile WRITE setFragile)
    Q_PROPERTY(QString summary READ summary)

public:
    explicit Sample(const QString& title = QStringLiteral("Sample")) : m_title(title) {}

    // The second argument of each entry must match a property or slot of this class, because the
    // list reaches the object by name. Two properties have no entry of their own: kindValues fills
    // the box for "kind" and lengthEnabled switches the control for "length", both found from the
    // entry's name plus a suffix. Order matters too, since entries added after AddPanel land
    // inside that panel.
    QList<QVariantMap> GetProperties() override
    {
        PropertiesListBuilder builder(m_title);
        // The upper limit here is deliberately wider than the 50 that setWidth keeps. A typed 80
        // therefore passes the list and is cut by the object, while a typed -3 is already raised
        // to 0.1 by the list.
        builder.AddSlider(QStringLiteral("Width"), QStringLiteral("width"), 0.1f, 1000.0f, 66, 1);
        builder.AddSlider(QStringLiteral("Count"), QStringLiteral("count"), 0.0f, 10.0f, 2114, 1);
        // The property holds a fraction and the control shows per cent, so a stored 0.25 appears
        // as 25 and a typed 45 is stored as 0.45.
        builder.AddPercentSlider(QStringLiteral("Opacity"), QStringLiteral("opacity"), true);
        builder.AddCheckBox(QStringLiteral("Closed"), QStringLiteral("closed"));
        builder.AddComboBox(QStringLiteral("Kind"), QStringLiteral("kind"), false, false);
        builder.AddButton(QStringLiteral("Reset"), QStringLiteral("reset"));
        builder.AddPanel(QStringLiteral("Details"));
        builder.AddSlider(QStringLiteral("Length"), QStringLiteral("length"), 0.0f, 100.0f, 66, 1);
        builder.AddSlider(QStringLiteral("Fragile"), QStringLiteral("fragile"), 0.0f, 100.0f, 66, 1);
        builder.AddLabel(QString(), 0, 0, 0, QString());
        builder.AddLabel(QStringLiteral("Summary"), 0, 0, 0, QStringLiteral("summary"));
        return builder;
    }

    float width() const { return m_width; }
    void setWidth(float v)
    {
        // Counted before the clamp, so a call whose value gets cut still counts as one write.
        ++writes;
        m_width = std::clamp(v, 0.1f, 50.0f);
    }
    int count() const { return m_count; }
    void setCount(int v)
    {
        ++writes;
        m_count = v;
    }
    float opacity() const { return m_opacity; }
    void setOpacity(float v)
    {
        ++writes;
        m_opacity = v;
    }
    bool closed() const { return m_closed; }
    void setClosed(bool v)
    {
        ++writes;
        m_closed = v;
    }
    int kind() const { return m_kind; }
    void setKind(int v)
    {
        ++writes;
        m_kind = v;
    }
    QStringList kindValues() const { return m_kindValues; }
    float length() const { return m_length; }
    void setLength(float v)
    {
        ++writes;
        m_length = v;
    }
    bool lengthEnabled() const { return m_lengthEnabled; }
    float fragile() const { return m_fragile; }
    // Throws before storing anything, so m_fragile stays at 2.0, and the call does not show up in
    // writes.
    void setFragile(float) { throw Exception(QStringLiteral("The value is broken")); }
    // Built from two other fields on each read, with no setter and no change signal, so the list
    // sees a new text only by reading it again. The default number format drops trailing zeros: a
    // width of 10 gives "10 x 3" and 12.5 gives "12.5 x 3".
    QString summary() const { return QStringLiteral("%1 x %2").arg(double(m_width)).arg(m_count); }

public slots:
    // Has to be a slot so that it can be called by name through the meta-object. It assigns the
    // fields directly, so writes does not move and only resets shows the call.
    void reset()
    {
        ++resets;
        m_width = 1.0f;
        m_count = 0;
    }

public:
    // The fields are public so that tests can change the object without going through a setter,
    // which leaves writes untouched.
    QString m_title;
    float m_width = 10.0f;
    int m_count = 3;
    float m_opacity = 0.25f;
    bool m_closed = false;
    int m_kind = 1;
    QStringList m_kindValues{QStringLiteral("Plain"), QStringLiteral("Tagged"), QStringLiteral("Sliding")};
    float m_length = 4.0f;
    bool m_lengthEnabled = false;
    float m_fragile = 2.0f;
    // Raised by the setters that store a value. A test expecting 0 here proves that building or
    // refreshing the list sent nothing back.
    int writes = 0;
    int resets = 0;
};

// Only ShowMessage keeps anything. The other calls do nothing or return null or 0, so this fits
// only code that needs no more from the user interface than messages.
class RecordingUserInterface : public IUserInterface
{
public:
    void AddPanel(QWidget*, int, int, bool) override {}
    QWidget* GetActivePanel(int) const override { return nullptr; }
    void ActivatePanel(QWidget*) override {}
    void AddAction(const QString&, QAction*, int) override {}
    void AddToolbarButton(QAction*, int) override {}
    IDisplayEvents* GetDisplayEvents() override { return nullptr; }
    // Stores the text instead of opening a box, so a test never waits for somebody to close it.
    void ShowMessage(const QString& text, QWidget*) override { messages << text; }
    int ExecDialog(QDialog*) override { return 0; }
    ISaveDialog* CreateSaveDialog(int, QWidget*) override { return nullptr; }
    IProgressIndicator* CreateProgressIndicator() override { return nullptr; }
    IImage* TakeScreenshot() override { return nullptr; }

    QStringList messages;
};

// Holds the user interface by value, so the pointer from UserInterface() is good for as long as
// the document lives. Release does nothing because the test keeps the document on the stack.
class WindowDocument : public IDocumentContext
{
public:
    IScene* Scene() override { return nullptr; }
    const IScene* Scene() const override { return nullptr; }
    IUserInterface* UserInterface() override { return &ui; }
    IScriptRunner* ScriptRunner() override { return nullptr; }
    ILogger* Logger() override { return nullptr; }
    void Release() override {}

    RecordingUserInterface ui;
};

class PropertyListWidgetTest : public ::testing::Test
{
protected:
    // Pins the decimal point. Under a locale with a decimal comma, "12.5" could be read
    // differently and "10.00" shown differently.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }

    // Reports a missing control by name but still returns null, because the ASSERT macros work
    // only in functions returning void. A caller that should stop at that point needs its own
    // ASSERT_NE.
    InputLineSlider* slider(PropertyListWidget& list, const char* name)
    {
        auto* found = list.findChild<InputLineSlider*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Selecting everything first makes the typed text replace the old value instead of being added
    // to it. Return then commits the edit, as a user would.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

TEST_F(PropertyListWidgetTest, ShowsTheObjectsValuesAndTitle)
{
    Sample sample;
    PropertyListWidget list(&sample, nullptr);
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Sample"));
    EXPECT_EQ(slider(list, "width")->lineEdit()->text(), QStringLiteral("10.00"));
    // Whole-number properties show no decimals.
    EXPECT_EQ(slider(list, "count")->lineEdit()->text(), QStringLiteral("3"));
    // 0.25 in per cent.
    EXPECT_EQ(slider(list, "opacity")->lineEdit()->text(), QStringLiteral("25"));
    // The bar works in whole per cent like the text box, not in the 0..1 of the property.
    EXPECT_EQ(slider(list, "opacity")->slider()->value(), 25);
    auto* closed = list.findChild<CheckBox*>(QStringLiteral("closed"));
    ASSERT_NE(closed, nullptr);
    EXPECT_FALSE(closed->isChecked());
    auto* kind = list.findChild<ComboBox*>(QStringLiteral("kind"));
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->comboBox()->count(), 3);
    // The property holds an index into kindValues: 1 picks the second of Plain, Tagged and
    // Sliding.
    EXPECT_EQ(kind->currentValue(), QStringLiteral("Tagged"));
    auto* summary = list.findChild<Label*>(QStringLiteral("summary"));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->text(), QStringLiteral("10 x 3"));
    // Filling the controls changes their values, and those changes must not be taken for edits and
    // written back.
    EXPECT_EQ(sample.writes, 0);
}

// Compares both ends of an edit: the text left in the box and the value the object holds. They are
// given in different units where the entry converts, as with 45 shown and 0.45 stored.
TEST_F(PropertyListWidgetTest, TypedValuesAreWrittenAndTheKeptValueIsShown)
{
    const struct
    {
        const char* property;
        const char* typed;
        const char* shown;
        double stored;
    } cases[] = {
        {"width", "12.5", "12.50", 12.5}, {"width", "80", "50.00", 50.0}, // the object keeps at most 50
        {"width", "-3", "0.10", 0.1},                                     // the list's own minimum
        {"count", "4.6", "5", 5.0},                                       // whole numbers for an int property
        {"opacity", "45", "45", 0.45},                                    // per cent to 0..1
        {"opacity", "150", "100", 1.0},                                   // at most 100 per cent
        {"length", "7", "4.00", 4.0},                                     // disabled: nothing written
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " <- " + c.typed);
        // A new object and list for each case, so that a value kept from one row cannot influence
        // the next.
        Sample sample;
        PropertyListWidget list(&sample, nullptr);
        InputLineSlider* control = slider(list, c.property);
        ASSERT_NE(control, nullptr);
        type(control->lineEdit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(control->lineEdit()->text(), QString::fromLatin1(c.shown));
        // Read by property name, so one line serves int and float alike. The tolerance is needed
        // because a float cannot hold 0.1 or 0.45 exactly.
        EXPECT_NEAR(sample.property(c.property).toDouble(), c.stored, 1e-6);
    }
}

// Text that is no number must be dropped before the setter is called, and the box must return to
// the value the object still has.
TEST_F(PropertyListWidgetTest, UnreadableTextWritesNothing)
{
    Sample sample;
    PropertyListWidget list(&sample, nullptr);
    type(slider(list, "width")->lineEdit(), QStringLiteral("wide"));
    EXPECT_EQ(sample.writes, 0);
    EXPECT_EQ(slider(list, "width")->lineEdit()->text(), QStringLiteral("10.00"));
}

// Sample's properties have no notify signals, so the list cannot know that the summary follows the
// width. Refreshing just the edited entry would leave "10 x 3" on show.
TEST_F(PropertyListWidgetTest, EveryValueIsReadAgainAfterAChange)
{
    Sample sample;
    PropertyListWidget list(&sample, nullptr);
    type(slider(list, "width")->lineEdit(), QStringLiteral("12.5"));
    // The summary depends on the width; it was not edited but shows the new state.
    EXPECT_EQ(list.findChild<Label*>(QStringLiteral("summary"))->text(), QStringLiteral("12.5 x 3"));
}

TEST_F(PropertyListWidgetTest, SliderKeysWriteOneStep)
{
    Sample sample;
    PropertyListWidget list(&sample, nullptr);
    QSlider* bar = slider(list, "count")->slider();
    // With the handle not held down, a key step is a finished edit: count goes from 3 to 4 and is
    // written at once, with no release to wait for.
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(sample.m_count, 4);
    EXPECT_EQ(slider(list, "count")->lineEdit()->text(), QStringLiteral("4"));
}

// While the handle is held, the text box follows each move but the object hears nothing. Writing
// on each move would already give two writes here, one for 6 and one for 7.
TEST_F(PropertyListWidgetTest, ADragWritesOnceOnRelease)
{
    Sample sample;
    PropertyListWidget list(&sample, nullptr);
    InputLineSlider* control = slider(list, "count");
    QSlider* bar = control->slider();
    bar->setSliderDown(true);
    bar->setSliderPosition(6);
    bar->setSliderPosition(7);
    EXPECT_EQ(sample.writes, 0);
    EXPECT_EQ(control->lineEdit()->text(), QStringLiteral("7"));
    // Letting go makes QSlider emit sliderReleased, and the last position, 7, is what gets stored.
    bar->setSliderDown(false);
    EXPECT_EQ(sample.writes, 1);
    EXPECT_EQ(sample.m_count, 7);
}

TEST_F(PropertyListWidgetTest, CheckBoxComboBoxAndButton)
{
    Sample sample;
    PropertyListWidget list(&sample, nullptr);

    QTest::keyClick(list.findChild<CheckBox*>(QStringLiteral("closed")), Qt::Key_Space);
    EXPECT_TRUE(sample.m_closed);

    // Down moves one entry on, from index 1 to index 2, and the index is what the object receives.
    QTest::keyClick(list.findChild<ComboBox*>(QStringLiteral("kind"))->comboBox(), Qt::Key_Down);
    EXPECT_EQ(sample.m_kind, 2);

    auto* reset = list.findChild<Button*>(QStringLiteral("reset"));
    ASSERT_NE(reset, nullptr);
    // The slot changes width and count behind the list's back, so the list has to read everything
    // again after the call for the two checks below to hold.
    QTest::mouseClick(reset, Qt::LeftButton);
    EXPECT_EQ(sample.resets, 1);
    EXPECT_EQ(slider(list, "width")->lineEdit()->text(), QStringLiteral("1.00"));
    EXPECT_EQ(slider(list, "count")->lineEdit()->text(), QStringLiteral("0"));
}

TEST_F(PropertyListWidgetTest, EnabledPropertyControlsItsControl)
{
    Sample sample;
    PropertyListWidget list(&sample, nullptr);
    EXPECT_FALSE(slider(list, "length")->isEnabled());
    EXPECT_TRUE(slider(list, "width")->isEnabled());
    sample.m_lengthEnabled = true;
    // Changing the field sends no signal, so the control stays disabled until the list is told to
    // read again.
    list.updateAll();
    EXPECT_TRUE(slider(list, "length")->isEnabled());
    // The same input that is discarded while the control is disabled must now reach the object.
    type(slider(list, "length")->lineEdit(), QStringLiteral("7"));
    EXPECT_FLOAT_EQ(sample.m_length, 7.0f);
}

// Calling UpdateValues with the object already on show refreshes the controls. The combo box must
// take over the new names as well as the new index, so index 0 now reads "A" in a box of two.
TEST_F(PropertyListWidgetTest, ChangesMadeElsewhereShowAfterUpdate)
{
    Sample sample;
    PropertyListWidget list(&sample, nullptr);
    sample.m_width = 33.0f;
    sample.m_kindValues = QStringList{QStringLiteral("A"), QStringLiteral("B")};
    sample.m_kind = 0;
    list.UpdateValues(&sample);
    EXPECT_EQ(slider(list, "width")->lineEdit()->text(), QStringLiteral("33.00"));
    auto* kind = list.findChild<ComboBox*>(QStringLiteral("kind"));
    EXPECT_EQ(kind->comboBox()->count(), 2);
    EXPECT_EQ(kind->currentValue(), QStringLiteral("A"));
    // Refilling the combo box and moving the slider must not come back as writes.
    EXPECT_EQ(sample.writes, 0);
}

// Width was added before the panel and stays outside the group; length and summary came after it
// and must sit inside.
TEST_F(PropertyListWidgetTest, PanelGroupsTheEntriesAfterIt)
{
    Sample sample;
    PropertyListWidget list(&sample, nullptr);
    auto* group = list.findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("Details"));
    EXPECT_TRUE(group->isAncestorOf(slider(list, "length")));
    EXPECT_TRUE(group->isAncestorOf(list.findChild<Label*>(QStringLiteral("summary"))));
    EXPECT_FALSE(group->isAncestorOf(slider(list, "width")));
}

// Qt does not support exceptions leaving an event handler, so the list has to catch what the
// setter throws, report it through the helper's document and show the kept value again.
TEST_F(PropertyListWidgetTest, AnObjectThatThrowsIsReportedAndShownUnchanged)
{
    Sample sample;
    WindowDocument document;
    // The document and helper are declared before the list, so they are destroyed after it and
    // stay valid while it can still report.
    PropertyWidgetHelper helper(nullptr, &document);
    PropertyListWidget list(&sample, &helper);
    type(slider(list, "fragile")->lineEdit(), QStringLiteral("7"));
    ASSERT_EQ(document.ui.messages.size(), 1);
    EXPECT_TRUE(document.ui.messages.at(0).contains(QStringLiteral("The value is broken")));
    // The message also carries the caption, which tells the user which entry was refused.
    EXPECT_TRUE(document.ui.messages.at(0).contains(QStringLiteral("Fragile")));
    EXPECT_EQ(slider(list, "fragile")->lineEdit()->text(), QStringLiteral("2.00"));
}

TEST_F(PropertyListWidgetTest, AnotherObjectReplacesTheList)
{
    Sample first;
    Sample second(QStringLiteral("Other"));
    second.m_width = 20.0f;
    PropertyListWidget list(&first, nullptr);
    list.UpdateValues(&second);
    // Deferred deletes are handled by the event loop, which does not run here, so they are
    // delivered by hand. Otherwise old controls still awaiting deletion could be found below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Other"));
    EXPECT_EQ(list.object(), &second);
    // Exactly one: the first object's control must be gone, not just hidden behind the new one.
    EXPECT_EQ(list.findChildren<InputLineSlider*>(QStringLiteral("width")).size(), 1);
    type(slider(list, "width")->lineEdit(), QStringLiteral("30"));
    EXPECT_FLOAT_EQ(second.m_width, 30.0f);
    EXPECT_FLOAT_EQ(first.m_width, 10.0f);
}

TEST_F(PropertyListWidgetTest, ADestroyedObjectLeavesAnEmptyList)
{
    // Made with new so that the object can die while the list is still alive.
    auto* sample = new Sample;
    PropertyListWidget list(sample, nullptr);
    delete sample;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(list.object(), nullptr);
    EXPECT_TRUE(list.findChildren<InputLineSlider*>().isEmpty());
    // With no object left, a refresh must simply return without touching the deleted one.
    list.updateAll();
}

// A plain QObject does not implement IUserInterfaceProperties, so there are no entries to ask for
// and no title to show.
TEST_F(PropertyListWidgetTest, AnObjectWithoutAListShowsNothing)
{
    QObject plain;
    PropertyListWidget list(&plain, nullptr);
    EXPECT_TRUE(list.findChildren<InputLineSlider*>().isEmpty());
    EXPECT_TRUE(list.windowTitle().isEmpty());
}

// Names a property and a slot that the class does not have, to see what the list does with entries
// it cannot connect to anything.
class Ghost : public QObject, public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(IUserInterfaceProperties)

public:
    QList<QVariantMap> GetProperties() override
    {
        PropertiesListBuilder builder(QStringLiteral("Ghost"));
        builder.AddSlider(QStringLiteral("Missing"), QStringLiteral("missing"), 0.0f, 1.0f, 66, 1);
        builder.AddButton(QStringLiteral("Nowhere"), QStringLiteral("nowhere"));
        return builder;
    }
};

TEST_F(PropertyListWidgetTest, EntriesForMissingPropertiesAreDisabled)
{
    Ghost ghost;
    PropertyListWidget list(&ghost, nullptr);
    EXPECT_FALSE(slider(list, "missing")->isEnabled());
    EXPECT_FALSE(list.findChild<Button*>(QStringLiteral("nowhere"))->isEnabled());
    // Writing must not create a dynamic property on the object.
    slider(list, "missing")->SetValue(0, 0.5f);
    // QObject::setProperty adds a dynamic property when the name is not declared, so a write that
    // slipped through would leave "missing" in this list.
    EXPECT_TRUE(ghost.dynamicPropertyNames().isEmpty());
}

} // namespace

#include "property_list_widget_test.moc"
