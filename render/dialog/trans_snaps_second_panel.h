// The "Transition Parameters" page of the transition wizard: the number of frames, the start
// and end curves of the motion with a drawing of the easing, and a slider that shows any frame
// on the scene camera while the page is current.
#pragma once

#include "rendering_wizard.h"

#include <QSharedPointer>
#include <QVariantMap>

class IFreeCamera;
class IJobTask;
class IScene;
class ISnapshotManager;
class QLabel;
class QLineEdit;
class QSlider;
class TransSnapsFirstPanel;

class TransSnapsSecondPanel : public IRenderingWizardPanel
{
    Q_OBJECT
public:
    TransSnapsSecondPanel(TransSnapsFirstPanel* first, ISnapshotManager* snapshots, IScene* scene,
                          QWidget* parent = nullptr);
    // Gives the scene camera back its state from before the wizard.
    ~TransSnapsSecondPanel() override;

    void OnEnter() override;
    bool Validate() override { return true; }
    void OnLeave() override;
    QString GetButtonText() override { return QString(); }

    // The frames field as typed (0 when it is no number).
    int GetFrames() const;
    float GetStartCurve() const;
    float GetEndCurve() const;

    // The camera of the frame nearest to t (0 .. 1) into target; with hand-over, through one
    // MoveTo of every value instead of the interpolation's own setter calls.
    void InterpolateCamera(IFreeCamera* target, bool handOver, float t);
    // The camera of frame (0-based) into the task.
    void FillTaskCamera(int frame, QSharedPointer<IJobTask> task);
    // Shows the frame of the preview slider's value on the scene camera and in the frame label.
    void UpdatePreview(int value, bool handOver);
    // The easing from start to end (curve values 0 .. 1) on the curve preview label.
    void DrawCurvePreview(int width, int height, double start, double end);

    // The easing of the motion: a cubic Bezier from 0 to 1 whose inner control values are start
    // and 1 - end.
    static double Easing(double u, double start, double end);

private slots:
    void onValueChanged(int value);
    void onCurveChanged(int value);
    void onEditFinished();

private:
    // The frames field read, clamped to 2 .. 999 and written back when it changed.
    void CheckFrameCount();

    QSlider* startCurve_;
    QSlider* endCurve_;
    QSlider* preview_;
    QLabel* curvePreview_;
    QLabel* frameLabel_;
    QLineEdit* frames_;
    TransSnapsFirstPanel* first_;
    ISnapshotManager* snapshots_;
    IScene* scene_;
    int frameCount_ = 2;
    QVariantMap savedCamera_;
};
