/*
 * Keeps the lathe's settings and profile, and covers their defaults, cloning, property list,
 * storage and editing. The setters limit a value where it has a range and hand it to SetParameter
 * with a pointer to the field, which makes the change undoable. The profile takes its own route:
 * editCurve opens the dialog, the dialog's signal reaches setCurve, and the command submitted
 * there assigns the curves and emits changed. Clone and Load write the fields directly, without
 * commands, so a new setting has to be added to them and to Save as well.
 */
#include "generator_lathe.h"

#include "editor/editor_dlg.h"
#include "js_generator_lathe.h"
#include "svg/svg_profile_import.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>
#include <generatorframe/plugin_context.h>

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/UserInterface.h>

#include <vortaui/PropertiesList.h>

#include <QUndoCommand>
#include <algorithm>

namespace {

// Runs for every constructed generator, clones included. An Exception raised while reading or
// parsing the sample selects the built-in single segment, so construction still yields a profile;
// exceptions of other types pass through.
std::vector<sCurve> DefaultProfile()
{
    try {
        return ReadCurvesSvg(ReadAllFile(QStringLiteral(":/lathe/samples/Vase.svg")));
    } catch (const Exception&) {
        sCurve curve;
        curve.name = QStringLiteral("default");
        curve.p0 = {0.0f, 0.0f};
        curve.p1 = {0.0f, 10.0f};
        curve.t0 = {10.0f, 1.0f};
        curve.t1 = {-10.0f, 1.0f};
        return {curve};
    }
}

float ClampRange(float value, float minimum, float maximum)
{
    // Written as a negated comparison so that NaN, which compares false with everything, also ends
    // at the minimum. For -360 to 360, NaN gives -360 and 400 gives 360.
    if (!(value > minimum))
        return minimum;
    return value > maximum ? maximum : value;
}

} // namespace

GeneratorLathe::GeneratorLathe() : curves(DefaultProfile()) {}

GeneratorLathe::~GeneratorLathe() = default;

// The host is kept as a plain pointer and passed along with each submitted command. The defaulted
// destructor does not delete it.
void GeneratorLathe::SetHost(IGeneratorHost* newHost)
{
    host = newHost;
}

// Copies field by field because a QObject cannot be copied. The host and the material cache are
// left out: the clone starts with a null host and an empty cache, and the caller receives a bare
// pointer to a new object.
IGenerator* GeneratorLathe::Clone() const
{
    GeneratorLathe* copy = new GeneratorLathe;
    copy->segments = segments;
    copy->smoothness = smoothness;
    copy->hardVerticalEdges = hardVerticalEdges;
    copy->hardHorizontalEdges = hardHorizontalEdges;
    copy->topCap = topCap;
    copy->bottomCap = bottomCap;
    copy->automaticAlignment = automaticAlignment;
    copy->generateBackfaces = generateBackfaces;
    copy->flipNormals = flipNormals;
    copy->flipTextureMapping = flipTextureMapping;
    // Replaces the default profile that the constructor has just read.
    copy->curves = curves;
    copy->startAngle = startAngle;
    copy->endAngle = endAngle;
    copy->caps = caps;
    return copy;
}

// The second string of each entry matches a Q_PROPERTY of this class or, for the button, the
// editCurve slot, so renaming one means renaming the other. The slider limits repeat those the
// setters enforce.
QList<QVariantMap> GeneratorLathe::GetProperties()
{
    PropertiesListBuilder list("Lathe");
    list.AddSlider("Rotation steps", "segments", 3.0f, 1000.0f, 40, 3);
    list.AddButton("Edit curve", "editCurve");
    list.AddPercentSlider("Curve smoothness", "smoothness", true);
    list.AddPanel("Settings");
    list.AddCheckBox("Top cap", "topCap", 0);
    list.AddCheckBox("Bottom cap", "bottomCap", 0);
    list.AddCheckBox("Align curve to center", "automaticAlignment", 0);
    list.AddCheckBox("Generate back faces", "generateBackfaces", 0);
    list.AddCheckBox("Flip normals", "flipNormals", 0);
    list.AddCheckBox("Flip texture mapping", "flipTextureMapping", 0);
    list.AddCheckBox("Hard vertical edges", "hardVerticalEdges", 0);
    list.AddCheckBox("Hard horizontal edges", "hardHorizontalEdges", 0);
    list.AddPanel("Rotation");
    list.AddSlider("Start angle", "startAngle", -360.0f, 360.0f, 4, 0);
    list.AddSlider("End angle", "endAngle", -360.0f, 360.0f, 4, 0);
    list.AddCheckBox("Add side caps", "caps", 0);
    return list;
}

