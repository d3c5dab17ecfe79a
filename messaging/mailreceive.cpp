// Receiving one account's POP3 mail into the store.
#include "core/mailsifre.h"
#include "core/db/query.h"
#include "core/u4dosya.h"
#include "messaging/mailbaglanti.h"
#include "messaging/mailhesap.h"
#include "messaging/mailtask.h"

#include <QDateTime>
#include <functional>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>

#include <vmime/net/pop3/POP3Command.hpp>
#include <vmime/net/pop3/POP3Response.hpp>
#include <vmime/net/pop3/POP3Store.hpp>
#include <vmime/contentDispositionField.hpp>
#include <vmime/contentTypeField.hpp>
#include <vmime/vmime.hpp>

namespace vx {

namespace {

QString utf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString metin(const vmime::text& t)
{
    return utf8(t.getConvertedText(vmime::charset(vmime::charsets::UTF_8)));
}

QString metin(const vmime::word& w)
{
    return utf8(w.getConvertedText(vmime::charset(vmime::charsets::UTF_8)));
}

QString adres(const vmime::mailbox& m)
{
    return utf8(m.getEmail().toString()).trimmed();
}

QString girdi(const vmime::mailbox& m)
{
    const QString name = metin(m.getName()).trimmed();
    return name.isEmpty() ? adres(m) : name + QStringLiteral(" <") + adres(m) + u'>';
}

// The answer is never null, so callers loop without a test: groups in an address list are
// flattened to their mailboxes, and a missing field gives an empty list.
std::shared_ptr<vmime::mailboxList> kutular(const vmime::header& h, const char* field)
{
    if (auto v = h.findFieldValue<vmime::addressList>(field)) return v->toMailboxList();
    if (auto v = h.findFieldValue<vmime::mailboxList>(field)) return std::make_shared<vmime::mailboxList>(*v);
    return std::make_shared<vmime::mailboxList>();
}

// getZone counts in minutes and QTimeZone in seconds: +03:00 is 180 and becomes 10800. A missing
// or impossible date falls back to the present time.
QDateTime tarih(const vmime::header& h)
{
    auto d = h.findFieldValue<vmime::datetime>(vmime::fields::DATE);
    if (!d) return QDateTime::currentDateTime();
    const QDateTime at(QDate(d->getYear(), d->getMonth(), d->getDay()),
                       QTime(d->getHour(), d->getMinute(), d->getSecond()), QTimeZone(d->getZone() * 60));
    return at.isValid() ? at.toLocalTime() : QDateTime::currentDateTime();
}

int oncelik(const vmime::header& h)
{
    if (auto f = h.findField("X-Priority")) {
        const QString v = utf8(f->getValue()->generate()).trimmed();
        // Only the first character counts, so "1 (Highest)" gives 1; a missing or other value ends
        // as 3, the middle of the range.
        if (!v.isEmpty() && v[0] >= u'1' && v[0] <= u'5') return v[0].digitValue();
    }
    return 3;
}

// An attachment's name as a plain file name: no folders, no characters a file name
// cannot carry, never empty.
QString guvenliAd(QString name, int sira)
{
    // Backslashes are turned first because fileName cuts at "/": "C:\x\a.pdf" becomes "C:/x/a.pdf"
    // and then "a.pdf".
    name.replace(u'\\', u'/');
    name = QFileInfo(name).fileName();
    name.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f<>]")));
    name = u4DosyaAdiDuzelt(name).trimmed();
    while (name.startsWith(u'.')) name.remove(0, 1);
    // This comes after the cleaning steps, since they can empty the name. sira counts the text
    // parts too: with two parts before it, a nameless attachment becomes "Ek3".
    if (name.isEmpty()) name = QStringLiteral("Ek%1").arg(sira);
    return name.left(200);
}

// Filled by topla during one walk over the mail. parcalar keeps the order of the parts, and
// charset is that of the first body text.
struct Toplanan {
    QList<MailParca> parcalar;
    QList<QPair<QString, QString>> kimlikler; // Content-ID, file name
    QString charset;
};

QString cozulmusMetin(const vmime::body& b, const vmime::charset& cs)
{
    std::string raw;
    vmime::utility::outputStreamStringAdapter out(raw);
    b.getContents()->extract(out);
    std::string conv;
    try {
        vmime::charset::convert(raw, conv, cs, vmime::charset(vmime::charsets::UTF_8));
    } catch (const vmime::exception&) {
        // A failed conversion must not lose the mail. Latin-1 has a character for each byte, so
        // the text is kept, though accents may read wrong.
        return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
    }
    return utf8(conv);
}

// Walks the part tree depth first. Containers add nothing themselves; each leaf becomes either
// body text or an attachment in t.parcalar.
void topla(const vmime::bodyPart& part, Toplanan& t)
{
    const vmime::body& b = *part.getBody();
    if (b.getPartCount() > 0) {
        for (size_t i = 0; i < b.getPartCount(); ++i) topla(*b.getPartAt(i), t);
        return;
    }
    const vmime::header& h = *part.getHeader();
    auto ct = h.findField<vmime::contentTypeField>(vmime::fields::CONTENT_TYPE);
    const vmime::mediaType type = ct ? *ct->getValue<vmime::mediaType>() : vmime::mediaType("text/plain");
    auto cd = h.findField<vmime::contentDispositionField>(vmime::fields::CONTENT_DISPOSITION);
    const bool ekIsaretli = cd && cd->getValue<vmime::contentDisposition>()->getName() == vmime::contentDispositionTypes::ATTACHMENT;
    QString dosya;
    // The disposition's file name goes first, the name parameter of the Content-Type only when
    // that is empty.
    if (cd && cd->hasFilename()) dosya = metin(cd->getFilename());
    if (dosya.isEmpty() && ct && ct->hasParameter("name")) dosya = metin(ct->findParameter("name")->getValue());

    // Text counts as body only without an attachment mark and without a file name, so a named text
    // file is stored as an attachment.
    if (type.getType() == vmime::mediaTypes::TEXT && !ekIsaretli && dosya.isEmpty()) {
        const vmime::charset cs = ct && ct->hasCharset() ? ct->getCharset() : vmime::charset(vmime::charsets::US_ASCII);
        if (t.charset.isEmpty()) t.charset = utf8(cs.getName());
        MailParca p;
        p.mediaType = utf8(type.generate());
        p.metin = cozulmusMetin(b, cs);
        t.parcalar << p;
        return;
    }
    MailParca p;
    p.ek = true;
    p.dosyaAdi = guvenliAd(dosya, int(t.parcalar.size()) + 1);
    std::string raw;
    vmime::utility::outputStreamStringAdapter out(raw);
    b.getContents()->extract(out);
    p.icerik = QByteArray(raw.data(), qsizetype(raw.size()));
    if (auto id = h.findField(vmime::fields::CONTENT_ID)) {
        QString v = utf8(id->getValue()->generate()).trimmed();
        // HTML refers to the id without its angle brackets. For "<img1>" lt is 0 and gt is 5, so
        // mid(1, 4) leaves "img1"; an id without brackets stays whole.
        const qsizetype lt = v.indexOf(u'<'), gt = v.indexOf(u'>', lt + 1);
        if (lt >= 0 && gt > lt) v = v.mid(lt + 1, gt - lt - 1);
        if (!v.isEmpty()) t.kimlikler << qMakePair(v, p.dosyaAdi);
    }
    t.parcalar << p;
}

// Account codes of the addresses met in one receive: the account's own address comes in every mail.
class AdresOnbellegi {
public:
    explicit AdresOnbellegi(Database& db) : m_db(db) {}
    QString operator()(const QString& adres)
    {
        const QString key = adres.trimmed();
        auto it = m_kod.constFind(key);
        // An empty answer is cached as well, so an address without an account is looked up once
        // per receive.
        if (it == m_kod.constEnd()) it = m_kod.insert(key, AdresKodu(m_db, adres));
        return *it;
    }

private:
    Database& m_db;
    QHash<QString, QString> m_kod;
};

// The mail split as the store keeps it; kodBul gives the account code of an address.
MailCozum ayristir(const vmime::message& msg, const std::function<QString(const QString&)>& kodBul)
{
    // Turns the header into the message record and the address list, then topla collects the
    // parts. Account, message id and UIDL are not set here; gelenKaydet adds them.
    const vmime::header& h = *msg.getHeader();
    MailCozum c;
    MailMesajBilgi& m = c.mesaj;
    m.FOLDERID = MailKlasor::Gelen;
    m.PRIORITY = oncelik(h);
    m.MSGDATE = tarih(h);
    m.CREATEDATE = QDateTime::currentDateTime();
    if (auto s = h.findFieldValue<vmime::text>(vmime::fields::SUBJECT)) m.SUBJECT = metin(*s);
    if (auto from = h.findFieldValue<vmime::mailbox>(vmime::fields::FROM)) {
        m.FROMADDRESS = adres(*from);
        m.FROMNAME = metin(from->getName()).trimmed();
        // The sender shares the list with the recipients and is told apart by -1; 1, 2 and 3 below
        // mark To, Cc and Bcc.
        c.adresler << MailAlici{-1, m.FROMADDRESS, kodBul(m.FROMADDRESS)};
    }
    QStringList to;
    const struct {
        const char* field;
        int tip;
    } alanlar[] = {{vmime::fields::TO, 1}, {vmime::fields::CC, 2}, {vmime::fields::BCC, 3}};
    for (const auto& a : alanlar) {
        auto l = kutular(h, a.field);
        for (size_t i = 0; i < l->getMailboxCount(); ++i) {
            const vmime::mailbox& mb = *l->getMailboxAt(i);
            if (a.tip == 1) to << girdi(mb);
            const QString e = adres(mb);
            if (!e.isEmpty()) c.adresler << MailAlici{a.tip, e, kodBul(e)};
        }
    }
    m.RECIPIENTS = to.join(QStringLiteral(", "));

    Toplanan t;
    topla(msg, t);
    // Inline pictures are stored under their file names; the HTML body points at those.
    for (MailParca& p : t.parcalar) {
        // The replacement waits until the whole tree is walked, because a picture's id usually
        // comes after the HTML that uses it. Parameters after ";" are cut off for the comparison
        // with text/plain.
        if (p.ek || p.mediaType.section(u';', 0, 0).trimmed().compare(QLatin1String("text/plain"), Qt::CaseInsensitive) == 0)
            continue;
        for (const auto& [id, name] : t.kimlikler)
            p.metin.replace(QStringLiteral("cid:") + id, name, Qt::CaseInsensitive);
    }
    m.CHARSET = t.charset;
    for (const auto& k : t.kimlikler) c.gomulu << k.second;
    c.parcalar = t.parcalar;
    return c;
}

// Stores one parsed mail in one transaction; answers nothing, raises on failure.
void gelenKaydet(Database& db, AdresOnbellegi& kodBul, const QString& hesap, const vmime::message& msg,
                 const QString& mid, const QString& uid)
{
    MailCozum c = ayristir(msg, [&kodBul](const QString& a) { return kodBul(a); });
    c.mesaj.MAILACCOUNT = hesap;
    c.mesaj.MAILMSGID = mid;
    c.mesaj.POP3UIDL = uid;
    mailKaydet(db, c.mesaj, c.adresler, c.parcalar);
}

void rset(vmime::net::store& store)
{
    auto* pop = dynamic_cast<vmime::net::pop3::POP3Store*>(&store);
    if (!pop) return;
    // Best effort: the session is ended right after, so a failed RSET must not hide the result of
    // the receive.
    try {
        auto conn = pop->getConnection();
        vmime::net::pop3::POP3Command::RSET()->send(conn);
        vmime::net::pop3::POP3Response::readResponse(conn);
    } catch (...) {
    }
}

} // namespace

