// The built plug-in in the stand-in host: what it registers, script documents opened through
// the host with their start-up scripts, the editor command of windowed documents, and projects
// that carry a script in their metadata, which never runs.
#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <hostcore/host_scene.h>
#include <vortatest/test_host.h>

#include <vorta/Exceptions.h>
#include <vorta/IPlugin.h>
#include <vorta/Scene.h>
#include <vorta/Scripting.h>
#include <vorta/Serialization.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The folder of the built plug-ins comes from the environment. The deliverable's name is wrapped
// as a Linux shared library, so scriptdeck becomes libscriptdeck.so.
QString BuiltPluginPath(const QString& deliverable)
{
    return QDir(qEnvironmentVariable("CARTANA_PLUGIN_DIR")).filePath("lib" + deliverable + ".so");
}

void WriteFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

// The host is declared last and so is destroyed first, while the plug-in loaders and the temporary
// folder still exist.
class ScriptdeckInTheHost : public ::testing::Test
{
protected:
    // The variable and the folder are in place before the plug-ins are initialised and before a
    // document opens, so no scripts from the user's own environment can run in these tests.
    ScriptdeckInTheHost() : scriptdeck(BuiltPluginPath("scriptdeck")), projxml(BuiltPluginPath("projxml"))
    {
        // The start-up scripts of these tests live in a folder of their own.
        qputenv("CARTANA_STARTUP_SCRIPTS", folder.filePath("scripts").toUtf8());
        QDir(folder.path()).mkdir("scripts");
        QList<IPlugin*> plugins;
        // instance() loads the library. If that fails the cast gives null and the plug-in is left
        // out; the registration test then shows the loader's error text.
        if (IPlugin* plugin = qobject_cast<IPlugin*>(scriptdeck.instance()))
            plugins.append(plugin);
        // The project format is optional: the fixture works without it, and the test that needs it
        // skips itself.
        if (QFileInfo::exists(projxml.fileName())) {
            if (IPlugin* plugin = qobject_cast<IPlugin*>(projxml.instance()))
                plugins.append(plugin);
        }
        host.App().InitializePlugins(plugins);
    }
    // The environment belongs to the whole process, so later tests would otherwise inherit a path
    // to a deleted folder.
    ~ScriptdeckInTheHost() override { qunsetenv("CARTANA_STARTUP_SCRIPTS"); }

    QString Path(const QString& name) const { return folder.filePath(name); }
    Document* Open(const QString& path, bool windowed = false)
    {
        return host.App().DocumentsList()->OpenFile(path, windowed);
    }

    QTemporaryDir folder;
    QPluginLoader scriptdeck;
    QPluginLoader projxml;
    TestHost host;
};

TEST_F(ScriptdeckInTheHost, RegistersTheRunnerAndTheScriptDocumentLoader)
{
    ASSERT_TRUE(scriptdeck.isLoaded()) << scriptdeck.errorString().toStdString();
    EXPECT_EQ(host.App().ScriptRunnerType(), "scripting.scriptrunner");
    // The list may hold formats of other plug-ins too, so it is searched for the extension instead
    // of being compared as a whole.
    bool found = false;
    for (const SerializerFormat& format : host.Context()->Serializers()->GetLoaderFormats()) {
        if (format.ext == "cartanajs") {
            found = true;
            EXPECT_EQ(format.name, "Cartana Script");
            EXPECT_EQ(format.mime, "application/javascript");
        }
    }
    EXPECT_TRUE(found);
}

