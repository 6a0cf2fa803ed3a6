// Two camera views of a scene kept as host snapshots, for the transition pages and job.
#pragma once

#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Scene.h>

#include <QColor>
#include <QSize>
#include <QVector>

struct CameraValues
{
    TVec3<float> center;
    bool depthOfField;
    float distance, hAngle, vAngle, fov, aspect, aperture, focal;

    void ApplyTo(IFreeCamera* camera) const
    {
        camera->SetAll(center, depthOfField, distance, hAngle, vAngle, fov, aspect, aperture, focal);
    }
};

// The views the tests fly between, and where the user's camera stands meanwhile.
const CameraValues kFrontView{{0.0f, 0.0f, 0.0f}, false, 20.0f, 0.0f, 10.0f, 40.0f, 1.25f, 0.1f, 30.0f};
const CameraValues kSideView{{10.0f, 0.0f, 0.0f}, true, 40.0f, 90.0f, 30.0f, 60.0f, 2.0f, 0.5f, 50.0f};
const CameraValues kUserView{{5.0f, 5.0f, 5.0f}, false, 77.0f, -45.0f, 5.0f, 50.0f, 1.5f, 0.0f, 10.0f};

// A snapshot of the camera standing at view, with a thumbnail of one colour.
inline ISnapshot* TakeSnapshot(IApplicationContext* context, IScene* scene, const QString& name,
                               const CameraValues& view, const QSize& thumbnailSize = QSize(120, 90),
                               const QColor& colour = QColor(10, 120, 200))
{
    QVector<uchar> bgra;
    for (int i = 0; i < thumbnailSize.width() * thumbnailSize.height(); ++i)
        bgra << uchar(colour.blue()) << uchar(colour.green()) << uchar(colour.red()) << uchar(255);
    IImage* thumbnail =
        context->ImageManager()->CreateImage(thumbnailSize, bgra.constData(), IMAGE_FORMAT_OPAQUE, 72, 72);
    const QVariantMap before = scene->GetCamera()->SaveState();
    view.ApplyTo(scene->GetCamera());
    ISnapshot* snapshot = scene->GetSnapshotManager()->Take(thumbnail, scene->GetCamera(), name);
    scene->GetCamera()->RestoreState(before, true);
    if (thumbnail)
        thumbnail->Release();
    return snapshot;
}
