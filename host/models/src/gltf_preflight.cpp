/*
 * Screens glTF input before the importer sees it and yields the same bytes, a rewritten copy or a
 * failure. PrepareGltf picks the binary or the text path from the first characters. Both paths
 * parse the JSON, hand on documents that do not declare version 2 unchanged, and then check node
 * hierarchy, skin weights and skins in that order. Only the skin step edits the document, and the
 * JSON is written out again only if it did. The inner functions signal failure with an empty byte
 * array, which PrepareGltf turns into false.
 */
#include "gltf_preflight.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The component type that inverse bind matrices must have, in the accessors checked as well as in
// those added.
constexpr int kFloat = 5126;

// Puts count matrices back to back, 64 bytes each, so 3 joints take 192 bytes. An identity matrix
// reads the same by rows and by columns, so the storage order does not matter here.
QByteArray IdentityMatrices(int count)
{
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    QByteArray data;
    for (int i = 0; i < count; ++i)
        data.append(reinterpret_cast<const char*>(identity), sizeof identity);
    return data;
}

// Checks the skins of a glTF 2.0 document; adds identity inverse bind matrices where a skin
// has none. Returns false with `error` set when a skin cannot be read safely.
bool FixSkins(QJsonObject& doc, bool& changed, QString* error)
{
    // These are working copies. The document takes them back only after the loop, so a refused
    // skin leaves doc as it was, even if earlier skins had matrices added.
    QJsonArray skins = doc.value("skins").toArray();
    QJsonArray accessors = doc.value("accessors").toArray();
    QJsonArray views = doc.value("bufferViews").toArray();
    QJsonArray buffers = doc.value("buffers").toArray();
    for (int s = 0; s < skins.size(); ++s) {
        QJsonObject skin = skins[s].toObject();
        const int joints = skin.value("joints").toArray().size();
        const QJsonValue ibm = skin.value("inverseBindMatrices");
        // Only an absent key counts as having no matrices. An explicit null or a string becomes
        // index -1 below and is refused.
        if (ibm.isUndefined()) {
            const QByteArray data = IdentityMatrices(joints);
            // Buffer, view and accessor go at the end of their arrays, so indices already used in
            // the document stay valid. In a file with 2 accessors, a skin of 3 joints gets a
            // 192-byte buffer and then refers to accessor 2.
            buffers.append(QJsonObject{{"byteLength", data.size()},
                                       {"uri", QString("data:application/octet-stream;base64,") +
                                                   QString::fromLatin1(data.toBase64())}});
            views.append(
                QJsonObject{{"buffer", buffers.size() - 1}, {"byteOffset", 0}, {"byteLength", data.size()}});
            accessors.append(QJsonObject{{"bufferView", views.size() - 1},
                                         {"componentType", kFloat},
                                         {"count", joints},
                                         {"type", "MAT4"}});
            skin.insert("inverseBindMatrices", accessors.size() - 1);
            skins[s] = skin;
            changed = true;
            continue;
        }
        const int index = ibm.toInt(-1);
        // An index out of range gives an empty object, whose type is an empty string, so the test
        // below refuses it too. Spare matrices are accepted: for 3 joints a count of 5 passes and
        // a count of 2 fails.
        const QJsonObject accessor =
            index >= 0 && index < accessors.size() ? accessors[index].toObject() : QJsonObject();
        if (accessor.value("type").toString() != "MAT4" ||
            accessor.value("componentType").toInt() != kFloat || accessor.value("count").toInt(-1) < joints) {
            if (error)
                *error = "a skin's inverse bind matrices do not match its joints";
            return false;
        }
    }
    if (changed) {
        doc.insert("skins", skins);
        doc.insert("accessors", accessors);
        doc.insert("bufferViews", views);
        doc.insert("buffers", buffers);
    }
    return true;
}

// The importer walks the node tree recursively: a crafted chain of nodes overflows its stack.
constexpr int kMaxNodeDepth = 1000;

