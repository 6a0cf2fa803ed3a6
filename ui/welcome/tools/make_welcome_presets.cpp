// Writes the welcome dialog's sample projects into a resources folder: every preset project
// (made with the shape generators and saved through the project format), its 400 x 300
// thumbnail rendered by the built-in ray tracer, presets.xml listing them, and the two sample
// scene pairs of scenes/. Run it again after changing a scene:
//   make_welcome_presets <ui/welcome/resources> <plug-in folder>
#include <hostapp/plugin_manager.h>
#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <hostcore/host_application.h>
#include <hostmodels/assimp_model_factory.h>

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/Generators.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Materials.h>
#include <vorta/Render.h>
#include <vorta/Scene.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTextStream>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// One mesh of a scene. AddShape passes the parameters to the generator as properties, turns the
// mesh about the z axis and then moves it to x and y; its height isn't given here, because it
// comes from standing the mesh on the floor.
struct Shape
{
    QString name;
    QString generatorId;
    QVariantMap parameters;
    float x = 0.0f;
    float y = 0.0f;
    float turnDegrees = 0.0f;
    // Multiplies the pictures of every material; empty keeps the generator's.
    QString tint;
};

// The stem names both the project file and its picture, so it must be unique within a folder. The
// group is written to presets.xml and stays empty for the sample pairs, which aren't listed there.
struct PresetScene
{
    QString stem;
    QString group;
    std::vector<Shape> shapes;
    // Orbit angles of the thumbnail's camera.
    float hAngle = 70.0f;
    // The defaults suit upright shapes; the flat and opened ones below pass a larger vAngle.
    float vAngle = 20.0f;
};

// These ids must match what the loaded plug-ins offer: AddShape stops the whole run when a mesh
// comes back without a generator.
const QString kBox = QStringLiteral("generator.Boxes.Box");
const QString kRounded = QStringLiteral("generator.Boxes.RoundedBox");
const QString kSliding = QStringLiteral("generator.Boxes.SlidingBox");
const QString kTagged = QStringLiteral("generator.Boxes.TaggedBox");
const QString kHardCover = QStringLiteral("generator.Book.HardCover");
const QString kHardCoverSpread = QStringLiteral("generator.Book.HardCoverSpread");
const QString kPaperback = QStringLiteral("generator.Book.Paperback");
const QString kPaperbackRound = QStringLiteral("generator.Book.PaperbackRoundCorners");
const QString kPaperbackSpread = QStringLiteral("generator.Book.PaperbackSpread");
const QString kStepback = QStringLiteral("generator.Book.Stepback");
const QString kMagazine = QStringLiteral("generator.Book.Magazine");
const QString kMagazineSpread = QStringLiteral("generator.Book.MagazineSpread");
const QString kImage = QStringLiteral("generator.Images.Image");
const QString kImageStack = QStringLiteral("generator.Images.Stack");
const QString kImageFan = QStringLiteral("generator.Images.Fan");
const QString kCan = QStringLiteral("generator.cans.BeverageCanStandard330ml");
const QString kSlimCan = QStringLiteral("generator.cans.BeverageCanSlim250ml");
const QString kCoffeeCup = QStringLiteral("generator.mugs.CoffeeCup");
const QString kTeaMug = QStringLiteral("generator.mugs.TeaMug");
const QString kBottle = QStringLiteral("generator.pharma.Bottle");
const QString kTube = QStringLiteral("generator.pharma.Tube");

// Shorthand for the tables below. The bare numbers after the parameter map are x, y and the turn
// in degrees, so "0, 0, 20" leaves the shape in the middle and turns it by 20.
Shape S(const QString& name, const QString& id, const QVariantMap& parameters = {}, float x = 0.0f,
        float y = 0.0f, float turn = 0.0f, const QString& tint = QString())
{
    return Shape{name, id, parameters, x, y, turn, tint};
}

