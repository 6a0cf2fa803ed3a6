// The "Rotation Parameters" page of the turntable wizard: a horizontal and a vertical range of
// camera angles, each with a number of steps, kept with the scene; a preview that plays the grid
// on the scene camera, one position a second; and the camera of each turntable task.
#pragma once

#include "camera_positions.h"
#include "rendering_wizard.h"

#include <QList>
#include <QSharedPointer>
#include <QTimer>
#include <QVariantMap>

class Button;
class IJobTask;
class IScene;
class QLineEdit;

class AnimationParametersPanel : public IRenderingWizardPanel
{
    Q_OBJECT
public:
    explicit AnimationParametersPanel(IScene* scene, QWidget* parent = nullptr);
    ~AnimationParametersPanel() override;

    // The edits are the source of truth: each reader parses its edit's text (0 when it is no
    // number), without a range check.
    int GetHSteps() const;
    float GetHStartAngle() const;
    float GetHEndAngle() const;
    int GetVSteps() const;
    float GetVStartAngle() const;
    float GetVEndAngle() const;

    // A value inside its range is kept and shown; any other puts the kept value back in the edit.
    void SetHSteps(int steps);        // 1 .. 1000
    void SetHStartAngle(float angle); // -360 .. 360
    void SetHEndAngle(float angle);   // -360 .. 360
    void SetVSteps(int steps);        // 1 .. 1000
    void SetVStartAngle(float angle); // -90 .. 90
    void SetVEndAngle(float angle);   // -90 .. 90

    // The scene camera's optics and the grid position at index into the task.
    void FillTaskCamera(int index, QSharedPointer<IJobTask> task);

    void OnEnter() override;
    bool Validate() override { return true; }
    // Leaves the complete grid of the shown values for the job and ends any preview.
    void OnLeave() override;
    QString GetButtonText() override { return QString(); }

    // The grid the preview plays and the job reads.
    const QList<CameraPosition>& Positions() const { return positions_; }
    bool IsPreviewing() const { return timer_.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onPreview();
    void onStartCamera();
    void onResetCamera();

private:
    // Every edit back to an accepted or kept value, as leaving an edit does.
    void NormalizeEdits();
    QList<CameraPosition> ComputeGrid() const;
    void RestoreCamera();

    IScene* scene_;
    QLineEdit* hStart_;
    QLineEdit* hEnd_;
    QLineEdit* hSteps_;
    QLineEdit* vStart_;
    QLineEdit* vEnd_;
    QLineEdit* vSteps_;
    Button* preview_;
    int keptVSteps_ = 1;
    int keptHSteps_ = 16;
    float keptVStart_ = 0.0f;
    float keptVEnd_ = 0.0f;
    float keptHStart_ = 0.0f;
    float keptHEnd_ = 360.0f;
    QList<CameraPosition> positions_;
    QTimer timer_;
    QVariantMap savedCamera_;
    bool firstStep_ = true;
};
