// A small HTTP/1.1 server on 127.0.0.1 for the uploaders' tests. It runs on the test's event
// loop, records every request and answers each one as the test's handler says, closing the
// connection after the answer.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <functional>

class QTcpSocket;

struct HttpRequest
{
    QByteArray method;
    QByteArray target; // path and query, as sent
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray path() const;
    QByteArray query() const;
    // The first header of that name (any case), or an empty array; has() tells absent from empty.
    QByteArray header(const QByteArray& name) const;
    bool has(const QByteArray& name) const;
};

struct HttpAnswer
{
    enum Mode
    {
        Reply,      // status line, headers and body, then close
        NeverReply, // keep the connection open and say nothing
        Close       // close the connection without an answer
    };

    static HttpAnswer Ok(const QByteArray& body, const QByteArray& contentType = "text/plain");
    static HttpAnswer Status(int status, const QByteArray& reason, const QByteArray& body = QByteArray());
    static HttpAnswer Redirect(const QByteArray& location);

    Mode mode = Reply;
    int status = 200;
    QByteArray reason = "OK";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    quint16 Port() const { return server_.serverPort(); }
    // "http://127.0.0.1:<port>"
    QString BaseUrl() const;

    // Waits (running the event loop) until count requests have arrived, at most timeoutMs.
    bool WaitForRequests(int count, int timeoutMs = 5000);

    std::function<HttpAnswer(const HttpRequest&)> handler;
    QList<HttpRequest> requests;

private:
    void OnConnection();
    void OnReadable(QTcpSocket* socket);

    QTcpServer server_;
};