// Walks down from the scenes' root nodes with a stack of its own instead of recursion, so a deep
// tree cannot exhaust the call stack here. Roots have depth 1: a chain of 1000 nodes passes, the
// 1001st fails.
bool CheckHierarchy(const QJsonObject& doc, QString* error)
{
    const QJsonArray nodes = doc.value("nodes").toArray();
    std::vector<bool> seen(size_t(nodes.size()), false);
    std::vector<std::pair<int, int>> stack; // node, depth
    for (const QJsonValue scene : doc.value("scenes").toArray())
        for (const QJsonValue root : scene.toObject().value("nodes").toArray())
            stack.emplace_back(root.toInt(-1), 1);
    while (!stack.empty()) {
        // The pair is copied, not bound by reference, because pop_back destroys the element.
        const auto [node, depth] = stack.back();
        stack.pop_back();
        // The range tests must come before the lookup in seen. Skipping nodes already seen lets
        // the walk end when children form a cycle.
        if (node < 0 || node >= nodes.size() || seen[size_t(node)])
            continue; // the importer reports bad indices and cycles itself
        seen[size_t(node)] = true;
        if (depth > kMaxNodeDepth) {
            if (error)
                *error = QString("the node hierarchy is deeper than %1 levels").arg(kMaxNodeDepth);
            return false;
        }
        for (const QJsonValue child : nodes[node].toObject().value("children").toArray())
            stack.emplace_back(child.toInt(-1), depth + 1);
    }
    return true;
}

// The importer reads skin weights of any accessor shape as four values a vertex, from memory
// it never filled when the shape is wrong.
bool CheckSkinWeights(const QJsonObject& doc, QString* error)
{
    const QJsonArray accessors = doc.value("accessors").toArray();
    // Tells whether the index names a VEC4 accessor with one of the given component types and
    // exactly count elements.
    auto shaped = [&](const QJsonValue& index, std::initializer_list<int> types, int count) {
        const int i = index.toInt(-1);
        if (i < 0 || i >= accessors.size())
            return false;
        const QJsonObject a = accessors[i].toObject();
        const int type = a.value("componentType").toInt();
        return a.value("type").toString() == "VEC4" &&
               std::find(types.begin(), types.end(), type) != types.end() &&
               a.value("count").toInt(-1) == count;
    };
    for (const QJsonValue mesh : doc.value("meshes").toArray())
        for (const QJsonValue primitive : mesh.toObject().value("primitives").toArray()) {
            const QJsonObject attributes = primitive.toObject().value("attributes").toObject();
            for (auto it = attributes.begin(); it != attributes.end(); ++it) {
                const bool joints = it.key().startsWith("JOINTS_"), weights = it.key().startsWith("WEIGHTS_");
                if (!joints && !weights)
                    continue;
                // The positions set the vertex count that the primitive's joint and weight sets
                // must match: with 24 positions, a WEIGHTS_0 accessor of 20 elements is refused.
                const int i = attributes.value("POSITION").toInt(-1);
                const int count =
                    i >= 0 && i < accessors.size() ? accessors[i].toObject().value("count").toInt(-1) : -1;
                const bool ok = joints ? shaped(it.value(), {5121, 5123}, count)
                                       : shaped(it.value(), {5126, 5121, 5123}, count);
                if (!ok) {
                    if (error)
                        *error = "a mesh's skin weights are malformed";
                    return false;
                }
            }
        }
    return true;
}

// A missing asset, or a version given as a number instead of a string, reads as an empty string
// and so gives false.
bool IsGltf2(const QJsonObject& doc)
{
    return doc.value("asset").toObject().value("version").toString().startsWith("2");
}