// The presets in the order of presets.xml.
std::vector<PresetScene> Presets()
{
    std::vector<PresetScene> p;
    const QString boxes = QStringLiteral("boxes");
    const QString books = QStringLiteral("books");
    const QString stationery = QStringLiteral("stationery");
    const QString other = QStringLiteral("other");

    p.push_back({"binder_angled_1", stationery, {S("Binder", "generator.Binders.AngleD")}});
    p.push_back({"binder_coil_1", stationery, {S("Notebook", "generator.Binders.Coil")}});
    p.push_back({"binder_comb_1", stationery, {S("Report", "generator.Binders.Comb")}});
    p.push_back(
        {"binder_wire_1", stationery, {S("Calendar", "generator.Binders.Wire", {{"coverAngle", 0.5f}})}});
    p.push_back({"booklet_1", stationery, {S("Booklet", kPaperback, {{"thickness", 0.3f}})}});
    p.push_back({"booklet_2",
                 stationery,
                 {S("Booklet", kPaperback, {{"thickness", 0.3f}}, -8.0f, 0.0f, 15.0f, "#f2d7b0"),
                  S("Booklet 2", kPaperback, {{"thickness", 0.3f}}, 8.0f, 0.0f, -10.0f)}});
    p.push_back({"booklet_3", stationery, {S("Opened booklet", kPaperbackSpread)}, 90.0f, 45.0f});
    // File order sorts the stems as text: book_1, book_10 ... book_18, book_2 ... book_9.
    std::vector<PresetScene> bookScenes;
    // The six kinds repeat every six numbers: book_1, book_7 and book_13 are all hard covers.
    for (int i = 1; i <= 18; ++i) {
        static const QString kinds[] = {kHardCover, kPaperback,       kPaperbackRound,
                                        kStepback,  kHardCoverSpread, kPaperbackSpread};
        static const char* tints[] = {"", "#f4e1c1", "#cfe3f5", "#e8f0d0", "#f5d0d0", "#e0d7f2"};
        const QString kind = kinds[(i - 1) % 6];
        // True for the last two kinds, which makes books 5, 6, 11, 12, 17 and 18 opened ones.
        const bool spread = kind == kHardCoverSpread || kind == kPaperbackSpread;
        PresetScene scene{QStringLiteral("book_%1").arg(i), books, {}};
        if (i <= 6 || spread) {
            scene.shapes.push_back(S("Book", kind, {}, 0.0f, 0.0f, 0.0f, tints[(i - 1) % 6]));
        } else {
            // Two or three books side by side.
            const int count = 2 + i % 2;
            // The row is centred on x = 0. For i = 7 there are three books at x = -20, 0 and 20,
            // with y = 0, 4 and 0, turned by -12, 0 and 12 degrees, in tints 1, 2 and 3. For i = 8
            // there are two, at x = -10 and 10.
            for (int k = 0; k < count; ++k)
                scene.shapes.push_back(S(QStringLiteral("Book %1").arg(k + 1), kind, {},
                                         (k - (count - 1) * 0.5f) * 20.0f, float(k % 2) * 4.0f,
                                         float(k * 12 - 12), tints[(i + k) % 6]));
        }
        // Opened books get the same camera angles as the opened booklet and the opened magazine.
        if (spread) {
            scene.hAngle = 90.0f;
            scene.vAngle = 45.0f;
        }
        bookScenes.push_back(scene);
    }
    // The loop made the scenes in number order. main writes presets.xml in the order of the
    // returned vector, so the sort decides where each book is listed.
    std::sort(bookScenes.begin(), bookScenes.end(),
              [](const PresetScene& a, const PresetScene& b) { return a.stem < b.stem; });
    p.insert(p.end(), bookScenes.begin(), bookScenes.end());
    p.push_back({"bottle_1", other, {S("Bottle", kBottle)}});
    p.push_back(
        {"bottle_2",
         other,
         {S("Bottle", kBottle, {}, -5.0f), S("Small bottle", kBottle, {{"height", 6.0f}}, 5.0f, -2.0f)}});

    p.push_back(
        {"box_1",
         boxes,
         {S("Cereal box", kBox, {{"width", 19.0f}, {"height", 27.0f}, {"length", 7.0f}, {"radius", 0.3f}})}});
    p.push_back(
        {"box_2", boxes, {S("Cube", kBox, {{"width", 10.0f}, {"height", 10.0f}, {"length", 10.0f}})}});
    p.push_back({"box_3",
                 boxes,
                 {S("Flat carton", kBox, {{"width", 30.0f}, {"height", 5.0f}, {"length", 30.0f}}, 0, 0, 20,
                    "#f6e3c6")}});
    p.push_back({"box_4",
                 boxes,
                 {S("Tall box", kBox, {{"width", 8.0f}, {"height", 20.0f}, {"length", 8.0f}}, -6.0f),
                  S("Short box", kBox, {{"width", 8.0f}, {"height", 12.0f}, {"length", 8.0f}}, 6.0f, 0.0f,
                    0.0f, "#d6e6f6")}});
    p.push_back(
        {"box_5", boxes, {S("Gift box", kRounded, {{"width", 16.0f}, {"height", 9.0f}, {"length", 16.0f}})}});
    p.push_back({"box_6",
                 boxes,
                 {S("Soft box", kRounded, {{"width", 12.0f}, {"height", 20.0f}, {"length", 6.0f}}, 0, 0, -20,
                    "#e2f0d8")}});
    {
        // Three boxes at x = -11, 0 and 11 with heights 14, 17 and 20, each turned by 10 degrees.
        PresetScene row{"box_7", boxes, {}};
        const char* tints[] = {"#ffffff", "#f7d9c4", "#cfe0f3"};
        for (int k = 0; k < 3; ++k)
            row.shapes.push_back(S(QStringLiteral("Box %1").arg(k + 1), kBox,
                                   {{"width", 8.0f}, {"height", 14.0f + 3.0f * k}, {"length", 5.0f}},
                                   (k - 1) * 11.0f, 0.0f, 10.0f, tints[k]));
        p.push_back(row);
    }
    p.push_back(
        {"box_8",
         boxes,
         {S("Slim carton", kBox, {{"width", 25.0f}, {"height", 15.0f}, {"length", 3.0f}}, 0, 0, 25)}});
    p.push_back({"box_9",
                 boxes,
                 {S("Gift box", kRounded, {{"width", 14.0f}, {"height", 8.0f}, {"length", 14.0f}}, -9.0f),
                  S("Tea box", kBox, {{"width", 8.0f}, {"height", 12.0f}, {"length", 8.0f}, {"radius", 0.5f}},
                    9.0f, -3.0f, 35.0f)}});
    // The variants grow step by step: i = 1 is 13 wide and 5 high with innerBox 0.2 and a turn of
    // 15 degrees, i = 4 is 22 wide and 8 high with innerBox 0.8 and a turn of 60. Even numbers get
    // round corners.
    for (int i = 1; i <= 4; ++i)
        p.push_back({QStringLiteral("box_sliding_%1").arg(i),
                     boxes,
                     {S("Sliding box", kSliding,
                        {{"width", 10.0f + 3.0f * i},
                         {"height", 4.0f + i},
                         {"length", 14.0f},
                         {"roundCorner", i % 2 == 0},
                         {"innerBox", 0.2f * i}},
                        0, 0, 15.0f * i)}});
    // Width, tag position and turn change together: 11, 0.2 and -10 degrees for i = 1, up to 17,
    // 0.8 and -40 degrees for i = 4.
    for (int i = 1; i <= 4; ++i)
        p.push_back(
            {QStringLiteral("box_tagged_%1").arg(i),
             boxes,
             {S("Tagged box", kTagged,
                {{"width", 9.0f + 2.0f * i}, {"height", 16.0f}, {"length", 6.0f}, {"tagPosition", 0.2f * i}},
                0, 0, -10.0f * i)}});
    p.push_back({"canvas_1",
                 stationery,
                 {S("Canvas", kImage, {{"thickness", 2.0f}, {"width", 30.0f}, {"height", 20.0f}})},
                 60.0f,
                 35.0f});
    p.push_back({"can_1", other, {S("Can", kCan)}});
    p.push_back({"can_2", other, {S("Slim can", kSlimCan)}});
    p.push_back({"can_3", other, {S("Can", kCan, {}, -4.0f), S("Slim can", kSlimCan, {}, 4.0f, -1.0f)}});
    {
        // The same can three times at x = -7.5, 0 and 7.5, turned by 0, 40 and 80 degrees so that
        // each shows another side.
        PresetScene row{"can_4", other, {}};
        for (int k = 0; k < 3; ++k)
            row.shapes.push_back(
                S(QStringLiteral("Can %1").arg(k + 1), kCan, {}, (k - 1) * 7.5f, 0.0f, k * 40.0f));
        p.push_back(row);
    }
    p.push_back({"imagefan_1", stationery, {S("Picture fan", kImageFan)}, 80.0f, 50.0f});
    p.push_back(
        {"imagefan_2", stationery, {S("Picture fan", kImageFan, {{"numberImages", 7}})}, 80.0f, 50.0f});
    p.push_back(
        {"imagestack_1", stationery, {S("Picture stack", kImageStack, {{"numberImages", 6}})}, 80.0f, 40.0f});
    p.push_back({"image_1", stationery, {S("Picture", kImage)}, 80.0f, 45.0f});
    p.push_back({"image_2", stationery, {S("Bent picture", kImage, {{"bend", 0.5f}})}, 80.0f, 40.0f});
    p.push_back({"image_3",
                 stationery,
                 {S("Framed picture", kImage, {{"border", 1.0f}, {"thickness", 0.5f}})},
                 80.0f,
                 40.0f});
    p.push_back({"magazine_1", books, {S("Magazine", kMagazine)}});
    p.push_back({"magazine_2",
                 books,
                 {S("Magazine", kMagazine, {}, -12.0f, 0.0f, 10.0f),
                  S("Magazine 2", kMagazine, {}, 12.0f, 2.0f, -8.0f, "#d8e6f4")}});
    p.push_back({"magazine_3", books, {S("Opened magazine", kMagazineSpread)}, 90.0f, 45.0f});
    p.push_back({"mug_1",
                 other,
                 {S("Coffee cup", kCoffeeCup, {}, -6.0f), S("Tea mug", kTeaMug, {}, 6.0f, 0.0f, 30.0f)}});
    p.push_back({"primitives_1",
                 other,
                 {S("Box", kBox, {{"width", 10.0f}, {"height", 10.0f}, {"length", 10.0f}}, -12.0f),
                  S("Rounded box", kRounded, {{"width", 10.0f}, {"height", 10.0f}, {"length", 10.0f}}, 0.0f),
                  S("Bottle", kBottle, {}, 12.0f)}});
    p.push_back(
        {"toothpaste_1",
         other,
         {S("Tube", kTube), S("Box", kBox, {{"width", 4.5f}, {"height", 19.0f}, {"length", 3.5f}}, 8.0f)}});
    return p;
}

