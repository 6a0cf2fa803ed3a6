/*
 * Checks the material as the object behind a property editor, which knows it through text entries
 * that name Qt properties and slots. Because the names are plain strings, a misspelt one compiles
 * and shows up only at run time. Edits arrive through setProperty and reach the undo stack through
 * the installed pusher, while button slots ask dialog functions for a picture or a colour. Those
 * dialog functions are static, and so is the list of warnings, so a test that uses them has to
 * reset them.
 */
#include "test_materials.h"

#include <vortaui/PropertiesList.h>

#include <gtest/gtest.h>

#include <QMetaMethod>
#include <QMetaProperty>
#include <QUndoStack>

namespace {

const QString kBase = QStringLiteral(":/materialtest");

// methodCount includes inherited methods, so a slot of a base class is found too. Only a method
// without parameters counts, since a button has no argument to pass.
bool HasSlot(const QObject& object, const QString& name)
{
    const QMetaObject* meta = object.metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        QMetaMethod method = meta->method(i);
        if (method.name() == name.toLatin1() && method.parameterCount() == 0)
            return true;
    }
    return false;
}

} // namespace

// The list widget binds entries by name; every name must exist on the material.
TEST(MaterialProperties, EntriesNameRealPropertiesAndSlots)
{
    HostMaterial material("Front", SideMaterialParameters("front.png"), kBase);
    QList<QVariantMap> entries = material.GetProperties();
    // The next lines read entries[0], which an empty list does not have.
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries[0].value("type").toString(), "title");
    EXPECT_EQ(entries[0].value("text").toString(), "Front");
    int bound = 0;
    for (const QVariantMap& entry : entries) {
        QString type = entry.value("type").toString();
        QString property = entry.value("property").toString();
        SCOPED_TRACE((type + " " + property + entry.value("slot").toString()).toStdString());
        if (type == "button") {
            EXPECT_TRUE(HasSlot(material, entry.value("slot").toString()));
        } else if (!property.isEmpty()) {
            int index = material.metaObject()->indexOfProperty(property.toLatin1());
            // indexOfProperty gives -1 for an unknown name; stopping here keeps the checks below
            // from running on an invalid property.
            ASSERT_GE(index, 0);
            QMetaProperty meta = material.metaObject()->property(index);
            EXPECT_TRUE(meta.isReadable());
            // A label just displays its value, so a read-only property is enough for it.
            if (type != "label") {
                EXPECT_TRUE(meta.isWritable());
            }
            ++bound;
        }
        if (type == "combobox") {
            // The choices come from a second property named after the first:
            // "textureTransformation" would need "textureTransformationValues", with six texts for
            // the indices 0 to 5.
            EXPECT_EQ(material.property((property + "Values").toLatin1()).toStringList().size(), 6);
        }
    }
    // Without this the loop could pass by finding no bound entries at all.
    EXPECT_GT(bound, 20);
}

// The widget writes with setProperty, which reaches the undoable setters.
TEST(MaterialProperties, PropertyWritesAreUndoable)
{
    QUndoStack stack;
    HostMaterial material("Front", SideMaterialParameters("front.png"), kBase);
    // push takes ownership of the command and calls its redo at once.
    material.SetUndoPusher([&stack](QUndoCommand* command) { stack.push(command); });
    // setProperty returns true only for a declared property; an unknown name would become a
    // dynamic property and return false.
    EXPECT_TRUE(material.setProperty("reflectionLevel", 0.4));
    EXPECT_TRUE(material.setProperty("textureTransformation", 2));
    EXPECT_EQ(stack.count(), 2);
    EXPECT_FLOAT_EQ(material.GetReflectionLevel(), 0.4f);
    // Takes back the later write only, so the transformation returns to 0.
    stack.undo();
    EXPECT_EQ(material.GetTextureTransformation(), 0);
    EXPECT_EQ(material.property("diffuseTextureLabel").toString(), "front.png");
    EXPECT_EQ(material.property("bumpTextureLabel").toString(), "None");
}

TEST(MaterialProperties, ChooserButtonsUseTheInstalledDialogs)
{
    HostMaterial material("Front", SideMaterialParameters("front.png"), kBase);
    QString offered;
    // The chooser receives the current picture as its starting point and returns the new path; an
    // empty string means cancelled.
    HostMaterial::SetPictureChooser([&offered](const QString&, const QString& current) {
        offered = current;
        return QStringLiteral(":/materialtest/back.png");
    });
    // The chosen colour comes back through the reference, and the return value tells whether it
    // counts.
    HostMaterial::SetColourChooser([](const QString&, const ColorF&, ColorF& chosen) {
        chosen = ColorF{0, 0, 1, 1};
        return true;
    });
    // Invoked by name as from a button; on the same thread the call is direct, so the result can
    // be checked right away.
    QMetaObject::invokeMethod(&material, "chooseDiffuseTexture");
    QMetaObject::invokeMethod(&material, "chooseReflectionTint");
    EXPECT_EQ(offered, ":/materialtest/front.png");
    EXPECT_EQ(material.GetDiffuseTexture(), ":/materialtest/back.png");
    EXPECT_FLOAT_EQ(material.GetReflectionTint().b, 1.0f);
    EXPECT_FLOAT_EQ(material.GetReflectionTint().r, 0.0f);

    // Cancelled dialogs change nothing.
    HostMaterial::SetPictureChooser([](const QString&, const QString&) { return QString(); });
    HostMaterial::SetColourChooser([](const QString&, const ColorF&, ColorF&) { return false; });
    QMetaObject::invokeMethod(&material, "chooseBumpTexture");
    QMetaObject::invokeMethod(&material, "chooseDiffuseTint");
    EXPECT_EQ(material.GetBumpTexture(), "");
    EXPECT_FLOAT_EQ(material.GetDiffuseTint().g, 1.0f);
    // The first picture chooser captured a local of this test, so nothing of the kind may stay
    // installed after it ends.
    HostMaterial::SetPictureChooser(nullptr);
    HostMaterial::SetColourChooser(nullptr);
}

namespace {

// Global because a Qt message handler is a plain function pointer and cannot capture a local list.
QStringList g_warnings;

void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}

} // namespace

// The host's property editor builds the material's list without complaint about a missing
// property or slot.
TEST(MaterialProperties, PropertyEditorShowsTheList)
{
    HostMaterial material("Front", SideMaterialParameters("front.png"), kBase);
    g_warnings.clear();
    QtMessageHandler previous = qInstallMessageHandler(CollectWarnings);
    {
        // The inner scope destroys the editor while the handler is still installed, so warnings
        // from its teardown count as well.
        PropertyListWidget editor(&material, nullptr);
        editor.UpdateValues(nullptr);
        EXPECT_EQ(editor.windowTitle(), "Front");
    }
    // Restored before the check, so that later tests report their messages as before.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join("\n").toStdString();
}
