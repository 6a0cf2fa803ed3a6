// Meshes made from raw vertices, and scenes holding them, for tests that need geometry
// without a generator.
#pragma once

#include <vorta/Mesh.h>

#include <QString>
#include <QVariantMap>
#include <vector>

class HostScene;
class HostNode;
class MeshNode;

// A vertex with its position, normal and texture coordinates; tangent and binormal zero,
// mark -1.
Vertex MakeVertex(float x, float y, float z, float nx = 0.0f, float ny = 0.0f, float nz = 1.0f,
                  float u = 0.0f, float v = 0.0f);

// Appends an axis-aligned box: 24 vertices (4 per face, normals outward, uv 0..1 per face) and
// 12 triangles that run clockwise seen from outside.
void AppendBox(const TBBox<float>& box, std::vector<Vertex>& vertices, std::vector<quint32>& indices);

// A mesh node without generator holding one part, added under parent (the root when null) as
// an undoable insertion.
MeshNode* AddStaticMeshNode(HostScene* scene, const QString& name, const std::vector<Vertex>& vertices,
                            const std::vector<quint32>& indices,
                            const QString& material = QStringLiteral("Default"),
                            const QVariantMap& materialParameters = QVariantMap(),
                            HostNode* parent = nullptr);

// A mesh node holding one box part.
MeshNode* AddBoxNode(HostScene* scene, const QString& name, const TBBox<float>& box,
                     const QString& material = QStringLiteral("Default"),
                     const QVariantMap& materialParameters = QVariantMap(), HostNode* parent = nullptr);
