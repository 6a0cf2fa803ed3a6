// The common base of the uploaders: one multipart/form-data POST per upload through a network
// manager of its own; subclasses build the parts and read the reply.
#pragma once

#include <vorta/Upload.h>

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

class PostUploader : public IUploader
{
    Q_OBJECT
public:
    // The boundary every upload uses unless a part's bytes contain it.
    static const char* DefaultBoundary() { return "AhsajkbsaHJKShd"; }

    PostUploader();
    ~PostUploader() override;

    void SetPin(const QString& pin) override;

    // Starts a new upload: checks the address, sets it and the fixed headers, empties the body.
    void prepareRequest(const QUrl& url);
    void addField(const QString& name, const QString& value);
    // The file part is the last part of an upload.
    void addFile(const QString& name, const QString& fileName, const QString& contentType,
                 const QByteArray& data);
    // Sends the parts as one POST, unless a reply is in flight.
    void post();
    void abort();
    bool isAborted() const { return aborted_; }

    // The boundary and the body of the last post (empty before the first).
    QString boundary() const { return boundary_; }
    QByteArray body() const { return body_; }
    const QNetworkRequest& request() const { return request_; }
    bool isUploading() const { return inFlight_ != nullptr; }

protected slots:
    virtual void readReply(QNetworkReply* reply) = 0;
    void uploadingProgress(qint64 sent, qint64 total);

private slots:
    void replyFinished(QNetworkReply* reply);

private:
    struct Part
    {
        QByteArray header; // the part's header lines after the boundary line, with the empty line
        QByteArray data;
        bool file;
    };

    QString ChooseBoundary() const;

    QNetworkAccessManager* manager_;
    QNetworkRequest request_;
    QNetworkReply* inFlight_ = nullptr;
    QString boundary_;
    QByteArray body_;
    QList<Part> parts_;
    bool aborted_ = false;
};
