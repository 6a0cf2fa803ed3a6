// Writes the sample profiles that ship in the profile writer's own form into a folder (the
// deliverable's resources/samples); a test checks the committed files against this output.
//
//     lathe-samples generators/lathe/resources/samples
#include "sample_profiles.h"

#include "svg/svg_profile_export.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(SampleProfilesVersion()));
    if (argc != 2) {
        std::fprintf(stderr, "usage: lathe-samples <samples folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    int failures = 0;
    for (const SampleProfile& sample : SampleProfiles()) {
        QFile file(folder.filePath(sample.fileName));
        if (!file.open(QIODevice::WriteOnly) || file.write(WriteCurvesSvg(sample.curves)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
