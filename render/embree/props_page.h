// The "Raytracer 2" preferences page: whether the tracer may stop refining once some noise
// is left, and how much. Each change is written to the settings at once; renderers read the
// values when they are made.
#pragma once

#include <vorta/UserInterface.h>

#include <QWidget>

class CheckBox;
class InputLineSlider;
class ISettings;

namespace rayfleet {

class PropsPage : public QWidget, public IPropertiesPane
{
    Q_OBJECT
    Q_INTERFACES(IPropertiesPane)
public:
    static const char* staticClassName() { return "properties.page.Raytracer2"; }

    Q_INVOKABLE PropsPage();
    ~PropsPage() override;

    int GetOrder() const override { return 150; }
    void Load(ISettings* settings) override;

    CheckBox* Optimize() const { return optimize_; }
    InputLineSlider* NoiseLevel() const { return noiseLevel_; }

private slots:
    void onCheckOptimize(bool on);
    void onNoiseLevelChanged(float value);

private:
    CheckBox* optimize_;
    InputLineSlider* noiseLevel_;
    ISettings* settings_ = nullptr;
};

} // namespace rayfleet
