/*
 * Accepts connections on the loopback interface, collects the bytes of each until a whole request
 * is there, records it and sends what the handler returns. Bytes wait in a table keyed by socket,
 * because a request may arrive in several pieces. Everything is driven by socket signals, so the
 * event loop of the owning thread must run. One request is answered per connection, which is
 * closed after the answer unless the handler asks for silence.
 */
#include "loopback_http_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QThread>

QByteArray HttpRequest::path() const
{
    const int mark = target.indexOf('?');
    return mark < 0 ? target : target.left(mark);
}

// A target without a question mark and one that ends with it both give an empty query.
QByteArray HttpRequest::query() const
{
    const int mark = target.indexOf('?');
    return mark < 0 ? QByteArray() : target.mid(mark + 1);
}

QByteArray HttpRequest::header(const QByteArray& name) const
{
    for (const auto& header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    return QByteArray();
}

bool HttpRequest::has(const QByteArray& name) const
{
    for (const auto& header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

HttpAnswer HttpAnswer::Ok(const QByteArray& body, const QByteArray& contentType)
{
    HttpAnswer answer;
    answer.body = body;
    answer.headers.append({"Content-Type", contentType});
    return answer;
}

HttpAnswer HttpAnswer::Status(int status, const QByteArray& reason, const QByteArray& body)
{
    HttpAnswer answer;
    answer.status = status;
    answer.reason = reason;
    answer.body = body;
    return answer;
}

HttpAnswer HttpAnswer::Redirect(const QByteArray& location)
{
    HttpAnswer answer = Status(302, "Found");
    answer.headers.append({"Location", location});
    return answer;
}

namespace {
// What arrived so far on each connection.
QHash<QTcpSocket*, QByteArray> g_pending;
} // namespace

LoopbackHttpServer::LoopbackHttpServer(QObject* parent) : QObject(parent)
{
    // Loopback traffic must never go to a proxy named by the environment.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // Port 0 lets the system choose a free port, so the address is known only once listen has
    // succeeded.
    server_.listen(QHostAddress(QHostAddress::LocalHost), 0);
    connect(&server_, &QTcpServer::newConnection, this, &LoopbackHttpServer::OnConnection);
}

// Connections still open have not run their disconnected handler. Their entries are dropped here,
// since the table outlives the server and would keep pointers to deleted sockets.
LoopbackHttpServer::~LoopbackHttpServer()
{
    for (QTcpSocket* socket : server_.findChildren<QTcpSocket*>())
        g_pending.remove(socket);
}

QString LoopbackHttpServer::BaseUrl() const
{
    return QString("http://127.0.0.1:%1").arg(Port());
}

bool LoopbackHttpServer::WaitForRequests(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (requests.size() < count && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return requests.size() >= count;
}

void LoopbackHttpServer::OnConnection()
{
    // One newConnection signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, [socket] {
            g_pending.remove(socket);
            // The socket is still emitting its signal here, so it is deleted later from the event
            // loop.
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::OnReadable(QTcpSocket* socket)
{
    QByteArray& data = g_pending[socket];
    data += socket->readAll();
    for (;;) {
        const int end = data.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        HttpRequest request;
        const QList<QByteArray> lines = data.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        qint64 length = 0;
        for (int i = 1; i < lines.size(); ++i) {
            // Splitting at the line feed leaves the carriage return on the line, so it is cut off
            // here.
            const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
            const int colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon);
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        // The 4 is the length of the blank line's two line breaks: with end at 100 and a body of
        // 20 bytes, 124 must be there. Otherwise data is left as it is and the headers are parsed
        // again when more arrives.
        if (data.size() < end + 4 + length)
            return;
        request.body = data.mid(end + 4, int(length));
        data.remove(0, end + 4 + int(length));
        // Recorded before the handler runs, so requests that are dropped or never answered count
        // as well.
        requests.append(request);

        const HttpAnswer answer = handler ? handler(request) : HttpAnswer::Ok("");
        if (answer.mode == HttpAnswer::NeverReply)
            return;
        if (answer.mode == HttpAnswer::Close) {
            // Aborting emits disconnected, whose handler removes the entry that data refers to, so
            // data must not be used after this.
            socket->abort();
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + " " + answer.reason + "\r\n";
        for (const auto& header : answer.headers)
            out += header.first + ": " + header.second + "\r\n";
        out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
        out += answer.body;
        socket->write(out);
        // Unlike abort, this sends the bytes still waiting before it closes the connection.
        socket->disconnectFromHost();
        return;
    }
}
