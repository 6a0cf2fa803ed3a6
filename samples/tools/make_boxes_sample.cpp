// Writes samples/boxes.cartana: a few packaging boxes made with the box generators on the floor,
// under one soft light, saved through the project format. Run it again after changing the scene:
//   make_boxes_sample <output.cartana> <plug-in folder>
#include <hostapp/plugin_manager.h>
#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <hostcore/host_application.h>

#include <vorta/Exceptions.h>
#include <vorta/Generators.h>
#include <vorta/Scene.h>

#include <QApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// Sets the generator's properties first, then turns the box, puts it on the floor and moves it
// sideways. Only x and y of the position are used. A failure throws after the node has been added,
// so the scene is then left with an incomplete box.
INode* AddBox(IScene* scene, const QString& name, const QString& generatorId, const QVariantMap& parameters,
              const TVec3<float>& position, float turnDegrees)
{
    INode* node = scene->GetRoot()->AddMesh(name, generatorId);
    IMeshNode* mesh = qobject_cast<IMeshNode*>(node);
    // The cast gives null for a node that is not a mesh, and the same error covers a mesh that has
    // no generator.
    if (!mesh || !mesh->GetGenerator())
        throw Exception(QStringLiteral("No generator for %1").arg(generatorId));
    QObject* generator = mesh->GetGenerator();
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        // For a name the class does not declare, setProperty stores a dynamic property and returns
        // false. Checking the result stops a misspelled parameter from passing unnoticed.
        if (!generator->setProperty(it.key().toLatin1().constData(), it.value()))
            throw Exception(QStringLiteral("%1 has no property %2").arg(generatorId, it.key()));
    }
    ITransformations* transform = qobject_cast<ITransformations*>(node);
    transform->SetRotation({0.0f, 0.0f, turnDegrees}, false);
    mesh->PutToTheFloor();
    const TVec3<float> t = transform->GetTranslation();
    // The height is read back after PutToTheFloor and kept. The cereal box, for example, goes to x
    // = -9 and y = 2, while the 0 given for its z has no effect.
    transform->SetTranslation({position.x, position.y, t.z}, false);
    return node;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plug-in while QApplication is constructed, so the variable must be
    // set before that. The offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream err(stderr);
    // The program name counts as an argument, so two parameters make three. The exit code is 2 for
    // wrong usage, 1 for a failure and 0 for success.
    if (argc != 3) {
        err << "usage: make_boxes_sample <output.cartana> <plug-in folder>\n";
        return 2;
    }
    try {
        HostApplicationOptions options;
        options.scanPlugins = false;
        options.memorySettings = true;
        options.logToStandardError = false;
        HostApplication host(options);
        // The manager is given the host's logger, so it is declared after the host and destroyed
        // before it.
        PluginManager plugins(host.Logger());
        plugins.LoadFolders({QString::fromLocal8Bit(argv[2])});
        // The plug-in objects go to the host before the first box is added, because AddBox throws
        // if a generator id yields no generator.
        host.InitializePlugins(plugins.PluginObjects());

        Document* document = host.DocumentsList()->NewDocument(false);
        IScene* scene = document->Scene();
        AddBox(scene, QStringLiteral("Cereal box"), QStringLiteral("generator.Boxes.Box"),
               {{"width", 19.0f}, {"height", 27.0f}, {"length", 7.0f}, {"radius", 0.3f}}, {-9.0f, 2.0f, 0.0f},
               20.0f);
        AddBox(scene, QStringLiteral("Gift box"), QStringLiteral("generator.Boxes.RoundedBox"),
               {{"width", 16.0f}, {"height", 9.0f}, {"length", 16.0f}}, {10.0f, -1.0f, 0.0f}, -15.0f);
        AddBox(scene, QStringLiteral("Tea box"), QStringLiteral("generator.Boxes.Box"),
               {{"width", 8.0f}, {"height", 12.0f}, {"length", 8.0f}, {"radius", 0.5f}},
               {24.0f, -14.0f, 0.0f}, 35.0f);

        INode* lightNode = scene->GetRoot()->AddLight(QStringLiteral("Key light"));
        ILightNode* light = qobject_cast<ILightNode*>(lightNode);
        light->SetRadius(2.0f);
        light->SetIntensity(0.75f);
        light->SetCastShadows(true);
        light->SetAttenuationEnabled(false);
        qobject_cast<ITransformations*>(lightNode)->SetTranslation({-30.0f, -40.0f, 60.0f}, false);

        scene->SetShowFloor(true);
        scene->SetFloorReflectionEnabled(false);
        scene->SetTransparentBackground(false);
        scene->SetBackgroundColor({0.92f, 0.93f, 0.95f, 1.0f});
        scene->SetAmbientLevel(0.45f);
        scene->SetShowSkylight(true);
        scene->SetSkylightLevel(0.6f);
        scene->GetCamera()->SetParameters({4.0f, -4.0f, 8.0f}, false, 85.0f, 70.0f, 20.0f, 35.0f, 1.6f, 0.0f,
                                          80.0f);
        scene->SetMetadata(QStringLiteral("render.width"), 640);
        scene->SetMetadata(QStringLiteral("render.height"), 400);

        host.DocumentsList()->SaveDocument(document, QString::fromLocal8Bit(argv[1]));
        // The host is shut down before the plug-in objects it was handed are deleted. An exception
        // above skips both calls.
        host.Shutdown();
        plugins.DeletePlugins();
    } catch (const std::exception& e) {
        // A host exception carries its message as a QString. Other standard exceptions offer only
        // what(), which is read as UTF-8.
        const Exception* hostError = dynamic_cast<const Exception*>(&e);
        err << "make_boxes_sample: " << (hostError ? hostError->GetMessage() : QString::fromUtf8(e.what()))
            << '\n';
        return 1;
    }
    return 0;
}
