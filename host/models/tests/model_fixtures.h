// The small models the tests read, with every number they check worked out by hand.
#pragma once

#include "gltf_fixture.h"

#include <cmath>

namespace fixtures {

// Root > Box (at (1, 2, 3): a unit quad "Front" at z = 0 and a triangle "Back" at z = 1),
//        Lid (at (0, 0, 5), turned 90 degrees about z: a triangle without material, normals
//             or texture coordinates),
//        Ramp (a triangle in the plane x = z, normal (-1, 0, 1)/sqrt 2, u along (1, 0, 1)).
// Model-space box: (-1, 0, 0) .. (2, 3, 5).
inline QByteArray StaticModel()
{
    GltfFixture f;
    const int front = f.Material("Front"), back = f.Material("Back"), ramp = f.Material("Ramp");
    FixturePrimitive quad;
    quad.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    quad.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    quad.uvs = {0, 1, 1, 1, 1, 0, 0, 0}; // u along +x, v = 0 at the +y edge
    quad.indices = {0, 1, 2, 2, 3, 0};
    quad.material = front;
    FixturePrimitive tri;
    tri.positions = {0, 0, 1, 1, 0, 1, 0, 1, 1};
    tri.normals = {0, 0, -1, 0, 0, -1, 0, 0, -1};
    tri.uvs = {0, 0, 1, 0, 0, 1};
    tri.indices = {0, 2, 1};
    tri.material = back;
    FixturePrimitive lid;
    lid.positions = {1, 0, 0, 2, 0, 0, 1, 1, 0};
    lid.indices = {0, 1, 2};
    FixturePrimitive slope;
    const float h = float(std::sqrt(0.5));
    slope.positions = {0, 0, 0, 1, 0, 1, 0, 1, 0};
    slope.normals = {-h, 0, h, -h, 0, h, -h, 0, h};
    slope.uvs = {0, 0, 1, 0, 0, 1};
    slope.indices = {0, 1, 2};
    slope.material = ramp;
    f.Node(QJsonObject{{"name", "Root"}, {"children", QJsonArray{1, 2, 3}}});
    f.Node(QJsonObject{
        {"name", "Box"}, {"mesh", f.Mesh("BoxMesh", {quad, tri})}, {"translation", QJsonArray{1, 2, 3}}});
    f.Node(QJsonObject{{"name", "Lid"},
                       {"mesh", f.Mesh("LidMesh", {lid})},
                       {"translation", QJsonArray{0, 0, 5}},
                       {"rotation", QJsonArray{0, 0, h, h}}});
    f.Node(QJsonObject{{"name", "Ramp"}, {"mesh", f.Mesh("RampMesh", {slope})}});
    return f.Bytes(QJsonArray{0});
}

// Root > Slider (rest at (0, 0, 10); keys: (0, 0, 0) at 0 s, (0, -3, 0) at 2 s),
//        Spinner (keys: no turn at 0 s, 90 degrees about z at 2 s).
inline QByteArray AnimatedModel()
{
    GltfFixture f;
    const int mat = f.Material("Front");
    FixturePrimitive quad;
    quad.positions = {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1};
    quad.normals = {0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0};
    quad.uvs = {0, 1, 1, 1, 1, 0, 0, 0};
    quad.indices = {0, 1, 2, 2, 3, 0};
    quad.material = mat;
    FixturePrimitive tri;
    tri.positions = {1, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f};
    tri.indices = {0, 1, 2};
    tri.material = mat;
    f.Node(QJsonObject{{"name", "Root"}, {"children", QJsonArray{1, 2}}});
    f.Node(QJsonObject{
        {"name", "Slider"}, {"mesh", f.Mesh("SliderMesh", {quad})}, {"translation", QJsonArray{0, 0, 10}}});
    f.Node(QJsonObject{{"name", "Spinner"}, {"mesh", f.Mesh("SpinnerMesh", {tri})}});
    const float h = float(std::sqrt(0.5));
    f.Channel(1, "translation", {0, 2}, {0, 0, 0, 0, -3, 0});
    f.Channel(2, "rotation", {0, 2}, {0, 0, 0, 1, 0, 0, h, h});
    return f.Bytes(QJsonArray{0});
}

// Model > Root (joint at the origin) > Bone01 (joint at (0, 0, 1); keys: no turn at 0 s,
// 90 degrees about x at 1 s), and Strip: a strip in the plane y = 0 facing -y with rows at
// z = 0 (all on Root), z = 2 (half on each) and z = 3 (all on Bone01), x = 0 and 1.
// Without inverse bind matrices glTF takes identity matrices.
inline QByteArray SkinnedModel(bool inverseBindMatrices = true)
{
    GltfFixture f;
    FixturePrimitive strip;
    strip.positions = {0, 0, 0, 1, 0, 0, 0, 0, 2, 1, 0, 2, 0, 0, 3, 1, 0, 3};
    strip.normals = {0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0};
    strip.uvs = {0, 1, 1, 1, 0, 0.5f, 1, 0.5f, 0, 0, 1, 0};
    strip.indices = {0, 1, 3, 3, 2, 0, 2, 3, 5, 5, 4, 2};
    strip.joints = {0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0};
    strip.weights = {1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0.5f, 0.5f, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0};
    strip.material = f.Material("Tag");
    f.Node(QJsonObject{{"name", "Model"}, {"children", QJsonArray{1, 3}}});
    f.Node(QJsonObject{{"name", "Root"}, {"children", QJsonArray{2}}});
    f.Node(QJsonObject{{"name", "Bone01"}, {"translation", QJsonArray{0, 0, 1}}});
    std::vector<float> inverseBind{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0,  1, //
                                   1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1, 1};
    if (!inverseBindMatrices)
        inverseBind.clear();
    const int skin = f.Skin(QJsonArray{1, 2}, inverseBind);
    f.Node(QJsonObject{{"name", "Strip"}, {"mesh", f.Mesh("StripMesh", {strip})}, {"skin", skin}});
    const float h = float(std::sqrt(0.5));
    f.Channel(2, "rotation", {0, 1}, {0, 0, 0, 1, h, 0, 0, h});
    return f.Bytes(QJsonArray{0});
}

// An ASCII FBX 7.4 file: the model "Card" at (0, 5, 0), a 2 x 1 quad in the plane y = 0
// with the material "Label", z up.
inline QByteArray FbxCard()
{
    return R"(; FBX 7.4.0 project file
FBXHeaderExtension:  {
	FBXHeaderVersion: 1003
	FBXVersion: 7400
}
GlobalSettings:  {
	Version: 1000
	Properties70:  {
		P: "UpAxis", "int", "Integer", "",2
		P: "UnitScaleFactor", "double", "Number", "",1
	}
}
Objects:  {
	Geometry: 1000, "Geometry::Card", "Mesh" {
		Vertices: *12 {
			a: 0,0,0,2,0,0,2,0,1,0,0,1
		}
		PolygonVertexIndex: *4 {
			a: 0,1,2,-4
		}
		GeometryVersion: 124
		LayerElementMaterial: 0 {
			Version: 101
			Name: ""
			MappingInformationType: "AllSame"
			ReferenceInformationType: "IndexToDirect"
			Materials: *1 {
				a: 0
			}
		}
		Layer: 0 {
			Version: 100
			LayerElement:  {
				Type: "LayerElementMaterial"
				TypedIndex: 0
			}
		}
	}
	Model: 2000, "Model::Card", "Mesh" {
		Version: 232
		Properties70:  {
			P: "Lcl Translation", "Lcl Translation", "", "A",0,5,0
		}
	}
	Material: 3000, "Material::Label", "" {
		Version: 102
		ShadingModel: "phong"
	}
}
Connections:  {
	C: "OO",2000,0
	C: "OO",1000,2000
	C: "OO",3000,2000
}
)";
}

} // namespace fixtures
