// Free functions of libvorta: files, values, render sizes, windows, images, the scene graph,
// cameras and picking, textures and units.
#pragma once

#include <vorta/Common.h>

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTime>
#include <QVariant>
#include <functional>

class QWidget;
class INode;
class IMesh;
class IScene;
class IFreeCamera;
class IImageManager;
class IImageSaver;
class IUserInterface;

// --- Files, text, values and time ---------------------------------------------------------

// The whole content of a file or a Qt resource; throws FileException when it cannot be read.
VORTA_EXPORT QByteArray ReadAllFile(const QString& path);
// Writes the file, creating missing folders; throws FileException.
VORTA_EXPORT void SaveDataToFile(const QString& path, const QByteArray& data);
// The same; returns true, throws FileException on failure.
VORTA_EXPORT bool TrySaveDataToFile(const QString& path, const QByteArray& data);
// Each of / \ : * ? " < > | and each control character replaced by replacement; leading and
// trailing blanks and dots removed.
VORTA_EXPORT QString SanitizeFilename(const QString& name, const QString& replacement);
// Canonical form for comparing paths: absolute, cleaned, native separators.
VORTA_EXPORT QString SimplifyFilename(const QString& path);
// file itself when absolute, else folder joined with it and cleaned.
VORTA_EXPORT QString BuildFullPath(const QString& folder, const QString& file);
VORTA_EXPORT QString ForceNativeSeparators(const QString& path);
// Bools as they are; numbers != 0; strings "true", "yes", "on", "1" (any case) true; else false.
VORTA_EXPORT bool QVariantToBool(const QVariant& value);
VORTA_EXPORT QTime millisecondsToQTime(qint64 ms);

// --- Render sizes, windows and times ------------------------------------------------------

// A usable render size 1..8192 a side: a missing side is computed from the other and the
// aspect (4/3 when the aspect is not positive and finite); both missing give width 800.
// flag is accepted and not used.
VORTA_EXPORT QSize AdjustResolution(const QSize& size, float aspect, bool flag);
// The image size scaled down, aspect kept, to fit maximum less extraHeight; each side raised
// to minimum; then extraHeight added to the height.
VORTA_EXPORT QSize GetOptimalRenderWindowSize(const QSize& image, const QSize& minimum, const QSize& maximum,
                                              int extraHeight);

// Durations in milliseconds.
struct sRenderingTimes
{
    quint64 taskElapsed;
    quint64 taskRemaining;
    quint64 totalElapsed;
    quint64 totalRemaining;
};
// finishedMs: time of the tasks already done; currentTask counts from 1.
VORTA_EXPORT sRenderingTimes GetRenderingTimes(quint64 finishedMs, quint64 taskElapsedMs, int totalTasks,
                                               int currentTask, int percent);
// Shows, un-minimises, raises and activates a top-level window.
VORTA_EXPORT void ActivateWindow(QWidget* window);
// The rectangle moved, and shrunk when needed, into the screen that holds most of it.
VORTA_EXPORT QRect AdjustWindowRectToScreens(const QRect& rect);

// --- Images and files chosen by the user --------------------------------------------------

// True for an existing regular file that the image manager decodes.
VORTA_EXPORT bool CanLoadImage(const QString& path, IImageManager* images);
// A file-open dialog over the decodable picture formats, started in folder; the path or "".
VORTA_EXPORT QString ShowOpenDialogForImages(IImageManager* images, IUserInterface* ui,
                                             const QString& folder);
// The saver of the first saving format whose extension equals the file's suffix, or null.
VORTA_EXPORT IImageSaver* CreateImageSaverByFilename(IImageManager* images, const QString& fileName);

// --- Scene graph --------------------------------------------------------------------------