// Turns a failed step into an exception, which main reports before it ends with code 1. The text
// is built even when ok is true, so its arguments must be valid in both cases.
void Check(bool ok, const QString& what)
{
    if (!ok)
        throw Exception(what);
}

void AddShape(IScene* scene, const Shape& shape)
{
    INode* node = scene->GetRoot()->AddMesh(shape.name, shape.generatorId);
    // A null result of the cast is caught by the next line, before the mesh is used.
    IMeshNode* mesh = qobject_cast<IMeshNode*>(node);
    Check(mesh && mesh->GetGenerator(), QStringLiteral("No generator for %1").arg(shape.generatorId));
    QObject* generator = mesh->GetGenerator();
    // setProperty returns false for a name the generator doesn't declare, even though Qt then
    // stores it as a dynamic property. The check therefore catches a mistyped parameter that would
    // otherwise have no effect.
    for (auto it = shape.parameters.begin(); it != shape.parameters.end(); ++it)
        Check(generator->setProperty(it.key().toLatin1().constData(), it.value()),
              QStringLiteral("%1 has no property %2").arg(shape.generatorId, it.key()));
    if (!shape.tint.isEmpty()) {
        for (IMaterial* material : mesh->GetMaterials()) {
            // The whole map is read, changed in one key and handed back, so the material's other
            // parameters keep their values.
            QVariantMap parameters = material->GetParameters();
            parameters.insert(QStringLiteral("diffuse-tint"), shape.tint);
            material->SetParameters(parameters, QString());
        }
    }
    ITransformations* transform = qobject_cast<ITransformations*>(node);
    // The order matters. The mesh is turned, then put on the floor, and only then is its
    // translation read: x and y are replaced while z keeps the height that PutToTheFloor found.
    // Writing a fixed z here would lift or sink shapes of different sizes.
    transform->SetRotation({0.0f, 0.0f, shape.turnDegrees}, false);
    mesh->PutToTheFloor();
    const TVec3<float> t = transform->GetTranslation();
    transform->SetTranslation({shape.x, shape.y, t.z}, false);
}

