// A script document loader and a script runner for tests of "cartana --run", standing in for
// the scripting deliverable with a language of one command a line:
//   print TEXT   TEXT to the outputs' Print
//   warn TEXT    TEXT to the outputs' PrintError
//   log TEXT     TEXT to the document's log
//   fail TEXT    the document's script ends with LoadingException(TEXT)
// As the real runner does, it runs the scene's "script-to-run" in RunStartupScripts and removes
// the key before running it.
#include <foundation/CreatableType.h>

#include <vorta/Exceptions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/IPlugin.h>
#include <vorta/Logging.h>
#include <vorta/Scene.h>
#include <vorta/Scripting.h>
#include <vorta/Serialization.h>
#include <vorta/UserInterface.h>

#include <QVariant>

// Carries a script from a file into a scene and later runs it from there. The loader does not look
// at the script's content; it stores the bytes as scene metadata under "script-to-run". The
// runner, once Initialize has given it a document, takes the text out of that document's scene,
// clears the key and carries out the lines in order. Printed text goes to the outputs added
// beforehand, so they have to be registered before RunStartupScripts. The plug-in class registers
// both types and names the runner as the application's script runner type.
class ScriptkitLoader : public ISceneLoader
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "loader.cartanajs"; }
    Q_INVOKABLE ScriptkitLoader() = default;
    QObject* Load(const QByteArray& data, IObjectFactory* factory, const QString&) override
    {
        QObject* root = factory->Create(QStringLiteral("scene"));
        auto* scene = qobject_cast<IScene*>(root);
        if (!scene) {
            // When the cast failed, root is either null, for which delete does nothing, or an
            // object of another class that would leak without this.
            delete root;
            throw LoadingException(QStringLiteral("no scene class"));
        }
        // The bytes go in as they are, and the runner's toString() turns them into text, so a bad
        // command shows up when the script runs and not while the file loads.
        scene->SetMetadata(QStringLiteral("script-to-run"), QVariant(data));
        return root;
    }
    QObjectList LoadList(const QByteArray&, IObjectFactory*, const QMap<QString, QObject*>&) override
    {
        return {};
    }
};

class ScriptkitRunner : public QObject, public IScriptRunner
{
    Q_OBJECT
    Q_INTERFACES(IScriptRunner)
public:
    static const char* staticClassName() { return "scripting.test.scriptkit"; }
    Q_INVOKABLE ScriptkitRunner() = default;

    // A null document, or an object that is no document context, leaves document_ null, and
    // RunStartupScripts then returns without doing anything.
    void Initialize(QObject* document) override { document_ = qobject_cast<IDocumentContext*>(document); }
    void RunStartupScripts() override
    {
        IScene* scene = document_ ? document_->Scene() : nullptr;
        // A missing document, a missing scene and an unset key all give an empty string, so the
        // one test below covers them.
        const QString script = scene ? scene->GetMetadata(QStringLiteral("script-to-run"), QString()).toString()
                                     : QString();
        if (script.isEmpty()) {
            return;
        }
        // Clearing comes before the loop because "fail" leaves it by an exception; a second call
        // then finds no script and does not repeat the commands.
        scene->SetMetadata(QStringLiteral("script-to-run"), QVariant());
        for (const QString& line : script.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // The first space divides the line: "print a b" gives the command "print" and the text
            // "a b", and "print" alone gives an empty text.
            const QString command = line.section(QLatin1Char(' '), 0, 0);
            const QString text = line.section(QLatin1Char(' '), 1);
            if (command == QLatin1String("print")) {
                for (IScriptRunnerOutput* output : outputs_) {
                    output->Print(text);
                }
            } else if (command == QLatin1String("warn")) {
                for (IScriptRunnerOutput* output : outputs_) {
                    output->PrintError(text);
                }
            } else if (command == QLatin1String("log")) {
                // document_ needs no test here, since a script that is not empty can only have
                // come from its scene.
                document_->Logger()->Info(text);
            } else if (command == QLatin1String("fail")) {
                // Leaves the whole run, so later lines are not carried out. A line with an unknown
                // command matches no branch and is passed over.
                throw LoadingException(text);
            }
        }
    }
    void RegisterTool(const char*, QScriptEngine::FunctionSignature) override {}
    bool ParseNodes(const QScriptValue&, std::vector<INode*>&) override { return false; }
    bool ParseDictionary(const QScriptValue&, QVariantMap&) override { return false; }
    // Outputs are kept as plain pointers that the runner never deletes, so an output must be
    // removed before it is destroyed. One added twice gets each text twice, and a removal takes
    // away one entry.
    void AddOutput(IScriptRunnerOutput* output) override { outputs_.append(output); }
    void RemoveOutput(IScriptRunnerOutput* output) override { outputs_.removeOne(output); }
    int Evaluate(const QString&) override { return 0; }

private:
    IDocumentContext* document_ = nullptr;
    QList<IScriptRunnerOutput*> outputs_;
};

class ScriptkitPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "scriptkit.json")
    Q_INTERFACES(IPlugin)
public:
    void Initialize(IApplicationContext* context) override
    {
        RegisterCreatableType<ScriptkitLoader>();
        RegisterCreatableType<ScriptkitRunner>();
        context->Serializers()->RegisterLoader(
            QStringLiteral("loader.cartanajs"),
            SerializerFormat{QStringLiteral("Cartana Script"), QStringLiteral("application/javascript"),
                             QStringLiteral("cartanajs")});
        // This name and the loader name above equal the staticClassName() of the two registered
        // types and must change with them.
        context->SetScriptRunnerType(QStringLiteral("scripting.test.scriptkit"));
    }
    void InitializeDocument(IDocumentContext*) override {}
};

#include "scriptkit_plugin.moc"
