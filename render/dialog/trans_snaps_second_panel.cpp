/*
 * Computes the camera for each frame of a flight between the two snapshots chosen on the first
 * page. InterpolateCamera does the work for both users: UpdatePreview applies it to the scene's
 * own camera, FillTaskCamera to a temporary one whose values go into a job task. Both depend on
 * frameCount_, which CheckFrameCount must have set from the text field; OnEnter and OnLeave see to
 * that. The scene's camera is saved in the constructor and restored on leaving the page and on
 * destruction.
 */
#include "trans_snaps_second_panel.h"

#include "fake_camera.h"
#include "trans_snaps_first_panel.h"

#include <vorta/Jobs.h>
#include <vorta/Scene.h>
#include <vortaui/Widgets.h>

#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSlider>
#include <algorithm>

namespace {

// Frame positions are divided by the frame count minus one, so a single frame would divide by
// zero.
const int kMinFrames = 2;
const int kMaxFrames = 999;

QSlider* MakeSlider(QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    // Whole hundredths: the curve getters divide by 100, and the preview slider divides by its
    // maximum.
    slider->setRange(0, 100);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setAttribute(Qt::WA_LayoutUsesWidgetRect, true);
    return slider;
}

Label* MakeRightLabel(const QString& text, QWidget* parent)
{
    auto* label = new Label(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A stored curve value as a slider position: hundredths, truncated, within 0 .. 100.
int CurveSliderValue(const QVariant& stored)
{
    // For example 0.759 gives 75 and 2.5 is limited to 100. A negative value ends at 0, as does
    // one that is not a number in text form.
    const int value = int(stored.toFloat() * 100.0f);
    if (value < 1)
        return 0;
    return std::min(value, 100);
}

} // namespace

TransSnapsSecondPanel::TransSnapsSecondPanel(TransSnapsFirstPanel* first, ISnapshotManager* snapshots,
                                             IScene* scene, QWidget* parent)
    : IRenderingWizardPanel(parent), first_(first), snapshots_(snapshots), scene_(scene)
{
    setWindowTitle(QStringLiteral("Transition Parameters"));
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);

    auto* title = new Label(QStringLiteral("Transition Parameters"), this);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* framesLabel = MakeRightLabel(QStringLiteral("Number of frames:"), this);
    framesLabel->setWordWrap(false);

    frames_ = new QLineEdit(this);
    frames_->setObjectName(QStringLiteral("frames"));
    frames_->setAttribute(Qt::WA_MacShowFocusRect, false);
    startCurve_ = MakeSlider(this);
    endCurve_ = MakeSlider(this);
    preview_ = MakeSlider(this);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setValue(0);
    curvePreview_ = new Label(this);
    curvePreview_->setObjectName(QStringLiteral("pixPreview"));
    curvePreview_->setFixedSize(130, 60);
    frameLabel_ = new Label(this);
    // The line edit has the same object name, so a lookup by name must also give the widget type.
    frameLabel_->setObjectName(QStringLiteral("frames"));
    frameLabel_->setWordWrap(false);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 40, 0, 0);
    grid->setSpacing(15);
    grid->setAlignment(Qt::AlignTop);
    grid->addWidget(title, 0, 0);
    grid->addWidget(framesLabel, 0, 1);
    grid->addWidget(frames_, 0, 2);
    grid->addWidget(MakeRightLabel(QStringLiteral("Start curve:"), this), 1, 1);
    grid->addWidget(startCurve_, 1, 2);
    grid->addWidget(curvePreview_, 1, 3, 2, 2);
    grid->addWidget(MakeRightLabel(QStringLiteral("End curve:"), this), 2, 1);
    grid->addWidget(endCurve_, 2, 2);
    grid->addWidget(MakeRightLabel(QStringLiteral("Preview:"), this), 3, 1);
    grid->addWidget(preview_, 3, 2, 1, 2);
    grid->addWidget(frameLabel_, 3, 4);