void SetUpStage(IScene* scene, float hAngle, float vAngle)
{
    // Measured after all shapes are in and before the light is added, so the light can't widen the
    // box or shift its centre.
    const TBBox<float> box = ComputeNodeBBox(scene->GetRoot());
    const TVec3<float> centre{(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f,
                              (box.min.z + box.max.z) * 0.5f};
    const float dx = box.max.x - box.min.x, dy = box.max.y - box.min.y, dz = box.max.z - box.min.z;
    // Half the diagonal of the box, the radius of a sphere around the centre that holds every
    // shape. A cube of side 10 gives about 8.66.
    const float radius = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);

    INode* lightNode = scene->GetRoot()->AddLight(QStringLiteral("Key light"));
    ILightNode* light = qobject_cast<ILightNode*>(lightNode);
    // The light's size and place are multiples of the scene's radius, so a small bottle and a wide
    // carton are lit alike.
    light->SetRadius(radius * 0.1f);
    light->SetIntensity(0.75f);
    light->SetCastShadows(true);
    light->SetAttenuationEnabled(false);
    // For a scene centred on x = y = 0 with radius 10, the light stands at (-20, -25, 35). Its
    // height counts from z = 0, not from the centre of the shapes.
    qobject_cast<ITransformations*>(lightNode)->SetTranslation(
        {centre.x - radius * 2.0f, centre.y - radius * 2.5f, radius * 3.5f}, false);

    scene->SetShowFloor(true);
    scene->SetFloorReflectionEnabled(false);
    scene->SetTransparentBackground(false);
    scene->SetBackgroundColor({0.92f, 0.93f, 0.95f, 1.0f});
    scene->SetAmbientLevel(0.45f);
    scene->SetShowSkylight(true);
    scene->SetSkylightLevel(0.6f);
    const float fov = 35.0f;
    // A sphere just fits into a view cone when the distance is radius / sin(fov / 2); the factor
    // 1.15 leaves a margin. With radius 10 and fov 35 this is 11.5 / 0.3007, about 38.2. The sine
    // needs radians, hence the division by 180.
    const float distance = 1.15f * radius / std::sin(fov * 0.5f * 3.14159265f / 180.0f);
    // The 4:3 aspect matches the picture sizes main asks for, 400 x 300 and 200 x 150. Change them
    // together.
    scene->GetCamera()->SetParameters(centre, false, distance, hAngle, vAngle, fov, 4.0f / 3.0f, 0.0f,
                                      distance);
    // Set before MakeScene saves the project. The thumbnail doesn't use this size: Render takes
    // its own width and height.
    scene->SetMetadata(QStringLiteral("render.width"), 800);
    scene->SetMetadata(QStringLiteral("render.height"), 600);
}

