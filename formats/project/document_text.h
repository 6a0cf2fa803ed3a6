// What the loader does to the bytes of a project file before the DOM parser sees them.
#pragma once

#include <QByteArray>
#include <QString>

// The bytes as text: by their byte-order mark, else by the UTF-16/UTF-32 pattern of a first
// "<", else by the XML declaration's encoding, else UTF-8. The DOM parser then reads this text
// and never decodes by itself, so the nesting check below sees what the parser will see.
QString DecodeDocumentText(const QByteArray& data);

struct MarkupFacts
{
    // Elements nest deeper than the limit somewhere. Qt's DOM parser recurses once per level
    // and takes time quadratic in the depth, so such files are refused before it runs.
    bool deeperThanLimit = false;
    // The DTD declares an entity. Each reference to one may expand to thousands of characters,
    // so a small file could grow to gigabytes; project files never declare any.
    bool declaresEntities = false;
};

// What text holds, found without parsing it. Comments, CDATA sections, processing instructions
// and the DTD are skipped; malformed markup never hides a level, since the parser stops at the
// first error anyway. The scan stops at the first level beyond nestingLimit.
MarkupFacts ScanMarkup(const QString& text, int nestingLimit);