// The node's world matrix; a null node gives the identity.
VORTA_EXPORT void GetNodeGlobalMatrix(Matrix& out, const INode* node);
// World box of the vertices of the node and every mesh node below it, visible or not; empty
// (min > max) when there are none.
VORTA_EXPORT TBBox<float> ComputeNodeBBox(const INode* node);
// Widens box by the vertices of node and its descendants, each transformed by the local
// matrices down to and including node's, then by frame.
VORTA_EXPORT void UpdateBBoxRecursive(TBBox<float>& box, const INode* node, const Matrix& frame);
// The node's index among its parent's children; -1 for the root or null.
VORTA_EXPORT int GetNodePos(const INode* node);
VORTA_EXPORT NodeList MakeListOfNodes(INode* node);
// Each node followed by its descendants in pre-order, no duplicates.
VORTA_EXPORT NodeList CollectAllChildren(const NodeList& nodes);
// The nodes in pre-order of the tree under root (others dropped); reverse gives the opposite.
VORTA_EXPORT NodeList SortAccordingToTheSceneTree(const NodeList& nodes, INode* root, bool reverse);

// item is "id,name": adds one object of that kind under the root and selects it, in one undo
// step: a shape stands on the floor, a light is placed above and in front of the origin as the
// camera sees it. Lights and groups named by their kind ("Light") or not at all are numbered
// ("Light 1"). "" does nothing. Throws Exception for an unknown id.
VORTA_EXPORT void addMeshToRoot(IScene* scene, const QString& item);
// True when the shape of that id was added here ("node.light", "node.group",
// "generator.external.model"), false when the caller must add it.
VORTA_EXPORT bool tryAddMeshToRoot(IScene* scene, const QString& id);

// The host's model import behind "generator.external.model": asks the user for a model file
// and imports it into the scene (or does nothing when the user cancels). The host installs it
// at start-up; without one, adding that id throws LogicException.
typedef std::function<void(IScene* scene)> ExternalModelImporter;
VORTA_EXPORT void SetExternalModelImporter(const ExternalModelImporter& importer);

// --- Cameras and picking ------------------------------------------------------------------

// Rows: viewing direction d = (cos v cos h, cos v sin h, -sin v), screen left
// l = (-sin h, cos h, 0), screen up u = normalise(d x l), eye = center - distance d.
VORTA_EXPORT void CalculateCameraMatrix(Matrix& out, const TVec3<float>& center, float distance, float hAngle,
                                        float vAngle);
// Row 3 and row 0 (unit) of the camera matrix.
VORTA_EXPORT TVec3<float> GetCameraPosition(const IFreeCamera* camera);
VORTA_EXPORT TVec3<float> GetCameraDirection(const IFreeCamera* camera);
// Eye space: x right, y up, z into the screen; front faces are then clockwise.
VORTA_EXPORT void CalculateViewMatrix(Matrix& out, const Matrix& camera);
// Perspective projection of the vertical field of view with the camera's frame fitted inside
// the view; m0 and m5 are the projection scales.
VORTA_EXPORT void CalculateProjectionMatrix(Matrix& out, float fovDegrees, float frameAspect,
                                            float viewportAspect, float zNear, float zFar);
// The mesh node and part of the nearest triangle under pixel pos (origin top-left) of a view
// of size viewport, among mesh nodes whose own visibility flag is set; false with both null.
VORTA_EXPORT bool FindNodeByScreenPoint(const QPoint& pos, const TVec2<float>& viewport, IScene* scene,
                                        INode*& node, IMesh*& mesh);
// The same ray; true with the world position of the nearest hit.
VORTA_EXPORT bool FindIntersectionByScreenPoint(const QPoint& pos, const TVec2<float>& viewport,
                                                IScene* scene, TVec3<float>& point);

// A segment from origin to end.
class VORTA_EXPORT Ray
{
public:
    Ray(const TVec3<float>& origin, const TVec3<float>& end);
    // The parameter (0 at origin, 1 at end) where the segment enters the box: 0 when it starts
    // inside, 1 or more when it misses.
    float Trace(const TBBox<float>& box) const;
    // Moves the end to parameter t.
    void Clip(float t);

    TVec3<float> origin, end;
};

// --- Textures and units -------------------------------------------------------------------

// Maps a surface's (u, v) to the original picture's (u, v), so that sampling the original
// through it equals sampling IImage::GetTransformed(transformation, crop).
VORTA_EXPORT Matrix2 BuildTextureTransformationMatrix(int transformation, const QRectF& crop);
VORTA_EXPORT float mmToPixels(float mm, float dpi);
VORTA_EXPORT float pixelsToMM(float pixels, float dpi);