QImage Render(HostApplication& host, IScene* scene, int width, int height)
{
    QVariantMap props{{"width", width}, {"height", height}, {"draft", true}};
    std::unique_ptr<IRender> render(host.Renderers()->CreateRendering(
        QStringLiteral("renderer.builtin.raytracer"), scene, nullptr, props));
    // Starts at -1, so a render that hasn't signalled done by the time Start returns fails the
    // check below. The connection must be made before Start, or the exit code would be missed.
    int exitCode = -1;
    QObject::connect(render.get(), &IRender::done, [&](eRenderExitCode code) { exitCode = int(code); });
    render->Start(false);
    Check(exitCode == 0, QStringLiteral("The ray tracer ended with %1").arg(exitCode));
    IImage* result = render->GetResult(72);
    Check(result, QStringLiteral("The ray tracer gave no picture"));
    IImage* argb = result->Convert(0);
    // This QImage constructor only wraps the bytes it is given, so copy() must make the picture
    // independent before the two images are released. It also expects rows of width x 4 bytes
    // without padding.
    const QImage picture =
        QImage(argb->GetBytes(), argb->GetWidth(), argb->GetHeight(), QImage::Format_ARGB32).copy();
    // The converted image and the original result are released separately, each once.
    argb->Release();
    result->Release();
    // RGB32 has no alpha, so the saved PNG is opaque.
    return picture.convertToFormat(QImage::Format_RGB32);
}

