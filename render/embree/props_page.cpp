/*
 * Builds the page's two controls and ties them to two settings keys. Load fills the controls
 * before it connects their signals, so the first fill does not reach the slots; after that each
 * slot writes its control's new value to the settings kept by Load.
 */
#include "props_page.h"

#include <vorta/Settings.h>
#include <vortaui/Widgets.h>

#include <QGridLayout>

namespace rayfleet {

namespace {
const char* kOptimize = "Raytracer2/Optimize";
const char* kNoiseLevel = "Raytracer2/NoiseLevel";
} // namespace

PropsPage::PropsPage()
{
    setObjectName(QStringLiteral("raytracer2"));
    setWindowTitle(QStringLiteral("Raytracer 2"));
    optimize_ = new CheckBox(QStringLiteral("Speed up rendering by allowing some noise"), 2, this);
    noiseLevel_ = new InputLineSlider(QString(), 193, 0, nullptr);
    noiseLevel_->setObjectName(QStringLiteral("noiseLevel"));
    noiseLevel_->SetScale(1.0f);

    QGridLayout* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(new QWidget, 0, 0);
    layout->addWidget(optimize_, 0, 1);
    layout->addWidget(new Label(QStringLiteral("Max noise level")), 1, 0);
    layout->addWidget(noiseLevel_, 1, 1);
    layout->setColumnStretch(1, 1);
}

PropsPage::~PropsPage() = default;

void PropsPage::Load(ISettings* settings)
{
    settings_ = settings;
    if (!settings)
        return;
    const bool on = settings->Value(QLatin1String(kOptimize), true).toBool();
    // The setting is a percentage while the slider takes a fraction: 30 becomes 0.3, and a stored
    // 250 is cut to 100 and gives 1.0.
    float level = settings->Value(QLatin1String(kNoiseLevel), 30).toFloat();
    level = level <= 0.0f ? 0.0f : (level > 100.0f ? 100.0f : level);
    level /= 100.0f;
    optimize_->setChecked(on);
    noiseLevel_->setEnabled(on);
    noiseLevel_->SetValue(InputLineSlider::ROLE_SILENT, level);
    connect(optimize_, &CheckBox::toggled, this, &PropsPage::onCheckOptimize);
    connect(noiseLevel_, &InputLineSlider::changed, this, &PropsPage::onNoiseLevelChanged);
}

void PropsPage::onCheckOptimize(bool on)
{
    if (settings_)
        settings_->SetValue(QLatin1String(kOptimize), on);
    noiseLevel_->setEnabled(on);
}

void PropsPage::onNoiseLevelChanged(float value)
{
    // Adding 0.5 before the cut to int rounds to the nearest percent: 0.296 gives 30.1, stored as
    // 30.
    if (settings_)
        settings_->SetValue(QLatin1String(kNoiseLevel), int(value * 100.0f + 0.5f));
}

} // namespace rayfleet
