/*
 * Sends one settable reply over a real socket, driven by the event loop of the thread that made
 * it. Each connection gathers bytes until the blank line ending the request headers; then the
 * request is counted, its path kept, the reply written and the connection closed. The reply is
 * looked up at that moment, so serve and hang also act on connections already open.
 */
#pragma once
// A local stand-in for a web page the program downloads, for tests.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

namespace vx::testing {

// A one-thread HTTP server on the loopback address: it answers every request with the
// reply set, or accepts the connection and never answers.
class PageServer {
public:
    PageServer()
    {
        // Port 0 lets the system pick a free port, which url reads back.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this]() {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s]() {
                    m_pending[s] += s->readAll();
                    // Headers may arrive in several reads; nothing is counted before they are
                    // complete.
                    if (!m_pending[s].contains("\r\n\r\n")) return;
                    ++m_requests;
                    // "GET /a HTTP/1.1" splits at the spaces, so index 1 is "/a".
                    m_lastPath = m_pending[s].split(' ').value(1);
                    // Counted and its path kept by now, so a test can still see a request that
                    // hangs.
                    if (m_hang) return;
                    s->write("HTTP/1.1 " + QByteArray::number(m_status) + " X\r\nContent-Type: " + m_contentType
                             + "\r\nContent-Length: " + QByteArray::number(m_body.size())
                             + "\r\nConnection: close\r\n\r\n" + m_body);
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    void serve(const QByteArray& body, const QByteArray& contentType = "text/html; charset=iso-8859-9", int status = 200)
    {
        m_hang = false;
        m_body = body;
        m_contentType = contentType;
        m_status = status;
    }
    void hang() { m_hang = true; }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/kurlar/today.html").arg(m_server.serverPort()); }
    int requests() const { return m_requests; }
    QByteArray lastPath() const { return m_lastPath; }

private:
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QByteArray m_body, m_contentType = "text/html", m_lastPath;
    int m_status = 200;
    bool m_hang = false;
    int m_requests = 0;
};

} // namespace vx::testing