// Builds, saves and pictures one scene; the picture goes to picturePath at that size.
void MakeScene(HostApplication& host, const PresetScene& preset, const QString& projectPath,
               const QString& picturePath, const QSize& pictureSize)
{
    Document* document = host.DocumentsList()->NewDocument(false);
    IScene* scene = document->Scene();
    for (const Shape& shape : preset.shapes)
        AddShape(scene, shape);
    // Must follow the shapes, because the light and the camera are placed from their bounding box.
    SetUpStage(scene, preset.hAngle, preset.vAngle);
    // Saved after the stage is set up, so the project is written with the light and camera that
    // its picture shows.
    host.DocumentsList()->SaveDocument(document, projectPath);
    const QImage picture = Render(host, scene, pictureSize.width(), pictureSize.height());
    Check(picture.save(picturePath, "PNG"), QStringLiteral("Can't write %1").arg(picturePath));
    // Closing each document here keeps the scenes from piling up over the whole run. The picture
    // is a copy of its own and doesn't depend on the scene.
    host.DocumentsList()->CloseDocument(document);
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plug-in when constructed. The
    // offscreen one needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream err(stderr);
    // QApplication has already taken the options it knows out of argc and argv, so only the
    // program's own arguments are counted.
    if (argc != 3) {
        err << "usage: make_welcome_presets <resources folder> <plug-in folder>\n";
        return 2;
    }
    try {
        HostApplicationOptions options;
        options.scanPlugins = false;
        options.memorySettings = true;
        options.logToStandardError = false;
        // The templates of books, binders and bottles are models.
        static AssimpModelFactory models;
        // The host gets a bare pointer; being static, the factory outlives it.
        options.modelFactory = &models;
        HostApplication host(options);
        PluginManager plugins(host.Logger());
        plugins.LoadFolders({QString::fromLocal8Bit(argv[2])});
        // The generators must be in place before the first MakeScene, since AddShape asks for them
        // by id.
        host.InitializePlugins(plugins.PluginObjects());

        const QDir resources(QString::fromLocal8Bit(argv[1]));
        // mkpath also creates missing parents and accepts a folder that already exists, so a
        // repeated run writes over the earlier files.
        resources.mkpath(QStringLiteral("presets"));
        resources.mkpath(QStringLiteral("scenes"));
        const QDir presets(resources.filePath(QStringLiteral("presets")));

        QFile list(presets.filePath(QStringLiteral("presets.xml")));
        // Opened before the first scene, so an unwritable folder stops the run early. The old list
        // is emptied here: a run that fails later leaves a list that ends at the last finished
        // preset.
        Check(list.open(QIODevice::WriteOnly | QIODevice::Truncate),
              QStringLiteral("Can't write presets.xml"));
        QXmlStreamWriter xml(&list);
        xml.setAutoFormatting(true);
        xml.writeStartDocument();
        xml.writeStartElement(QStringLiteral("presets"));
        for (const PresetScene& preset : Presets()) {
            // Flushed before the slow work begins, so the last stem on the screen names the scene
            // in progress, or the one that failed.
            err << preset.stem << '\n';
            err.flush();
            const QString project = preset.stem + QStringLiteral(".cartana");
            const QString thumbnail = preset.stem + QStringLiteral(".png");
            // The entry is written only after this returns, so the list names no preset whose
            // project or picture failed to be written.
            MakeScene(host, preset, presets.filePath(project), presets.filePath(thumbnail), QSize(400, 300));
            // The attributes that follow belong to this element until the next one is started.
            // They hold bare file names, relative to the folder of presets.xml.
            xml.writeEmptyElement(QStringLiteral("preset"));
            xml.writeAttribute(QStringLiteral("project"), project);
            xml.writeAttribute(QStringLiteral("thumbnail"), thumbnail);
            xml.writeAttribute(QStringLiteral("group"), preset.group);
        }
        xml.writeEndElement();
        xml.writeEndDocument();
        list.close();

        // The sample pairs: a project and its picture under one name.
        const QDir scenes(resources.filePath(QStringLiteral("scenes")));
        // These two go through MakeScene like the presets but get no entry in presets.xml.
        const PresetScene one{
            "one",
            QString(),
            {S("Cereal box", kBox, {{"width", 19.0f}, {"height", 27.0f}, {"length", 7.0f}, {"radius", 0.3f}},
               -9.0f, 2.0f, 20.0f),
             S("Gift box", kRounded, {{"width", 16.0f}, {"height", 9.0f}, {"length", 16.0f}}, 10.0f, -1.0f,
               -15.0f)}};
        const PresetScene two{
            "two", QString(), {S("Bottle", kBottle, {}, -5.0f), S("Tube", kTube, {}, 6.0f)}};
        for (const PresetScene& pair : {one, two})
            MakeScene(host, pair, scenes.filePath(pair.stem + QStringLiteral(".cartana")),
                      scenes.filePath(pair.stem + QStringLiteral(".png")), QSize(200, 150));

        // The host was given the plug-in objects, so it is shut down before they are deleted.
        host.Shutdown();
        plugins.DeletePlugins();
    } catch (const std::exception& e) {
        // The host's own exceptions carry their text as a QString; for others what() is read as
        // UTF-8.
        const Exception* hostError = dynamic_cast<const Exception*>(&e);
        err << "make_welcome_presets: " << (hostError ? hostError->GetMessage() : QString::fromUtf8(e.what()))
            << '\n';
        return 1;
    }
    return 0;
}