QObject* GeneratorLathe::CreateScriptObject()
{
    // Each call makes a new wrapper holding a plain pointer to this generator, so the wrapper must
    // not be used after the generator is gone.
    return new JSGeneratorLathe(this);
}

void GeneratorLathe::Save(ISaver* saver)
{
    saver->SaveValue("segments", QVariant(segments));
    SaveFloat(saver, "smoothness", smoothness);
    SaveBool(saver, "hard-vertical-edges", hardVerticalEdges);
    SaveBool(saver, "hard-horizontal-edges", hardHorizontalEdges);
    SaveBool(saver, "top-cap", topCap);
    SaveBool(saver, "bottom-cap", bottomCap);
    SaveBool(saver, "automatic-alignment", automaticAlignment);
    SaveBool(saver, "generate-backfaces", generateBackfaces);
    SaveBool(saver, "flip-normals", flipNormals);
    SaveBool(saver, "flip-texture-mapping", flipTextureMapping);
    SaveFloat(saver, "start-angle", startAngle);
    SaveFloat(saver, "end-angle", endAngle);
    SaveBool(saver, "caps", caps);
    // Load hands this count to the record reader, so it has to describe the same list as the data
    // below.
    saver->SaveValue("curves-count", QVariant(int(curves.size())));
    saver->SaveValue("curves-data-version", QVariant(kCurveRecordsVersion));
    // The records are binary; base64 turns them into plain text for the saver.
    saver->SaveValue("curves-data", QVariant(WriteCurveRecords(curves).toBase64()));
}

// Each setting falls back to its current value when the key is absent, whereas the profile is
// always replaced. The list is emptied before the version check, so after a LoadingException the
// earlier profile is gone while the new settings are already in place.
void GeneratorLathe::Load(ILoader* loader)
{
    // Taken as stored, without clamping; the mesh build keeps the rotation steps in range.
    segments = loader->Value("segments", QVariant(segments)).toInt();
    smoothness = LoadFloat(loader, "smoothness", smoothness);
    hardVerticalEdges = LoadBool(loader, "hard-vertical-edges", hardVerticalEdges);
    hardHorizontalEdges = LoadBool(loader, "hard-horizontal-edges", hardHorizontalEdges);
    topCap = LoadBool(loader, "top-cap", topCap);
    bottomCap = LoadBool(loader, "bottom-cap", bottomCap);
    automaticAlignment = LoadBool(loader, "automatic-alignment", automaticAlignment);
    generateBackfaces = LoadBool(loader, "generate-backfaces", generateBackfaces);
    flipNormals = LoadBool(loader, "flip-normals", flipNormals);
    flipTextureMapping = LoadBool(loader, "flip-texture-mapping", flipTextureMapping);
    startAngle = LoadFloat(loader, "start-angle", startAngle);
    endAngle = LoadFloat(loader, "end-angle", endAngle);
    caps = LoadBool(loader, "caps", caps);

    const int count = loader->Value("curves-count", QVariant(0)).toInt();
    curves.clear();
    const int version = loader->Value("curves-data-version", QVariant(0)).toInt();
    const QByteArray data =
        QByteArray::fromBase64(loader->Value("curves-data", QVariant(QString())).toByteArray());
    // Checked before the count, so even an empty profile needs a known version; an absent one
    // reads as 0 and is refused. A new record version written by Save must be admitted here too.
    if (version != 1 && version != 2)
        throw LoadingException(QString("Can't read lathe curve. Unsupported version %1").arg(version));
    // A count of zero, or an absent one, loads as an empty profile without looking at the data.
    if (count <= 0)
        return;
    if (!ReadCurveRecords(data, version, count, curves))
        throw LoadingException("Error reading lathe curve: out of data");
}

void GeneratorLathe::SetSegments(int value)
{
    // Every setter declares its own local command type, so commands for two parameters stay
    // distinct types even where both hold an int, a float or a bool. The using line inherits the
    // base constructors.
    struct Cmd : ParameterCommand<GeneratorLathe, int>
    {
        using ParameterCommand::ParameterCommand;
    };
    // Limited before the command is made, so undo and redo only ever carry a new value in range: 2
    // becomes 3, 5000 becomes 1000.
    SetParameter<Cmd>(this, host, &GeneratorLathe::segments, std::min(std::max(value, 3), 1000));
}

