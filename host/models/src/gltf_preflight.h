// Checks of glTF input that the importer does not make itself and would not survive.
#pragma once

#include <QByteArray>
#include <QString>

struct ImporterInput
{
    QByteArray bytes;
    // The importer finds binary glTF only by its extension, so that one is named.
    const char* hint = "";
};

// What to hand to the importer: `bytes` themselves when they are no glTF or need nothing, a
// repaired copy when a skin has no inverse bind matrices (glTF then means identity matrices,
// which are added). False with `error` set when the glTF cannot be read safely (text that is no
// JSON, inverse bind matrices that do not cover the skin's joints, skin weights that are not
// four values a vertex, node trees deeper than the importer's recursion survives). Handles .gltf text and
// .glb.
bool PrepareGltf(const QByteArray& bytes, ImporterInput& input, QString* error);