    // The stored values are set before the signals are connected, so building the page neither
    // moves the scene's camera nor draws the curve.
    startCurve_->setValue(
        CurveSliderValue(scene_->GetMetadata(QStringLiteral("render.trans_anim_start_curve"), 0)));
    endCurve_->setValue(
        CurveSliderValue(scene_->GetMetadata(QStringLiteral("render.trans_anim_end_curve"), 0)));
    const int frames = scene_->GetMetadata(QStringLiteral("render.trans_anim_frames"), 20).toInt();
    // A stored count outside the range is shown limited, for instance 5000 as 999. frameCount_ is
    // not touched here.
    frames_->setText(QString::number(std::max(kMinFrames, std::min(kMaxFrames, frames))));

    connect(frames_, &QLineEdit::editingFinished, this, &TransSnapsSecondPanel::onEditFinished);
    connect(startCurve_, &QSlider::valueChanged, this, &TransSnapsSecondPanel::onCurveChanged);
    connect(endCurve_, &QSlider::valueChanged, this, &TransSnapsSecondPanel::onCurveChanged);
    connect(preview_, &QSlider::valueChanged, this, &TransSnapsSecondPanel::onValueChanged);

    // Taken before any preview has moved the camera, and not taken again when the page is entered
    // a second time.
    savedCamera_ = scene_->GetCamera()->SaveState();
}

// Covers a wizard closed while this page is still showing. The scene must outlive the panel.
TransSnapsSecondPanel::~TransSnapsSecondPanel()
{
    scene_->GetCamera()->RestoreState(savedCamera_, true);
}

void TransSnapsSecondPanel::OnEnter()
{
    // Called as if an edit had ended: it settles the frame count and shows the preview for the
    // snapshots now chosen, which may have changed on the first page.
    onEditFinished();
    DrawCurvePreview(curvePreview_->width(), curvePreview_->height(), GetStartCurve(), GetEndCurve());
}

void TransSnapsSecondPanel::OnLeave()
{
    // Next pressed while the field still has the focus finishes no edit: the job must count
    // the frames the interpolation divides by.
    CheckFrameCount();
    // Ends the preview. The job is not affected, because FillTaskCamera works on a camera of its
    // own.
    scene_->GetCamera()->RestoreState(savedCamera_, true);
}

int TransSnapsSecondPanel::GetFrames() const
{
    // Gives 0 for text that is not a number, and may be out of range until CheckFrameCount has
    // corrected the field.
    return frames_->text().toInt();
}

float TransSnapsSecondPanel::GetStartCurve() const
{
    return float(startCurve_->value()) / 100.0f;
}

float TransSnapsSecondPanel::GetEndCurve() const
{
    return float(endCurve_->value()) / 100.0f;
}

// Moves t, from 0 to 1, to the nearest real frame before interpolating, so the preview shows only
// positions the job will render. With 20 frames and t = 0.5, 0.5 * 19 + 0.5 is 10, and 10 / 19 is
// used, about 0.526.
void TransSnapsSecondPanel::InterpolateCamera(IFreeCamera* target, bool handOver, float t)
{
    const QList<ISnapshot*> list = snapshots_->GetSnapshots();
    const int from = first_->GetFromIndex();
    const int to = first_->GetToIndex();
    // Nothing chosen yet, or a list that has become shorter, leaves the target as it was.
    if (!target || from < 0 || to < 0 || from >= list.size() || to >= list.size())
        return;
    const float s = float(startCurve_->value()) / 100.0f;
    const float e = float(endCurve_->value()) / 100.0f;
    const float n = float(frameCount_ - 1);
    const float tq = float(int(t * n + 0.5f)) / n;
    if (!handOver) {
        snapshots_->Interpolate(list.at(from), list.at(to), target, tq, s, e);
        return;
    }
    // The result is worked out on a temporary camera, so the target receives it in a single MoveTo
    // rather than through Interpolate.
    FakeCamera frame;
    snapshots_->Interpolate(list.at(from), list.at(to), &frame, tq, s, e);
    target->MoveTo(frame.GetCenter(), frame.GetDepthOfField(), frame.GetDistance(), frame.GetHAngle(),
                   frame.GetVAngle(), frame.GetFov(), frame.GetAspect(), frame.GetApertureSize(),
                   frame.GetFocalDistance());
}