MailCozum mailHamCoz(const QByteArray& raw)
{
    detail::mailKutuphanesiHazirla();
    vmime::message msg;
    msg.parse(std::string(raw.constData(), size_t(raw.size())));
    return ayristir(msg, [](const QString&) { return QString(); });
}

// Connects, then goes through the mailbox from the highest number to the lowest and stores what
// the database does not have yet. A failure with one mail is reported through d.hata and the next
// one follows, while a failure to connect or open the folder leaves the function. d receives the
// progress and may stop the loop between mails; the mails stored until then remain.
void mailAlHesap(Database& db, const QString& kullanici, const QString& hesap, MailGorevDurumu& d)
{
    const MailHesap h = mailHesapOku(db, kullanici, hesap);
    auto session = detail::mailOturumu();
    auto store = session->getStore(vmime::utility::url(detail::protokol("pop3", h.pop3), h.pop3.host.trimmed().toStdString()));
    detail::servisAyarla(*store, h.pop3);
    store->connect();
    auto folder = store->getDefaultFolder();
    folder->open(vmime::net::folder::MODE_READ_WRITE);
    const size_t n = folder->getMessageCount();
    d.durum(QStringLiteral("R"));
    d.yuzde(0);
    std::vector<std::shared_ptr<vmime::net::message>> msgs;
    // Message numbers start at 1, so an empty mailbox has no valid range to ask for.
    if (n > 0) {
        msgs = folder->getMessages(vmime::net::messageSet::byNumber(1, n));
        folder->fetchMessages(msgs, vmime::net::fetchAttributes(vmime::net::fetchAttributes::UID));
    }
    int yeni = 0;
    bool silinecek = false;
    AdresOnbellegi kodlar(db);
    for (size_t k = n; k >= 1; --k) {
        if (d.durdur && d.durdur()) break;
        try {
            auto m = msgs[k - 1];
            // The header is enough to recognise a known mail; the body is downloaded only for a
            // new one.
            folder->fetchMessage(m, vmime::net::fetchAttributes(vmime::net::fetchAttributes::FULL_HEADER));
            QString mid;
            if (auto f = m->getHeader()->findField(vmime::fields::MESSAGE_ID))
                mid = utf8(f->getValue()->generate()).trimmed();
            const QString uid = utf8(m->getUID());
            if (!mailKayitli(db, hesap, mid, uid)) {
                std::string raw;
                vmime::utility::outputStreamStringAdapter out(raw);
                m->extract(out);
                // Headers written in raw UTF-8 (as many mailers do) are read as such.
                vmime::parsingContext ctx;
                ctx.setInternationalizedEmailSupport(true);
                vmime::message parsed;
                parsed.parse(ctx, raw);
                gelenKaydet(db, kodlar, hesap, parsed, mid, uid);
                // Reached only when gelenKaydet did not raise, so a mail that could not be stored
                // stays on the server. POP3 removes marked mails at QUIT, so the numbers of the
                // remaining ones hold during the loop.
                if (h.mailCopy != QLatin1String("E")) {
                    folder->deleteMessages(vmime::net::messageSet::byNumber(k));
                    silinecek = true;
                }
                ++yeni;
            }
        } catch (const std::exception& e) {
            d.hata(QString::fromUtf8(e.what()));
        }
        const size_t j = n - k + 1;
        // For n = 4 the first pass has k = 4, j = 1 and 25 percent, the last k = 1, j = 4 and 100;
        // a mail that failed counts as well.
        d.yuzde(int(j * 100 / n));
        d.mesaj(QStringLiteral("%1/%2 e-posta kontrol edildi").arg(j).arg(n));
    }
    // Closing the folder would send its own RSET and undo the deletions: the QUIT of the
    // disconnect ends the session, and RSET goes only when nothing is to be deleted.
    if (n > 0 && !silinecek) rset(*store);
    store->disconnect();
    d.mesaj(QStringLiteral("%1 adet yeni e-posta alındı").arg(yeni));
}

} // namespace vx
