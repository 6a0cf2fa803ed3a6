// Takes the place of the system browser: every address "opened" for the schemes it is set up
// for is recorded instead.
#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    UrlRecorder()
    {
        for (const QString& scheme : Schemes())
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlRecorder() override
    {
        for (const QString& scheme : Schemes())
            QDesktopServices::unsetUrlHandler(scheme);
    }
    static QStringList Schemes()
    {
        return {QStringLiteral("http"),       QStringLiteral("https"), QStringLiteral("file"),
                QStringLiteral("javascript"), QStringLiteral("ftp"),   QStringLiteral("x-custom")};
    }

    QStringList opened;

public slots:
    void open(const QUrl& url) { opened << url.toString(); }
};
