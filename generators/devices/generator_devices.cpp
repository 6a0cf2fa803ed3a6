/*
 * Defines the concrete devices, each of which names its model and the material file for each part
 * in its constructor and leaves loading and building to the base class. The tablet alone here adds
 * a value, a cellular flag that is saved, copied and edited with undo. The flag takes effect in
 * PrepareModel, so the same loaded model serves both variants.
 */
#include "generator_devices.h"

#include "js_generator_devices.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>

#include <vortaui/PropertiesList.h>

GeneratorMonitor::GeneratorMonitor()
{
    // Keys are part names in the model, values are material files without folder and extension.
    LoadModel(":/devices/monitor.fbx",
              {{"Body", "monitor_body"}, {"Screen", "monitor_screen"}, {"Frame", "monitor_front"}});
}

QStringList GeneratorMonitor::MaterialNames() const
{
    return SplitNames("Screen,Frame,Body");
}

GeneratorIPhone4::GeneratorIPhone4()
{
    LoadModel(":/devices/iphone4.fbx", {{"Body", "iphone4_body"},
                                        {"Back", "iphone4_back"},
                                        {"Screen", "iphone4_screen"},
                                        {"Front", "iphone4_front"},
                                        {"Glass", "iphone4_glass"},
                                        {"Elements", "iphone4_elements"}});
}

QStringList GeneratorIPhone4::MaterialNames() const
{
    return SplitNames("Screen,Front,Back,Body,Glass,Elements");
}

GeneratorIPhone5::GeneratorIPhone5()
{
    LoadModel(":/devices/iphone5.fbx", {{"Body", "iphone5_body"},
                                        {"Side", "iphone5_side"},
                                        {"Edge", "iphone5_edge"},
                                        {"Back", "iphone5_back"},
                                        {"Screen", "iphone5_screen"},
                                        {"Glass", "iphone5_glass"},
                                        {"Elements", "iphone5_elements"}});
}

QStringList GeneratorIPhone5::MaterialNames() const
{
    return SplitNames("Screen,Body,Side,Edge,Back,Glass,Elements");
}

GeneratorIPad::GeneratorIPad()
{
    // "Cellular" keeps the model's own material.
    LoadModel(":/devices/ipad.fbx", {{"Body", "ipad_body"},
                                     {"Back", "ipad_body"},
                                     {"Screen", "ipad_screen"},
                                     {"Frame", "ipad_front"},
                                     {"Glass", "ipad_glass"},
                                     {"Elements", "ipad_elements"}});
}

QStringList GeneratorIPad::MaterialNames() const
{
    return SplitNames("Screen,Frame,Back,Cellular,Glass,Elements");
}

// The constructor gives the copy its own model, so only the flag has to be carried over. The host
// is not copied.
BaseDeviceGenerator* GeneratorIPad::CreateCopy() const
{
    GeneratorIPad* copy = new GeneratorIPad;
    copy->cellular = cellular;
    return copy;
}

void GeneratorIPad::Save(ISaver* saver)
{
    BaseDeviceGenerator::Save(saver);
    SaveBool(saver, "cellular", cellular);
}

void GeneratorIPad::Load(ILoader* loader)
{
    BaseDeviceGenerator::Load(loader);
    // A record without the key is a tablet without cellular, whatever this one was.
    cellular = LoadBool(loader, "cellular", false);
}

// Set on each build in both directions, because the model is kept between builds and would
// otherwise hold the visibility of the previous one.
void GeneratorIPad::PrepareModel(ModelNode* model)
{
    model->SetPartVisible("Cellular", cellular);
}

// Replaces the base class's general script object with the tablet's own.
QObject* GeneratorIPad::CreateScriptObject()
{
    return new JSGeneratorIPad(this);
}

QList<QVariantMap> GeneratorIPad::GetProperties()
{
    PropertiesListBuilder list(GetTitle());
    list.AddCheckBox("Cellular", "cellular", ORDER_DEFAULT);
    return list;
}

// The local Cmd gives this parameter a command type of its own, and the member pointer tells
// SetParameter which field to change. Load and CreateCopy write the field directly instead, so
// they create no undo step.
void GeneratorIPad::SetCellular(bool value)
{
    struct Cmd : ParameterCommand<GeneratorIPad, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorIPad::cellular, value);
}
