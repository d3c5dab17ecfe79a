#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace vx {

// Synchronous HTTP for the few places that need an answer before they go on (the rate
// page, XML posts, the SMS gateway). Each call runs its own event loop until the reply
// ends or the time-out passes; it needs an application object in the calling thread.
// Nothing here raises: the result says what happened.

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpResult {
    bool transportOk = false; // a complete reply arrived (any status)
    bool timedOut = false;
    int status = 0;           // HTTP status code; 0 when no reply arrived
    QByteArray body;
    QByteArray contentType;
    QString error;            // the network layer's reason when transportOk is false

    // A complete reply with a 2xx status.
    bool ok() const { return transportOk && status >= 200 && status < 300; }
    // The body as text: the charset of the reply when it names one, else UTF-8 when the
    // bytes are valid UTF-8, else cp1254 (the Turkish single-byte code page; pages labelled
    // ISO-8859-9 are read as cp1254 as well).
    QString text() const;
};

constexpr int kHttpDefaultTimeoutMs = 15000;

HttpResult httpGet(const QUrl& url, int timeoutMs = kHttpDefaultTimeoutMs, const HttpHeaders& headers = {});
HttpResult httpPost(const QUrl& url, const QByteArray& body, const QByteArray& contentType,
                    int timeoutMs = kHttpDefaultTimeoutMs, const HttpHeaders& headers = {});

// Decodes bytes by a charset name, with the fallbacks of HttpResult::text().
QString decodeHttpText(const QByteArray& bytes, const QByteArray& charset = QByteArray());

} // namespace vx
