/*
 * Sends blocking GET and POST requests over Qt's asynchronous network classes and turns the reply
 * bytes into text. Both entry points end in run(), which starts the request, waits in a local
 * event loop and fills an HttpResult from the reply. The calls share no state, because each builds
 * its own access manager, loop and timer. Text is decoded later and on request: text() takes the
 * charset out of the stored content type and passes it with the body to decodeHttpText().
 */
#include "core/u4http.h"
#include "core/u4crypto.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

namespace vx {

namespace {

// Writes out even when it returns false, with replacement characters for the malformed bytes.
// Stateless makes a sequence cut off at the end count as an error instead of being held for a next
// call.
bool decodeUtf8(const QByteArray& bytes, QString& out)
{
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    out = d.decode(bytes);
    return !d.hasError();
}

// The name is matched without regard to case and the value loses its quotes: text/html;
// Charset="UTF-8" gives utf-8. Without a charset parameter the result is empty, which sends
// decodeHttpText() to its guess.
QByteArray charsetOf(const QByteArray& contentType)
{
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray p = part.trimmed();
        if (p.toLower().startsWith("charset=")) {
            QByteArray v = p.mid(8).trimmed();
            if (v.size() >= 2 && (v.startsWith('"') || v.startsWith('\''))) v = v.mid(1, v.size() - 2);
            return v.toLower();
        }
    }
    return {};
}

HttpResult run(const QUrl& url, const QByteArray* postBody, const QByteArray& contentType, int timeoutMs,
               const HttpHeaders& headers)
{
    HttpResult r;
    if (!QCoreApplication::instance()) {
        r.error = QStringLiteral("Uygulama nesnesi olmadan HTTP isteği yapılamaz");
        return r;
    }
    if (!url.isValid() || url.scheme().isEmpty()) {
        r.error = QStringLiteral("Geçersiz adres: %1").arg(url.toString());
        return r;
    }
    QNetworkAccessManager nam;
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    for (const auto& [name, value] : headers) req.setRawHeader(name, value);
    // Set after the caller's raw headers, so contentType replaces a Content-Type given among them.
    if (postBody && !contentType.isEmpty()) req.setHeader(QNetworkRequest::ContentTypeHeader, contentType);

    QNetworkReply* reply = postBody ? nam.post(req, *postBody) : nam.get(req);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // The flag goes up before abort(), because abort() makes the reply finish with an error of its
    // own and the flag is what tells a time-out from other failures.
    QObject::connect(&timer, &QTimer::timeout, reply, [&]() {
        r.timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs > 0 ? timeoutMs : kHttpDefaultTimeoutMs);
    // A reply that has already finished will not signal again, so the loop is entered only while
    // one is pending. User input is held back meanwhile, but other events of the application still
    // run here.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // An error status (404, 500) is still a complete reply; only transport failures are not.
    const QNetworkReply::NetworkError e = reply->error();
    // A 404 arrives as ContentNotFoundError, inside this range, and counts as a reply. A refused
    // connection has status 0, and a connection dropped after a 200 has an error below the range,
    // so both fail.
    const bool httpLevel = r.status > 0 && e >= QNetworkReply::ContentAccessDenied
                           && e <= QNetworkReply::UnknownServerError;
    r.transportOk = !r.timedOut && (e == QNetworkReply::NoError || httpLevel);
    if (r.transportOk) r.body = reply->readAll();
    else r.error = r.timedOut ? QStringLiteral("Zaman aşımı") : reply->errorString();
    delete reply;
    return r;
}

} // namespace

QString decodeHttpText(const QByteArray& bytes, const QByteArray& charset)
{
    const QByteArray cs = charset.trimmed().toLower();
    QString out;
    if (cs == "utf-8" || cs == "utf8") {
        // The return value is ignored on purpose: a declared UTF-8 body stays UTF-8 even with
        // malformed bytes and does not fall back to cp1254.
        decodeUtf8(bytes, out);
        return out;
    }
    // Pages labelled ISO-8859-9 are written in cp1254 too (browsers read them so): its
    // 0x80..0x9F are the euro sign, curly quotes and the ellipsis, not control characters.
    if (cs == "iso-8859-9" || cs == "latin5" || cs == "windows-1254" || cs == "cp1254")
        return fromCp1254(bytes);
    if (cs == "iso-8859-1" || cs == "latin1" || cs == "us-ascii") return QString::fromLatin1(bytes);
    if (!cs.isEmpty()) {
        // An unknown name gives an invalid decoder, and bytes that do not fit the named charset
        // set its error; both go on to the guess below.
        QStringDecoder d(cs.constData());
        if (d.isValid()) {
            out = d.decode(bytes);
            if (!d.hasError()) return out;
        }
    }
    // UTF-8 is tried first because it can fail: the cp1254 byte for ş, 0xFE, never occurs in valid
    // UTF-8.
    if (decodeUtf8(bytes, out)) return out;
    return fromCp1254(bytes);
}

QString HttpResult::text() const
{
    return decodeHttpText(body, charsetOf(contentType));
}

HttpResult httpGet(const QUrl& url, int timeoutMs, const HttpHeaders& headers)
{
    return run(url, nullptr, QByteArray(), timeoutMs, headers);
}

// The body goes on as a pointer, so an empty body is still sent as a POST; only a null pointer
// selects GET.
HttpResult httpPost(const QUrl& url, const QByteArray& body, const QByteArray& contentType, int timeoutMs,
                    const HttpHeaders& headers)
{
    return run(url, &body, contentType, timeoutMs, headers);
}

} // namespace vx