QByteArray PrepareText(const QByteArray& bytes, QString* error)
{
    QJsonParseError parse;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError || !json.isObject()) {
        if (error)
            *error = QString("the JSON text is damaged (%1)").arg(parse.errorString());
        return QByteArray();
    }
    QJsonObject doc = json.object();
    if (!IsGltf2(doc))
        return bytes;
    bool changed = false;
    // The chain stops at the first failure, so error keeps that check's message. FixSkins comes
    // last and adds nothing to a document the other two refuse.
    if (!CheckHierarchy(doc, error) || !CheckSkinWeights(doc, error) || !FixSkins(doc, changed, error))
        return QByteArray();
    return changed ? QJsonDocument(doc).toJson(QJsonDocument::Compact) : bytes;
}

// Binary glTF: a 12-byte header ("glTF", version, length), a JSON chunk, then chunks kept as
// they are.
QByteArray PrepareBinary(const QByteArray& bytes, QString* error)
{
    auto fail = [error](const char* message) {
        if (error)
            *error = message;
        return QByteArray();
    };
    // The 12-byte header is followed by the first chunk's length at offset 12 and its type at
    // offset 16. This test also keeps the subtraction below from going negative.
    if (bytes.size() < 20)
        return fail("the binary glTF file is cut short");
    const uchar* p = reinterpret_cast<const uchar*>(bytes.constData());
    const quint32 jsonLength = qFromLittleEndian<quint32>(p + 12);
    const quint32 jsonType = qFromLittleEndian<quint32>(p + 16);
    // The length is compared with what remains after 20 bytes, which avoids a sum that could
    // overflow: in a 100-byte file, up to 80 passes. It also makes the later conversions to int
    // lossless.
    if (jsonType != 0x4E4F534Au || jsonLength > quint32(bytes.size() - 20))
        return fail("the binary glTF file has no readable JSON chunk");
    QJsonParseError parse;
    const QJsonDocument json = QJsonDocument::fromJson(bytes.mid(20, int(jsonLength)), &parse);
    if (parse.error != QJsonParseError::NoError || !json.isObject())
        return fail("the binary glTF file's JSON is damaged");
    QJsonObject doc = json.object();
    if (!IsGltf2(doc))
        return bytes;
    bool changed = false;
    if (!CheckHierarchy(doc, error) || !CheckSkinWeights(doc, error) || !FixSkins(doc, changed, error))
        return QByteArray();
    if (!changed)
        return bytes;
    QByteArray text = QJsonDocument(doc).toJson(QJsonDocument::Compact);
    // Chunks must end on a 4-byte boundary, and JSON allows trailing spaces: 130 bytes of text
    // become 132.
    while (text.size() % 4)
        text.append(' ');
    // Everything after the old JSON chunk, taken by its old length and not by that of the new
    // text.
    const QByteArray rest = bytes.mid(20 + int(jsonLength));
    QByteArray out(20, '\0');
    uchar* h = reinterpret_cast<uchar*>(out.data());
    std::memcpy(h, p, 8); // magic and version
    // The total includes both headers: 132 bytes of text and 40 bytes of other chunks give 192.
    qToLittleEndian<quint32>(quint32(20 + text.size() + rest.size()), h + 8);
    qToLittleEndian<quint32>(quint32(text.size()), h + 12);
    qToLittleEndian<quint32>(0x4E4F534Au, h + 16);
    return out + text + rest;
}

} // namespace

bool PrepareGltf(const QByteArray& bytes, ImporterInput& input, QString* error)
{
    if (bytes.startsWith("glTF")) {
        input.bytes = PrepareBinary(bytes, error);
        input.hint = "glb";
        return !input.bytes.isEmpty();
    }
    // JSON may begin with white space, so the first other character decides. Input that does not
    // start with a brace goes on unchanged.
    int i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\n' || bytes[i] == '\r' || bytes[i] == '\t'))
        ++i;
    // glTF is the JSON format among those the importer reads.
    input.bytes = i < bytes.size() && bytes[i] == '{' ? PrepareText(bytes, error) : bytes;
    input.hint = "";
    return !input.bytes.isEmpty();
}
