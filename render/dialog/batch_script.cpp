#include "batch_script.h"

#include <vorta/Functions.h>

#include <QFileInfo>
#include <QSet>

QStringList UniqueBaseNames(const QStringList& paths)
{
    QStringList names;
    QSet<QString> used;
    for (const QString& path : paths) {
        // Made safe before the test: names that differ only in characters a file name cannot
        // hold would otherwise meet again in one file.
        const QString base = SanitizeFilename(QFileInfo(path).baseName(), QStringLiteral("_"));
        QString candidate = base;
        // Case is ignored because the job folder may be on a file system that ignores it.
        for (int counter = 1; used.contains(candidate.toLower()); ++counter)
            candidate = QStringLiteral("%1-%2").arg(base).arg(counter);
        names << candidate;
        used.insert(candidate.toLower());
    }
    return names;
}

QString EscapeScriptString(const QString& text, const QString& chars)
{
    QString result = text;
    for (const QChar c : chars)
        result.replace(c, QStringLiteral("\\") + c);
    return result;
}

QString ScriptStringText(const QString& text)
{
    QString result = EscapeScriptString(text, QStringLiteral("\\\""));
    result.replace(QChar(0x0A), QStringLiteral("\\n"));
    result.replace(QChar(0x0D), QStringLiteral("\\r"));
    result.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    result.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return result;
}

QString BatchTaskScript(const QString& nodeName, const QString& materialName, const QString& picturePath,
                        bool fitToImages, bool fitToView)
{
    // One arg() call: a % in a name or path is copied, never filled in again.
    QString script =
        QStringLiteral("var n = node(\"%1\");\nn.material(\"%2\").diffuseTexture = \"%3\";\n")
            .arg(ScriptStringText(nodeName), ScriptStringText(materialName), ScriptStringText(picturePath));
    if (fitToImages)
        script += QStringLiteral("try { n.generator.fitToImages(); } catch(e) {}\n");
    if (fitToView)
        script += QStringLiteral("tools.fitToView({padding:0.1, keepAspect:true});");
    return script;
}
