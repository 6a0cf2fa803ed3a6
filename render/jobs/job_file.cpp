/*
 * Turns a job builder's contents into the XML job file of a job folder. WriteJobFile first
 * composes the whole document in memory, calling WriteCamera for tasks that have a camera, and
 * only then hands the bytes to a QSaveFile, whose commit is the last step.
 */
#include "job_file.h"

#include "job_description.h"

#include <QDir>
#include <QSaveFile>
#include <QXmlStreamWriter>

const char* const kJobFileName = "scene.cartanajob";
const char* const kJobFileSuffix = "cartanajob";

// The format ignores the user's locale, so the decimal sign is always a point. Widening to double
// exposes float rounding, which six decimals hide again: 0.1f is about 0.1000000015 and is written
// as 0.100000.
QString JobFileNumber(float value)
{
    return QString::number(double(value), 'f', 6);
}

namespace {

QString Bool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

void WriteCamera(QXmlStreamWriter& xml, const IJobTask& task)
{
    const TVec3<float> center = task.GetCenter();
    xml.writeStartElement(QStringLiteral("camera"));
    xml.writeAttribute(QStringLiteral("rotation-h"), JobFileNumber(task.GetRotationH()));
    xml.writeAttribute(QStringLiteral("rotation-v"), JobFileNumber(task.GetRotationV()));
    xml.writeAttribute(QStringLiteral("center-x"), JobFileNumber(center.x));
    xml.writeAttribute(QStringLiteral("center-y"), JobFileNumber(center.y));
    xml.writeAttribute(QStringLiteral("center-z"), JobFileNumber(center.z));
    xml.writeAttribute(QStringLiteral("distance"), JobFileNumber(task.GetDistance()));
    xml.writeAttribute(QStringLiteral("aspect"), JobFileNumber(task.GetAspect()));
    xml.writeAttribute(QStringLiteral("fov"), JobFileNumber(task.GetFov()));
    xml.writeAttribute(QStringLiteral("focal-distance"), JobFileNumber(task.GetFocalDistance()));
    xml.writeAttribute(QStringLiteral("aperture-size"), JobFileNumber(task.GetApertureSize()));
    // XML names are case-sensitive, so a reader has to ask for this one with its capital F.
    xml.writeAttribute(QStringLiteral("depth-of-Field"), Bool(task.GetDepthOfField()));
    xml.writeAttribute(QStringLiteral("dpi"), QString::number(task.GetDpi()));
    xml.writeEndElement();
}

} // namespace

bool WriteJobFile(const QString& folder, IJobBuilder* job)
{
    // Tasks() exists only on the concrete class. A null job also ends here, since the cast then
    // yields null.
    auto* builder = dynamic_cast<JobBuilderImpl*>(job);
    if (!builder)
        return false;
    // Written aside and moved into place, so a reader never sees half a job file.
    QSaveFile file(QDir::toNativeSeparators(folder + QLatin1Char('/') + QLatin1String(kJobFileName)));
    if (!file.open(QIODevice::WriteOnly))
        return false;

    // Composing in memory lets an XML error surface before anything is written, and gives the
    // exact size to compare with the result of write.
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartElement(QStringLiteral("cartana-job"));
    xml.writeAttribute(QStringLiteral("name"), builder->GetName());
    xml.writeAttribute(QStringLiteral("version"), builder->GetVersion());
    xml.writeAttribute(QStringLiteral("scene"), builder->GetScene());
    for (const QSharedPointer<IJobTask>& task : builder->Tasks()) {
        xml.writeStartElement(QStringLiteral("task"));
        xml.writeAttribute(QStringLiteral("name"), task->GetName());
        xml.writeAttribute(QStringLiteral("width"), JobFileNumber(task->GetWidth()));
        xml.writeAttribute(QStringLiteral("height"), JobFileNumber(task->GetHeight()));
        xml.writeAttribute(QStringLiteral("draft"), Bool(task->GetDraft()));
        xml.writeAttribute(QStringLiteral("renderer"), task->GetRenderer());
        xml.writeAttribute(QStringLiteral("output"), task->GetOutput());
        if (task->GetHasCamera())
            WriteCamera(xml, *task);
        // CDATA keeps characters such as < and & in the script readable instead of escaping them.
        if (!task->GetScript().isEmpty()) {
            xml.writeStartElement(QStringLiteral("script"));
            xml.writeCDATA(task->GetScript());
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError()) {
        file.cancelWriting();
        return false;
    }
    // Without a declaration the writer still opens with a line break; the file starts with its root.
    if (text.startsWith('\n'))
        text.remove(0, 1);
    // Catches both the -1 of a failed write and a short count; cancelling discards the temporary
    // file and keeps any earlier job file.
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    // The target name is replaced only here, so success is not known before commit returns.
    return file.commit();
}
