/*
 * Prepares VMime services from a server's stored settings and sorts the exceptions they throw into
 * the kinds of MailHataTuru. A caller takes a session from mailOturumu, which sets the platform
 * handler first, builds the URL protocol with protokol, and passes the transport or store made
 * from it to servisAyarla before connecting. The time-out factory and the certificate verifier are
 * installed there, so a silent server or a rejected certificate surfaces as an exception that
 * mailHataTuru can tell apart.
 */
#include "messaging/mailbaglanti.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <vmime/platforms/posix/posixHandler.hpp>
#include <vmime/security/cert/certificateException.hpp>
#include <vmime/security/cert/defaultCertificateVerifier.hpp>
#include <vmime/security/cert/X509Certificate.hpp>
#include <vmime/vmime.hpp>

#include <mutex>

namespace vx {

// Case and surrounding blanks don't matter: " starttls " gives StartTls. An empty or unknown value
// gives Yok.
MailGuvenlik mailGuvenlik(const QString& stored)
{
    const QString v = stored.trimmed().toUpper();
    if (v == QLatin1String("STARTTLS")) return MailGuvenlik::StartTls;
    if (v == QLatin1String("SSL")) return MailGuvenlik::Ssl;
    return MailGuvenlik::Yok;
}

MailHataTuru mailHataTuru(const std::exception& e)
{
    // The first matching cast decides. An exception that matches none of them, such as one from
    // outside VMime, ends as Diger.
    if (dynamic_cast<const vmime::security::cert::certificateException*>(&e)) return MailHataTuru::Sertifika;
    if (dynamic_cast<const vmime::exceptions::authentication_error*>(&e)) return MailHataTuru::Giris;
    if (dynamic_cast<const vmime::exceptions::operation_timed_out*>(&e)) return MailHataTuru::ZamanAsimi;
    if (dynamic_cast<const vmime::exceptions::socket_exception*>(&e) ||
        dynamic_cast<const vmime::exceptions::connection_greeting_error*>(&e) ||
        dynamic_cast<const vmime::exceptions::not_connected*>(&e))
        return MailHataTuru::Baglanti;
#if VMIME_HAVE_TLS_SUPPORT
    // The type exists only in a VMime built with TLS, hence the guard. TLS failures of other kinds
    // are counted with the certificate ones.
    if (dynamic_cast<const vmime::exceptions::tls_exception*>(&e)) return MailHataTuru::Sertifika;
#endif
    if (dynamic_cast<const vmime::exceptions::command_error*>(&e)) return MailHataTuru::Komut;
    return MailHataTuru::Diger;
}

namespace detail {

namespace {

// Gives up after the server stayed silent for the given seconds.
class TimeoutHandler : public vmime::net::timeoutHandler {
public:
    // Widened before the multiplication, so 30 seconds become 30000 ms without passing through
    // int. The timer starts at once, since isTimeOut may be asked before the first reset.
    explicit TimeoutHandler(int seconds) : m_ms(qint64(seconds) * 1000) { m_timer.start(); }
    bool isTimeOut() override { return m_timer.elapsed() >= m_ms; }
    // VMime resets the handler when data arrives, so the limit measures silence and not the length
    // of a transfer.
    void resetTimeOut() override { m_timer.restart(); }
    // False tells VMime to give up. It then throws operation_timed_out, which mailHataTuru reports
    // as ZamanAsimi.
    bool handleTimeOut() override { return false; }

private:
    qint64 m_ms;
    QElapsedTimer m_timer;
};

class TimeoutFactory : public vmime::net::timeoutHandlerFactory {
public:
    explicit TimeoutFactory(int seconds) : m_seconds(seconds) {}
    std::shared_ptr<vmime::net::timeoutHandler> create() override { return std::make_shared<TimeoutHandler>(m_seconds); }

private:
    int m_seconds;
};

// Accepts any certificate: the account turned its checks off.
class AcceptingVerifier : public vmime::security::cert::certificateVerifier {
public:
    // A verifier rejects by throwing, so returning normally accepts the chain.
    void verify(std::shared_ptr<vmime::security::cert::certificateChain>, const vmime::string&) override {}
};

// The trusted roots: the file of SSL_CERT_FILE when set, else the system's bundle.
std::vector<std::shared_ptr<vmime::security::cert::X509Certificate>> trustedRoots()
{
    QString path = qEnvironmentVariable("SSL_CERT_FILE");
    if (path.isEmpty()) path = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");
    std::vector<std::shared_ptr<vmime::security::cert::X509Certificate>> out;
    QFile f(path);
    // An unreadable file leaves the list empty; the verifier then has no root to match.
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QByteArray all = f.readAll();
    static const QByteArray begin("-----BEGIN CERTIFICATE-----"), end("-----END CERTIFICATE-----");
    for (qsizetype at = all.indexOf(begin); at >= 0; at = all.indexOf(begin, at + 1)) {
        const qsizetype stop = all.indexOf(end, at);
        if (stop < 0) break;
        // The length includes the end marker: at = 0 and stop = 1000 give 1025 bytes.
        const QByteArray pem = all.mid(at, stop + end.size() - at);
        // A root that can't be parsed is skipped, so one bad entry doesn't cost the others.
        try {
            if (auto c = vmime::security::cert::X509Certificate::import(
                    reinterpret_cast<const vmime::byte_t*>(pem.constData()), size_t(pem.size())))
                out.push_back(c);
        } catch (const vmime::exception&) {
        }
    }
    return out;
}

} // namespace

void mailKutuphanesiHazirla()
{
    static std::once_flag once;
    // VMime needs its platform handler before its first use; call_once keeps threads that arrive
    // together from setting it twice.
    std::call_once(once, [] { vmime::platform::setHandler<vmime::platforms::posix::posixHandler>(); });
}

std::shared_ptr<vmime::net::session> mailOturumu()
{
    mailKutuphanesiHazirla();
    return vmime::net::session::create();
}

std::string protokol(const char* temel, const MailSunucu& sunucu)
{
    std::string p(temel);
    // "smtp" becomes "smtps". STARTTLS keeps the plain name, because that connection is upgraded
    // after it opens.
    if (sunucu.guvenlik == MailGuvenlik::Ssl) p += 's';
    return p;
}

void servisAyarla(vmime::net::service& s, const MailSunucu& sunucu)
{
    s.setProperty("server.address", sunucu.host.trimmed().toStdString());
    // With port 0 the property stays unset and the protocol's default applies.
    if (sunucu.port > 0) s.setProperty("server.port", sunucu.port);
    const bool starttls = sunucu.guvenlik == MailGuvenlik::StartTls;
    s.setProperty("connection.tls", starttls);
    // With this set, VMime fails when the server offers no STARTTLS instead of going on in plain
    // text.
    s.setProperty("connection.tls.required", starttls);
    s.setProperty("options.need-authentication", sunucu.kimlik);
    s.setProperty("auth.username", sunucu.kullanici.toStdString());
    s.setProperty("auth.password", sunucu.sifre.toStdString());
    s.setTimeoutHandlerFactory(std::make_shared<TimeoutFactory>(sunucu.zamanAsimi));
    if (sunucu.sertifikaKontrol) {
        auto v = std::make_shared<vmime::security::cert::defaultCertificateVerifier>();
        v->setX509RootCAs(trustedRoots());
        s.setCertificateVerifier(v);
    } else {
        s.setCertificateVerifier(std::make_shared<AcceptingVerifier>());
    }
}

} // namespace detail

} // namespace vx
