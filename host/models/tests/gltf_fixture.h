// Hand-made glTF 2.0 files for the model tests, assembled with Qt's JSON classes (not with
// the project's model tool), buffers embedded as base64.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <vector>

// An empty optional array leaves its attribute out of the file. Weights are written only when
// joints are given, and a negative material writes none.
struct FixturePrimitive
{
    std::vector<float> positions; // x, y, z per vertex
    std::vector<float> normals;   // optional
    std::vector<float> uvs;       // optional, glTF's u, v (v = 0 at the picture's top)
    std::vector<uint16_t> indices;
    std::vector<uint8_t> joints; // optional, four per vertex
    std::vector<float> weights;  // four per vertex
    int material = -1;
};

// Builds the document piece by piece: each adding method but Channel appends to a JSON array and
// returns the new element's index, which later calls use as a reference. Referenced pieces are
// thus normally made first: material, then mesh, then node. Numeric data goes through Accessor
// into one shared buffer, and Bytes assembles the whole without changing the fixture.
class GltfFixture
{
public:
    int Material(const QString& name)
    {
        materials.append(QJsonObject{{"name", name}});
        return materials.size() - 1;
    }

    // A whole material object ("name", "pbrMetallicRoughness", ...).
    int Material(const QJsonObject& material)
    {
        materials.append(material);
        return materials.size() - 1;
    }

    // A texture whose picture file travels in the buffer (what a .glb carries); returns the
    // texture's index for a material's "baseColorTexture".
    int CarriedTexture(const QByteArray& pictureFile, const QString& mimeType)
    {
        // Keeps the view's offset a multiple of four; the offset is read after the padding and
        // before the picture is appended.
        while (binary.size() % 4)
            binary.append('\0');
        views.append(
            QJsonObject{{"buffer", 0}, {"byteOffset", binary.size()}, {"byteLength", pictureFile.size()}});
        binary.append(pictureFile);
        images.append(QJsonObject{{"bufferView", views.size() - 1}, {"mimeType", mimeType}});
        textures.append(QJsonObject{{"source", images.size() - 1}});
        return textures.size() - 1;
    }

    // A texture naming a picture file beside the model.
    int FileTexture(const QString& uri)
    {
        images.append(QJsonObject{{"uri", uri}});
        textures.append(QJsonObject{{"source", images.size() - 1}});
        return textures.size() - 1;
    }

    int Mesh(const QString& name, const std::vector<FixturePrimitive>& primitives)
    {
        QJsonArray prims;
        for (const FixturePrimitive& p : primitives) {
            QJsonObject attributes;
            // The vertex count comes from the positions alone and is used for the other attributes
            // too, so their arrays must have matching lengths.
            const int count = static_cast<int>(p.positions.size() / 3);
            QJsonArray lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
            for (int i = 0; i < count; ++i)
                for (int k = 0; k < 3; ++k) {
                    // The running bound stands first in min and max, so a NaN coordinate compares
                    // false and is passed over: it reaches the buffer but not the JSON bounds,
                    // which JSON could not hold.
                    lo[k] = std::min(lo[k].toDouble(), double(p.positions[size_t(3 * i + k)]));
                    hi[k] = std::max(hi[k].toDouble(), double(p.positions[size_t(3 * i + k)]));
                }
            // glTF requires min and max for positions, which is why only this attribute passes
            // them. The component type must agree with the vector's element type: 5126 goes with
            // float, 5121 with uint8_t, 5123 with uint16_t.
            attributes["POSITION"] = Accessor(Raw(p.positions), 5126, count, "VEC3", lo, hi);
            if (!p.normals.empty())
                attributes["NORMAL"] = Accessor(Raw(p.normals), 5126, count, "VEC3");
            if (!p.uvs.empty())
                attributes["TEXCOORD_0"] = Accessor(Raw(p.uvs), 5126, count, "VEC2");
            if (!p.joints.empty()) {
                attributes["JOINTS_0"] = Accessor(Raw(p.joints), 5121, count, "VEC4");
                attributes["WEIGHTS_0"] = Accessor(Raw(p.weights), 5126, count, "VEC4");
            }
            QJsonObject prim{{"attributes", attributes},
                             {"indices", Accessor(Raw(p.indices), 5123, int(p.indices.size()), "SCALAR")}};
            if (p.material >= 0)
                prim["material"] = p.material;
            prims.append(prim);
        }
        meshes.append(QJsonObject{{"name", name}, {"primitives", prims}});
        return meshes.size() - 1;
    }

    // The node object is taken as given; its index is what scene roots, skin joints and channels
    // refer to.
    int Node(QJsonObject node)
    {
        nodes.append(node);
        return nodes.size() - 1;
    }

    // A skin whose inverse bind matrices are given column-major, 16 floats a joint (none:
    // the skin names no matrices).
    int Skin(const QJsonArray& joints, const std::vector<float>& inverseBind)
    {
        QJsonObject skin{{"joints", joints}};
        // The accessor's count is the number of joints, so `inverseBind` needs 16 floats for each,
        // in the joints' order.
        if (!inverseBind.empty())
            skin["inverseBindMatrices"] = Accessor(Raw(inverseBind), 5126, joints.size(), "MAT4");
        skins.append(skin);
        return skins.size() - 1;
    }

