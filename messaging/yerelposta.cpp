/*
 * Keeps mail in five Maildir folders through VMime and addresses a message by an id of its own
 * instead of its position. The constructor connects the store and creates missing folders; message
 * operations open a folder with klasor and turn the id into the current number with numara. ekle
 * writes the id in front of the message and ham takes it off again; moving or replacing adds the
 * message anew, so both give a new id. Sending takes two steps: gonder moves a message to the
 * outbox, bosalt submits what lies there.
 */
#include "messaging/yerelposta.h"

#include "messaging/mailbaglanti.h"
#include "messaging/smtpgonder.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimeZone>
#include <QUuid>

#include <vmime/vmime.hpp>

#include <stdexcept>

namespace vx {

namespace {

struct Tanim {
    YerelPosta::Tur tur;
    const char* ad;
    const char* baslik;
};
// One row ties a Tur to its name on disk and its caption. The constructor, klasorler, klasorAdi
// and klasor all walk this table, so a new Tur needs a row here, or klasor throws for it.
const Tanim kKlasorler[] = {{YerelPosta::Tur::Gelen, "INBOX", "Gelen Kutusu"},
                            {YerelPosta::Tur::Giden, "Outbox", "Giden Kutusu"},
                            {YerelPosta::Tur::Gonderilen, "Sent", "Gönderilmiş Öğeler"},
                            {YerelPosta::Tur::Taslak, "Drafts", "Taslaklar"},
                            {YerelPosta::Tur::Silinen, "Trash", "Silinmiş Öğeler"}};

QString utf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

vmime::net::messageSet tek(size_t n)
{
    return vmime::net::messageSet::byNumber(n);
}

// Each message carries its id in a header line of its own at the top of the file.
const QByteArray kKimlik("X-Vx-Id: ");

// Works only on a message whose header has been fetched. A message without the id line gives an
// empty string.
QString kimlikOf(vmime::net::message& m)
{
    if (auto f = m.getHeader()->findField("X-Vx-Id")) return utf8(f->getValue()->generate()).trimmed();
    return QString();
}

} // namespace

QString YerelPosta::kokKlasoru()
{
    const QString home = qEnvironmentVariable("VX5_HOME");
    if (!home.isEmpty()) return QDir(home).filePath(QStringLiteral("Mail"));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Vorta/Mail"));
}

// The root path must be set before connect, because the Maildir store works on that directory from
// then on. Folders already there are kept with their mail; an error from the library leaves the
// constructor as an exception.
YerelPosta::YerelPosta(const QString& kok) : m_kok(kok)
{
    QDir().mkpath(m_kok);
    auto session = detail::mailOturumu();
    m_store = session->getStore(vmime::utility::url("maildir", "localhost"));
    m_store->setProperty("server.rootpath", QDir(m_kok).absolutePath().toStdString());
    m_store->connect();
    for (const Tanim& t : kKlasorler) {
        auto f = m_store->getRootFolder()->getFolder(vmime::net::folder::path::component(t.ad));
        if (!f->exists()) f->create(vmime::net::folderAttributes());
    }
}

// Swallows errors from the disconnect, since an exception leaving a destructor would end the
// program.
YerelPosta::~YerelPosta()
{
    try {
        if (m_store && m_store->isConnected()) m_store->disconnect();
    } catch (...) {
    }
}

QStringList YerelPosta::depolar() const
{
    return {QStringLiteral("Kişisel Klasörler")};
}

QList<YerelPosta::Klasor> YerelPosta::klasorler() const
{
    QList<Klasor> out;
    for (const Tanim& t : kKlasorler) out << Klasor{QString::fromLatin1(t.ad), QString::fromUtf8(t.baslik), t.tur};
    return out;
}

QString YerelPosta::klasorAdi(Tur tur)
{
    for (const Tanim& t : kKlasorler)
        if (t.tur == tur) return QString::fromUtf8(t.baslik);
    return QString();
}

// Opens read-write because the callers also set flags, append and expunge. An unknown Tur throws
// here, while klasorAdi answers an empty string.
std::shared_ptr<vmime::net::folder> YerelPosta::klasor(Tur tur)
{
    for (const Tanim& t : kKlasorler)
        if (t.tur == tur) {
            auto f = m_store->getRootFolder()->getFolder(vmime::net::folder::path::component(t.ad));
            if (!f->isOpen()) f->open(vmime::net::folder::MODE_READ_WRITE);
            return f;
        }
    throw std::logic_error("unknown folder");
}

// Searches all headers of the open folder for the id and throws when none matches. Numbers run
// from 1 and shift on expunge: with messages 1, 2, 3, expunging 2 turns the old 3 into 2. Callers
// therefore look the number up right before using it and don't keep it.
size_t YerelPosta::numara(vmime::net::folder& f, const QString& id)
{
    const size_t n = f.getMessageCount();
    if (n > 0) {
        auto msgs = f.getMessages(vmime::net::messageSet::byNumber(1, n));
        f.fetchMessages(msgs, vmime::net::fetchAttributes(vmime::net::fetchAttributes::FULL_HEADER));
        for (size_t i = 0; i < msgs.size(); ++i)
            if (kimlikOf(*msgs[i]) == id) return msgs[i]->getNumber();
    }
    throw std::runtime_error(QStringLiteral("Mesaj bulunamadı").toStdString());
}

// Fetches headers and flags of the whole folder in one go; bodies are not read. A header line that
// is missing leaves its member of the Ozet at the default.
QList<YerelPosta::Ozet> YerelPosta::icerik(Tur tur)
{
    auto f = klasor(tur);
    QList<Ozet> out;
    const size_t n = f->getMessageCount();
    if (n == 0) return out;
    auto msgs = f->getMessages(vmime::net::messageSet::byNumber(1, n));
    f->fetchMessages(msgs, vmime::net::fetchAttributes(vmime::net::fetchAttributes::FULL_HEADER |
                                                       vmime::net::fetchAttributes::FLAGS));
    for (auto& m : msgs) {
        Ozet o;
        o.id = kimlikOf(*m);
        auto h = m->getHeader();
        if (auto s = h->findFieldValue<vmime::text>(vmime::fields::SUBJECT))
            o.konu = utf8(s->getConvertedText(vmime::charset(vmime::charsets::UTF_8)));
        if (auto fr = h->findFieldValue<vmime::mailbox>(vmime::fields::FROM)) o.kimden = utf8(fr->getEmail().toString());
        // The zone is in minutes and QTimeZone wants seconds: 14:30 with zone 180 gives an offset
        // of 10800 seconds, that is 11:30 UTC, which is then turned into local time.
        if (auto d = h->findFieldValue<vmime::datetime>(vmime::fields::DATE))
            o.tarih = QDateTime(QDate(d->getYear(), d->getMonth(), d->getDay()),
                                QTime(d->getHour(), d->getMinute(), d->getSecond()), QTimeZone(d->getZone() * 60))
                          .toLocalTime();
        o.okundu = m->getFlags() & vmime::net::message::FLAG_SEEN;
        out << o;
    }
    return out;
}

QByteArray YerelPosta::ham(Tur tur, const QString& id)
{
    auto f = klasor(tur);
    auto m = f->getMessage(numara(*f, id));
    std::string raw;
    vmime::utility::outputStreamStringAdapter out(raw);
    m->extract(out);
    QByteArray b(raw.data(), qsizetype(raw.size()));
    // Drops the id line that ekle put first, up to and including its line feed. Without this, a
    // moved message would collect one id line per move, and a saved or sent one would carry it
    // along.
    if (b.startsWith(kKimlik)) b.remove(0, b.indexOf('\n') + 1);
    return b;
}

bool YerelPosta::okundu(Tur tur, const QString& id)
{
    auto f = klasor(tur);
    auto m = f->getMessage(numara(*f, id));
    f->fetchMessage(m, vmime::net::fetchAttributes(vmime::net::fetchAttributes::FLAGS));
    return m->getFlags() & vmime::net::message::FLAG_SEEN;
}

// Adds or removes the one flag, so the message's other flags stay as they are.
void YerelPosta::okunduYap(Tur tur, const QString& id, bool okundu)
{
    auto f = klasor(tur);
    f->setMessageFlags(tek(numara(*f, id)), vmime::net::message::FLAG_SEEN,
                       okundu ? vmime::net::message::FLAG_MODE_ADD : vmime::net::message::FLAG_MODE_REMOVE);
}

// The id line goes before the message's own header, so raw must start directly with header lines.
// It takes 47 bytes: 9 for the name, 36 for the UUID without braces and 2 for the line end.
QString YerelPosta::ekle(Tur tur, const QByteArray& raw, bool okundu)
{
    auto f = klasor(tur);
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const std::string s = (kKimlik + id.toLatin1() + "\r\n" + raw).toStdString();
    vmime::utility::inputStreamStringAdapter in(s);
    f->addMessage(in, s.size(), okundu ? vmime::net::message::FLAG_SEEN : 0);
    return id;
}

QString YerelPosta::tasi(Tur tur, const QString& id, Tur hedef)
{
    // Content and read state are taken while the message is still in its old folder; the read
    // state has to be passed on because the raw text does not hold it.
    const QByteArray raw = ham(tur, id);
    const bool seen = okundu(tur, id);
    // Written to the target before it leaves its folder: a failure loses nothing.
    const QString yeni = ekle(hedef, raw, seen);
    auto f = klasor(tur);
    f->deleteMessages(tek(numara(*f, id)));
    // deleteMessages only marks the message; expunge removes it from the folder.
    f->expunge();
    return yeni;
}

void YerelPosta::sil(Tur tur, const QString& id, bool kalici)
{
    if (tur != Tur::Silinen && !kalici) {
        tasi(tur, id, Tur::Silinen);
        return;
    }
    auto f = klasor(tur);
    f->deleteMessages(tek(numara(*f, id)));
    f->expunge();
}

// The new version is added before the old one goes, so for a moment both lie in the folder. The
// differing ids keep them apart. The new version counts as read.
QString YerelPosta::degistir(Tur tur, const QString& id, const QByteArray& raw)
{
    const QString yeni = ekle(tur, raw, true);
    auto f = klasor(tur);
    f->deleteMessages(tek(numara(*f, id)));
    f->expunge();
    return yeni;
}

QStringList YerelPosta::ekler(Tur tur, const QString& id)
{
    auto msg = std::make_shared<vmime::message>();
    msg->parse(ham(tur, id).toStdString());
    vmime::messageParser mp(msg);
    QStringList out;
    for (size_t i = 0; i < mp.getAttachmentCount(); ++i)
        out << utf8(mp.getAttachmentAt(i)->getName().getConvertedText(vmime::charset(vmime::charsets::UTF_8)));
    return out;
}

// A missing message throws from ham, while a file error answers false. QSaveFile replaces the
// target only on a successful commit, and commit also fails after a write error, so an existing
// file survives a failed save.
bool YerelPosta::dosyayaKaydet(Tur tur, const QString& id, const QString& dosya)
{
    const QByteArray raw = ham(tur, id);
    QSaveFile f(dosya);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(raw);
    return f.commit();
}

QString YerelPosta::gonder(Tur tur, const QString& id)
{
    return tasi(tur, id, Tur::Giden);
}

int YerelPosta::bosalt(const MailSunucu& sunucu, QStringList* hatalar)
{
    int gitti = 0;
    // Runs over the list taken at the start, so moving messages out during the loop does not
    // disturb it; each step finds its message by id.
    for (const Ozet& o : icerik(Tur::Giden)) {
        QString hata;
        const int n = smtpHamGonder(sunucu, ham(Tur::Giden, o.id), &hata);
        // Zero means the server took the message. Any other number leaves it in the outbox for the
        // next flush, and the loop goes on with the rest.
        if (n == 0) {
            tasi(Tur::Giden, o.id, Tur::Gonderilen);
            ++gitti;
        } else if (hatalar) {
            *hatalar << QStringLiteral("Mail gönderilemedi. Hata No: %1 (%2)").arg(n).arg(o.konu);
        }
    }
    return gitti;
}

} // namespace vx