void GeneratorLathe::SetSmoothness(float value)
{
    struct Cmd : ParameterCommand<GeneratorLathe, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorLathe::smoothness, ClampUnit(value));
}

void GeneratorLathe::SetHardVerticalEdges(bool value)
{
    struct Cmd : ParameterCommand<GeneratorLathe, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorLathe::hardVerticalEdges, value);
}

void GeneratorLathe::SetHardHorizontalEdges(bool value)
{
    struct Cmd : ParameterCommand<GeneratorLathe, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorLathe::hardHorizontalEdges, value);
}

void GeneratorLathe::SetTopCap(bool value)
{
    struct Cmd : ParameterCommand<GeneratorLathe, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorLathe::topCap, value);
}

void GeneratorLathe::SetBottomCap(bool value)
{
    struct Cmd : ParameterCommand<GeneratorLathe, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorLathe::bottomCap, value);
}

void GeneratorLathe::SetAutomaticAlignment(bool value)
{
    struct Cmd : ParameterCommand<GeneratorLathe, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorLathe::automaticAlignment, value);
}

// While this is on, GetFlipNormalsEnabled returns false, but the stored flipNormals is left alone
// and is there again once back faces are switched off.
void GeneratorLathe::SetGenerateBackfaces(bool value)
{
    struct Cmd : ParameterCommand<GeneratorLathe, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorLathe::generateBackfaces, value);
}

void GeneratorLathe::SetFlipNormals(bool value)
{
    struct Cmd : ParameterCommand<GeneratorLathe, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorLathe::flipNormals, value);
}

void GeneratorLathe::SetFlipTextureMapping(bool value)
{
    struct Cmd : ParameterCommand<GeneratorLathe, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorLathe::flipTextureMapping, value);
}

// Each angle is limited on its own and not compared with the other, so a start of 90 with an end
// of 0 is accepted, and the two can be set in any order.
void GeneratorLathe::SetStartAngle(float value)
{
    struct Cmd : ParameterCommand<GeneratorLathe, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorLathe::startAngle, ClampRange(value, -360.0f, 360.0f));
}

void GeneratorLathe::SetEndAngle(float value)
{
    struct Cmd : ParameterCommand<GeneratorLathe, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorLathe::endAngle, ClampRange(value, -360.0f, 360.0f));
}

void GeneratorLathe::SetCaps(bool value)
{
    struct Cmd : ParameterCommand<GeneratorLathe, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorLathe::caps, value);
}

void GeneratorLathe::setCurve(const std::vector<sCurve>& newCurves)
{
    // The whole list, old and new, every time: an edit that changed nothing is still one step.
    class Cmd : public QUndoCommand
    {
    public:
        Cmd(GeneratorLathe* generator, std::vector<sCurve> oldCurves, std::vector<sCurve> newCurves)
            : generator(generator), oldCurves(std::move(oldCurves)), newCurves(std::move(newCurves))
        {
        }
        // Both directions go through Apply, so listeners hear changed after an undo as well as
        // after a redo.
        void undo() override { Apply(oldCurves); }
        void redo() override { Apply(newCurves); }

    private:
        void Apply(const std::vector<sCurve>& list)
        {
            generator->curves = list;
            emit generator->changed();
        }

        // Not owned; the generator has to outlive any command that can still be undone or redone.
        GeneratorLathe* generator;
        std::vector<sCurve> oldCurves;
        std::vector<sCurve> newCurves;
    };
    // The current profile is copied here as the undo state, before redo overwrites it. This method
    // assigns nothing itself: the new profile takes hold when the command's redo runs.
    SubmitCommand(host, new Cmd(this, curves, newCurves));
}

// The context is checked before the dialog is created, so the exception leaves nothing to clean
// up.
void GeneratorLathe::editCurve()
{
    IApplicationContext* context = PluginContext();
    if (!context)
        throw LogicException("The curve editor needs the application's documents manager");
    IDocumentsManager* documents = context->Documents();
    EditorDlg* dialog = new EditorDlg(curves, documents, nullptr);
    // Connected before the dialog is shown, so no result is missed. With the generator as
    // receiver, Qt drops the connection if either object is destroyed first.
    connect(dialog, &EditorDlg::fireGetCurve, this, &GeneratorLathe::setCurve);
    // The host shows the dialog and deletes it once it closes.
    documents->ShowDialog(dialog);
}
