// The "Rendering Options" page that closes every rendering wizard: size, DPI, proportions,
// renderer, draft quality and, with a job manager, the job name and "render later". Also the
// stored rendering choices (scene metadata "render.*", settings "Render/*") and their lookups.
#pragma once

#include "rendering_wizard.h"

#include <QSize>
#include <QString>

class CheckBox;
class IScene;
class ISettings;
class QComboBox;
class QLineEdit;

class RenderingParametersPanel : public IRenderingWizardPanel
{
    Q_OBJECT
public:
    // mode 1: the "Render..." wizard (now or later); 2: the wizards that always make a job.
    RenderingParametersPanel(IScene* scene, int mode, QWidget* parent = nullptr);

    void OnEnter() override;
    bool Validate() override;
    void OnLeave() override {}
    QString GetButtonText() override { return buttonText_; }

    // The fields as CheckSize reads them; a bad size also shows its message.
    QSize GetSize();
    // Width and height of the fields (0 for text that is not a number); false, after the size
    // message, unless both are at least 1.
    bool CheckSize(int& width, int& height);
    int GetDpi() const;
    bool IsDraft() const;
    // Empty when nothing is selected.
    QString GetRendererId() const;
    // Empty without a job manager.
    QString GetJobName() const;
    // False when the box is absent.
    bool IsRenderLater() const;
    // The camera's aspect with proportions kept, else width / height of the fields.
    float GetAspect() const;

    int Mode() const { return mode_; }

private slots:
    void onAspectChanged();
    void onWidthChanged(const QString& text);
    void onHeightChanged(const QString& text);
    void onDPIChanged();
    void onRenderLaterClicked(bool checked);

private:
    void UpdateButtonText(bool later);

    IScene* scene_;
    int mode_;
    QLineEdit* width_;
    QLineEdit* height_;
    QLineEdit* dpi_;
    QLineEdit* jobName_ = nullptr;
    CheckBox* keepAspect_;
    CheckBox* draft_;
    CheckBox* renderLater_ = nullptr;
    QComboBox* renderer_;
    float aspect_;
    QString buttonText_;
};

// A DPI as typed or stored: above 72 it is limited to 600; anything else (72 or less, or not a
// number) becomes 72.
int NormalizeDpi(const QVariant& value);
// "render.dpi" of the scene, defaulting to the setting "Render/DPI" (default 72), normalised.
// Either argument may be null.
int GetRenderDpi(IScene* scene, ISettings* settings);
// ("render.width", "render.height"), 0 where not set.
QSize GetRenderSize(IScene* scene);
void SetRenderSize(IScene* scene, const QSize& size);
// Stores the page's choices (job name, renderer, draft, size) before a rendering or a job.
// A size the page refuses (its message shown) is not stored; the result is then false and the
// caller goes no further.
bool SaveRenderingParameters(IScene* scene, RenderingParametersPanel* panel);