// The order is traced through one metadata entry. The start-up script writes 'startup' and the
// document's script appends to what it finds, giving "startup then document". Had the document's
// script run first it would have found the default 'none', and a run of the text file would have
// left its own words.
TEST_F(ScriptdeckInTheHost, AScriptDocumentRunsAfterTheStartupScripts)
{
    WriteFile(Path("scripts/first.js"), "scene.setMetadata('order', 'startup');");
    WriteFile(Path("scripts/notes.txt"), "scene.setMetadata('order', 'text file');");
    WriteFile(Path("tool.cartanajs"),
              "scene.setMetadata('order', scene.getMetadata('order', 'none') + ' then document');"
              "scene.root.addGroup('made by the script');");
    Document* document = Open(Path("tool.cartanajs"));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->StartupScriptError(), "");
    IScene* scene = document->Scene();
    EXPECT_EQ(scene->GetMetadata("order", QVariant()).toString(), "startup then document");
    ASSERT_EQ(scene->GetRoot()->GetChildren().size(), 1u);
    EXPECT_EQ(scene->GetRoot()->GetChildren()[0]->GetName(), "made by the script");
    // The script ran once and is gone from the scene.
    EXPECT_FALSE(scene->GetMetadata("script-to-run", QVariant()).isValid());
    ASSERT_NE(document->ScriptRunner(), nullptr);
    // The runner is still usable after opening: one child plus 4 gives 5, a number that neither
    // plain success (0) nor failure (-1) would produce.
    EXPECT_EQ(document->ScriptRunner()->Evaluate("die(scene.root.children.length + 4)"), 5);
}

TEST_F(ScriptdeckInTheHost, AFailingScriptDocumentIsReported)
{
    WriteFile(Path("broken.cartanajs"), "var a = 1;\nundefinedFunction();\n");
    Document* document = nullptr;
    QString failure;
    // The failure may arrive in two ways, as an exception from opening or as text kept by the
    // opened document. Both are gathered into one string, so the test does not fix which way the
    // host takes.
    try {
        document = Open(Path("broken.cartanajs"));
        failure = document ? document->StartupScriptError() : QString("no document");
    } catch (const Exception& e) {
        failure = e.GetMessage();
    }
    EXPECT_TRUE(failure.contains("Exception at line 2:")) << failure.toStdString();
}

TEST_F(ScriptdeckInTheHost, WindowedDocumentsGetTheEditorCommand)
{
    Document* windowed = host.NewDocument(true);
    Document* windowless = host.NewDocument(false);
    ASSERT_NE(host.WindowOf(windowed), nullptr);
    EXPECT_NE(host.WindowOf(windowed)->FindAction("Script Editor"), nullptr);
    ASSERT_NE(windowless->ScriptRunner(), nullptr);
    // The two answers are 1 and 2 because 0 is also what a script gives that never reaches die.
    // The windowless document lacks ui and answers 1; the windowed one has it and answers 2.
    EXPECT_EQ(windowless->ScriptRunner()->Evaluate("die(typeof ui == 'undefined' ? 1 : 2)"), 1);
    EXPECT_EQ(windowed->ScriptRunner()->Evaluate("die(typeof ui == 'undefined' ? 1 : 2)"), 2);
}

TEST_F(ScriptdeckInTheHost, AProjectCarryingAScriptNeverRunsIt)
{
    if (!projxml.isLoaded())
        GTEST_SKIP() << "the project format plug-in is not built";
    // The host never writes the key, so the project is edited by hand as an attacker would.
    Document* source = host.NewDocument(false);
    source->Scene()->SetMetadata("script-to-run", "scene.setMetadata('ran', 'yes');");
    // Carries the same script under a key that does get written, so the saved file contains an
    // entry that can be renamed into the real key.
    source->Scene()->SetMetadata("zz-placeholder", "scene.setMetadata('ran', 'yes');");
    host.App().DocumentsList()->SaveDocument(source, Path("saved.cartana"));
    QFile saved(Path("saved.cartana"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QByteArray project = saved.readAll();
    saved.close();
    // First half of the rule: saving leaves the script's key out.
    EXPECT_FALSE(project.contains("script-to-run"));
    // Without this the test could pass for nothing: if the placeholder were not in the file as
    // plain bytes, the replacement below would change nothing and the opened project would carry
    // no script.
    ASSERT_TRUE(project.contains("zz-placeholder"));
    project.replace("zz-placeholder", "script-to-run");
    WriteFile(Path("crafted.cartana"), project);

    Document* opened = Open(Path("crafted.cartana"));
    ASSERT_NE(opened, nullptr);
    // Second half of the rule: had the script run it would have set 'ran'. The key must also be
    // missing from the loaded scene, so a later start-up run finds nothing to execute.
    EXPECT_FALSE(opened->Scene()->GetMetadata("ran", QVariant()).isValid());
    EXPECT_FALSE(opened->Scene()->GetMetadata("script-to-run", QVariant()).isValid());
}

} // namespace