// Frames count from 0 to frameCount_ - 1, which makes t exactly 0 at the first and 1 at the last.
// The rounding in InterpolateCamera brings the quotient back to the same frame despite float
// error.
void TransSnapsSecondPanel::FillTaskCamera(int frame, QSharedPointer<IJobTask> task)
{
    FakeCamera camera;
    InterpolateCamera(&camera, false, float(frame) / float(frameCount_ - 1));
    task->SetRotation(camera.GetHAngle(), camera.GetVAngle());
    task->SetHasCamera(true);
    task->SetDepthOfField(camera.GetDepthOfField());
    task->SetFocalDistance(camera.GetFocalDistance());
    task->SetApertureSize(camera.GetApertureSize());
    task->SetCenter(camera.GetCenter());
    task->SetFov(camera.GetFov());
    task->SetAspect(camera.GetAspect());
    task->SetDistance(camera.GetDistance());
}

void TransSnapsSecondPanel::UpdatePreview(int value, bool handOver)
{
    const float t = float(value) / float(preview_->maximum());
    InterpolateCamera(scene_->GetCamera(), handOver, t);
    const int n = frameCount_;
    // The same rounding as in InterpolateCamera, so the label names the frame on show. With 20
    // frames, slider value 100 gives k = 19 and the text "20 of 20".
    const int k = int(float(n - 1) * t + 0.5f);
    frameLabel_->setText(QStringLiteral("%1 of %2").arg(k + 1).arg(n));
}

void TransSnapsSecondPanel::CheckFrameCount()
{
    // Empty or non-numeric text counts as 0 and so becomes 2. Writing the corrected number back
    // emits no editingFinished, so this does not call itself again.
    const int typed = frames_->text().toInt();
    const int frames = std::max(kMinFrames, std::min(kMaxFrames, typed));
    frameCount_ = frames;
    if (frames != typed)
        frames_->setText(QString::number(frames));
}

void TransSnapsSecondPanel::onEditFinished()
{
    CheckFrameCount();
    // The slider has not moved, but with a new count its position can fall on another frame.
    UpdatePreview(preview_->value(), true);
}

void TransSnapsSecondPanel::onValueChanged(int value)
{
    UpdatePreview(value, false);
}

void TransSnapsSecondPanel::onCurveChanged(int)
{
    // Redraws the picture only; the camera takes up the new curve at the next UpdatePreview.
    DrawCurvePreview(curvePreview_->width(), curvePreview_->height(), GetStartCurve(), GetEndCurve());
}

// A cubic Bezier curve from 0 to 1 with inner control values start and 1 - end. Inputs within 0 to
// 1 keep the result there too. With both at 0 it starts and ends gently: u = 0.25 gives 0.156, u =
// 0.5 gives 0.5. Raising start to 1 lifts the value at 0.25 to 0.578.
double TransSnapsSecondPanel::Easing(double u, double start, double end)
{
    const double v = 1.0 - u;
    return 3.0 * v * v * u * start + 3.0 * v * u * u * (1.0 - end) + u * u * u;
}

void TransSnapsSecondPanel::DrawCurvePreview(int width, int height, double start, double end)
{
    QPixmap picture(width, height);
    picture.fill(QColor(249, 249, 249));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(QPen(QColor(218, 67, 22), 2));
    QPainterPath path(QPointF(0, height));
    for (int x = 0; x < width; ++x)
        path.lineTo(x, height - Easing(double(x) / width, start, end) * height);
    painter.drawPath(path);
    painter.end();
    curvePreview_->setPixmap(picture);
}