    // One channel of the fixture's single animation, with linear keys; `values` has 3
    // (translation, scale) or 4 (rotation) floats a key.
    void Channel(int node, const QString& path, const std::vector<float>& times,
                 const std::vector<float>& values)
    {
        // The first and last times serve as min and max, so `times` must not be empty and must
        // ascend.
        const int input = Accessor(Raw(times), 5126, int(times.size()), "SCALAR", QJsonArray{times.front()},
                                   QJsonArray{times.back()});
        const int output =
            Accessor(Raw(values), 5126, int(times.size()), path == "rotation" ? "VEC4" : "VEC3");
        // samplers.size() is the index the sampler gets when it is appended just below; swapping
        // the two steps would make the channel point one too far.
        channels.append(QJsonObject{{"sampler", samplers.size()},
                                    {"target", QJsonObject{{"node", node}, {"path", path}}}});
        samplers.append(QJsonObject{{"input", input}, {"output", output}, {"interpolation", "LINEAR"}});
    }

    QByteArray Bytes(const QJsonArray& sceneRoots) const
    {
        QJsonObject doc{
            {"asset", QJsonObject{{"version", "2.0"}}},
            {"scene", 0},
            {"scenes", QJsonArray{QJsonObject{{"nodes", sceneRoots}}}},
            {"nodes", nodes},
            {"meshes", meshes},
            {"accessors", accessors},
            {"bufferViews", views},
            {"buffers", QJsonArray{QJsonObject{{"byteLength", binary.size()},
                                               {"uri", "data:application/octet-stream;base64," +
                                                           QString::fromLatin1(binary.toBase64())}}}}};
        // Optional sections are left out when empty, as glTF does not allow empty arrays there.
        if (!materials.isEmpty())
            doc["materials"] = materials;
        if (!skins.isEmpty())
            doc["skins"] = skins;
        // One test covers both arrays, because each texture is added together with its image.
        if (!images.isEmpty()) {
            doc["images"] = images;
            doc["textures"] = textures;
        }
        if (!channels.isEmpty())
            doc["animations"] =
                QJsonArray{QJsonObject{{"name", "Take"}, {"channels", channels}, {"samplers", samplers}}};
        return QJsonDocument(doc).toJson();
    }

    // The same document as a binary glTF (.glb): its first buffer becomes the binary chunk.
    static QByteArray ToGlb(const QByteArray& gltfText)
    {
        QJsonObject doc = QJsonDocument::fromJson(gltfText).object();
        QJsonArray buffers = doc["buffers"].toArray();
        QJsonObject first = buffers[0].toObject();
        const QString uri = first["uri"].toString();
        // Everything after the comma of the data URI is the base64 text.
        QByteArray bin = QByteArray::fromBase64(uri.mid(uri.indexOf(',') + 1).toLatin1());
        // Without a uri, the first buffer of a .glb means the binary chunk.
        first.remove("uri");
        buffers[0] = first;
        doc["buffers"] = buffers;
        QByteArray json = QJsonDocument(doc).toJson(QJsonDocument::Compact);
        // Chunks must end on a multiple of four: JSON is padded with spaces, which parsers ignore,
        // and the binary data with zeros. The buffer's byteLength keeps the unpadded size.
        while (json.size() % 4)
            json.append(' ');
        while (bin.size() % 4)
            bin.append('\0');
        QByteArray out("glTF");
        // Writes the lowest byte first whatever the machine's own order, as .glb requires.
        auto u32 = [&out](quint32 v) {
            for (int i = 0; i < 4; ++i)
                out.append(static_cast<char>((v >> (8 * i)) & 0xff));
        };
        u32(2);
        // The total length includes 28 bytes of framing: 12 for the file header and 8 for each of
        // the two chunk headers.
        u32(quint32(28 + json.size() + bin.size()));
        u32(quint32(json.size()));
        u32(0x4E4F534A); // "JSON"
        out.append(json);
        u32(quint32(bin.size()));
        u32(0x004E4942); // "BIN"
        return out + bin;
    }

private:
    // Copies the elements in the machine's byte order, which matches glTF's on little-endian
    // hosts.
    template <typename T> static QByteArray Raw(const std::vector<T>& v)
    {
        return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size() * sizeof(T)));
    }

    int Accessor(const QByteArray& data, int componentType, int count, const QString& type,
                 const QJsonArray& min = {}, const QJsonArray& max = {})
    {
        // Alignment for the widest component, four bytes: after 6 bytes of indices at offset 0,
        // the next data starts at 8.
        while (binary.size() % 4)
            binary.append('\0');
        views.append(QJsonObject{{"buffer", 0}, {"byteOffset", binary.size()}, {"byteLength", data.size()}});
        binary.append(data);
        QJsonObject a{{"bufferView", views.size() - 1},
                      {"componentType", componentType},
                      {"count", count},
                      {"type", type}};
        // min and max come as a pair; leaving out the first leaves out both.
        if (!min.isEmpty()) {
            a["min"] = min;
            a["max"] = max;
        }
        accessors.append(a);
        return accessors.size() - 1;
    }

    // The single buffer, number 0 in each view; data is only ever appended, so offsets already
    // handed out stay valid.
    QByteArray binary;
    QJsonArray accessors, views, nodes, meshes, materials, skins, channels, samplers, images, textures;
};
