/*
 * Builds a mail from plain values and either sends it by SMTP or leaves it as a file in a queue
 * folder. SmtpGonder packs the server settings, smtpGonderGuvenli checks the addresses and reads
 * the HTML file, and mailOlustur turns it all into raw message text. With MAILSERVERPATH set that
 * text goes to kuyrugaYaz; otherwise smtpHamGonder parses it again for the envelope and sends it
 * through gonder. Results are 0 for success, an SmtpHata number, or the server's own status code.
 */
#include "messaging/smtpgonder.h"

#include "core/params.h"
#include "core/ui/u4fmsg.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>
#include <QUuid>

#include <vmime/net/smtp/SMTPExceptions.hpp>
#include <vmime/vmime.hpp>

namespace vx {

namespace {

// Windows-1254 when every character of the mail fits it, else UTF-8, so nothing is lost.
vmime::charset karakterSeti(const QString& all)
{
    // "ğ" survives the way there and back and keeps windows-1254; a Cyrillic letter comes back
    // changed and moves the whole mail to UTF-8. If either converter is unavailable, UTF-8 is used
    // as well.
    QStringEncoder enc("windows-1254");
    QStringDecoder dec("windows-1254");
    // The converter replaces what it cannot map without an error: a round trip tells.
    if (enc.isValid() && dec.isValid() && QString(dec.decode(QByteArray(enc.encode(all)))) == all)
        return vmime::charset("windows-1254");
    return vmime::charset(vmime::charsets::UTF_8);
}

std::string kodla(const QString& text, const vmime::charset& cs)
{
    // Anything but UTF-8 is encoded as windows-1254, so cs must be a result of karakterSeti;
    // another charset would label the bytes wrongly.
    if (cs == vmime::charset(vmime::charsets::UTF_8)) return text.toUtf8().toStdString();
    QStringEncoder enc("windows-1254");
    return QByteArray(enc.encode(text)).toStdString();
}

vmime::mediaType mediaTypeOf(const QString& path)
{
    // The type comes from the file's extension alone, without looking at its content. The database
    // object is shared by all calls.
    static const QMimeDatabase types;
    return vmime::mediaType(types.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toStdString());
}

// The words of a parsed name as text: typed text is UTF-8, an encoded word names its charset.
QString adMetni(const vmime::text& t)
{
    const vmime::charset local = vmime::charset::getLocalCharset();
    QString out;
    for (size_t i = 0; i < t.getWordCount(); ++i) {
        const auto w = t.getWordAt(i);
        // Such words still hold the typed UTF-8 bytes and are taken as they are; converting them
        // from the local charset could garble them.
        out += w->getCharset() == local || w->getCharset() == vmime::charset(vmime::charsets::US_ASCII)
                   ? QString::fromUtf8(w->getBuffer())
                   : QString::fromUtf8(w->getConvertedText(vmime::charset(vmime::charsets::UTF_8)));
    }
    return out.trimmed();
}

// vmime fills a missing domain with the host's name and a missing address with
// "invalid@invalid": an address is sound only when the entry holds it as read.
bool adresSaglam(const vmime::mailbox& m, const std::string& giris)
{
    const vmime::emailAddress& e = m.getEmail();
    const QString yerel = QString::fromUtf8(e.getLocalName().getBuffer());
    const QString alan = QString::fromUtf8(e.getDomainName().getBuffer());
    // A second "@" in the local part is refused as well.
    if (yerel.isEmpty() || alan.isEmpty() || yerel.contains(u'@')) return false;
    // An entry "ali" shows the point: with a filled-in domain the address no longer occurs in the
    // text that was read, so it is turned down. Case is ignored.
    return QString::fromUtf8(giris).contains(yerel + u'@' + alan, Qt::CaseInsensitive);
}

std::shared_ptr<vmime::mailbox> kutu(const MailAdresi& a, const vmime::charset& cs)
{
    const vmime::emailAddress e(a.adres.toStdString());
    // Without a name the mailbox is the bare address, with no empty name in front of it.
    if (a.ad.isEmpty()) return std::make_shared<vmime::mailbox>(e);
    return std::make_shared<vmime::mailbox>(vmime::text(vmime::word(kodla(a.ad, cs), cs)), e);
}

// The HTML body with each relative picture that lies beside the file embedded and its
// src pointed at the embedded copy.
QString resimleriGom(const QString& html, const QDir& folder, vmime::htmlTextPart& part)
{
    // Group 1 is the tag up to the opening quote, group 2 the quote and group 3 the path; \2
    // demands the same quote at the end. A src without quotes isn't matched and stays as it is.
    static const QRegularExpression img(QStringLiteral("(<img\\b[^>]*?\\bsrc\\s*=\\s*)([\"'])([^\"']+)\\2"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype last = 0;
    for (auto it = img.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QString src = m.captured(3);
        QString replaced = m.captured(0);
        // A colon rules out web addresses, ready-made cid references and drive letters; a leading
        // slash or backslash rules out absolute paths.
        const bool relative = !src.contains(u':') && !src.startsWith(u'/') && !src.startsWith(u'\\');
        const QString path = folder.filePath(QString(src).replace(u'\\', u'/'));
        if (relative && QFileInfo(path).isFile()) {
            QFile f(path);
            // A picture that can't be opened keeps its original tag, and the mail goes on without
            // it.
            if (f.open(QIODevice::ReadOnly)) {
                auto obj = part.addObject(std::make_shared<vmime::stringContentHandler>(f.readAll().toStdString()),
                                          vmime::encoding(vmime::encodingTypes::BASE64), mediaTypeOf(path));
                // Only the path changes; the start of the tag and its quotes are put back as they
                // were.
                replaced = m.captured(1) + m.captured(2) + QString::fromStdString(obj->getReferenceId()) + m.captured(2);
            }
        }
        // last marks the end of the previous match. The text between matches, including the rest
        // of a tag behind its src, is copied unchanged, and the final return adds the tail.
        out += html.mid(last, m.capturedStart() - last) + replaced;
        last = m.capturedEnd();
    }
    return out + html.mid(last);
}

int hataNumarasi(const std::exception& e)
{
    switch (mailHataTuru(e)) {
    case MailHataTuru::Baglanti: return SmtpHata::Baglanti;
    case MailHataTuru::Giris: return SmtpHata::Giris;
    case MailHataTuru::Sertifika: return SmtpHata::Sertifika;
    case MailHataTuru::ZamanAsimi: return SmtpHata::ZamanAsimi;
    case MailHataTuru::Komut:
        // A reply such as 550 is passed on as the number itself, so the caller can tell the
        // server's reasons apart. Other command errors, or a status below 400, give KomutHatasi.
        if (auto* c = dynamic_cast<const vmime::net::smtp::SMTPCommandError*>(&e); c && c->statusCode() >= 400)
            return c->statusCode();
        return SmtpHata::KomutHatasi;
    case MailHataTuru::Diger: break;
    }
    return SmtpHata::Diger;
}

// The message as an .eml file of its own in the queue folder; written whole or not at all.
bool kuyrugaYaz(const QString& folder, const std::string& raw)
{
    if (!QDir().mkpath(folder)) return false;
    // The time has only seconds, so the UUID keeps two mails of the same second apart.
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-")) +
                         QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".eml");
    QSaveFile f(QDir(folder).filePath(name));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(raw.data(), qint64(raw.size()));
    // QSaveFile writes to a temporary file and gives it its final name here, so a half-written
    // .eml never appears under that name. A failed write also makes this return false.
    return f.commit();
}

// One SMTP session: the envelope and the message as generated.
void gonder(const MailSunucu& sunucu, const vmime::mailbox& from, const vmime::mailboxList& to, const std::string& raw)
{
    vmime::utility::inputStreamStringAdapter veri(raw);
    auto session = detail::mailOturumu();
    auto tr = session->getTransport(vmime::utility::url(detail::protokol("smtp", sunucu), sunucu.host.trimmed().toStdString()));
    detail::servisAyarla(*tr, sunucu);
    tr->connect();
    try {
        tr->send(from, to, veri, raw.size());
    } catch (...) {
        // The connection is closed after a failed send too. An error from closing is swallowed so
        // that the rethrow below reports the failure of the send itself.
        try {
            tr->disconnect();
        } catch (...) {
        }
        throw;
    }
    tr->disconnect();
}

} // namespace

QString MailAdresi::metin() const
{
    return ad.isEmpty() ? adres : ad + QStringLiteral(" <") + adres + u'>';
}

// Splits one address field into names and addresses. One bad entry empties the whole result and
// puts its text in hatali; an empty field also gives an empty list but leaves hatali alone, so
// callers must look at hatali and not at the list.
QList<MailAdresi> mailAdresleri(const QString& alan, QString* hatali)
{
    detail::mailKutuphanesiHazirla();
    const std::string s = alan.toUtf8().toStdString();
    const vmime::parsingContext ctx;
    QList<MailAdresi> out;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t sonra = pos;
        const auto a = vmime::address::parseNext(ctx, s, pos, s.size(), &sonra, nullptr);
        // A step that doesn't move forward ends the loop, which would otherwise run forever.
        if (!a || sonra <= pos) break;
        // The entry's own text is kept for adresSaglam and for the error message.
        const std::string giris = s.substr(pos, sonra - pos);
        pos = sonra;
        QList<std::shared_ptr<vmime::mailbox>> kutular;
        // A group adds its members one by one; its own name is dropped.
        if (a->isGroup()) {
            const auto g = std::dynamic_pointer_cast<vmime::mailboxGroup>(a);
            for (size_t i = 0; i < g->getMailboxCount(); ++i) kutular << g->getMailboxAt(i);
        } else {
            kutular << std::dynamic_pointer_cast<vmime::mailbox>(a);
        }
        for (const auto& m : kutular) {
            if (!m || !adresSaglam(*m, giris)) {
                if (hatali) {
                    // Separators read along with the entry are cut off, so "ali," is reported as
                    // "ali".
                    QString g = QString::fromUtf8(giris).trimmed();
                    while (g.endsWith(u',') || g.endsWith(u';')) g.chop(1);
                    *hatali = g.trimmed();
                }
                return {};
            }
            out << MailAdresi{adMetni(m->getName()), QString::fromStdString(m->getEmail().toString())};
        }
    }
    return out;
}

QString gecersizAdresMesaji(const QString& giris)
{
    return u'"' + giris + QStringLiteral("\" adresi geçersiz");
}

// Sends a finished message. Both the envelope and the sender are taken from its headers, so the
// raw text must still contain its Bcc field. Exceptions don't leave this method; they become a
// number and, if asked for, a text.
int smtpHamGonder(const MailSunucu& sunucu, const QByteArray& raw, QString* hataMetni)
{
    try {
        detail::mailKutuphanesiHazirla();
        vmime::message msg;
        msg.parse(raw.toStdString());
        auto hdr = msg.getHeader();
        auto from = hdr->findFieldValue<vmime::mailbox>(vmime::fields::FROM);
        if (!from) return SmtpHata::AliciYok;
        vmime::mailboxList zarf;
        for (const char* field : {vmime::fields::TO, vmime::fields::CC, vmime::fields::BCC})
            if (auto l = hdr->findFieldValue<vmime::addressList>(field)) {
                // Groups are flattened here, since the envelope takes single mailboxes.
                auto m = l->toMailboxList();
                for (size_t i = 0; i < m->getMailboxCount(); ++i) zarf.appendMailbox(m->getMailboxAt(i));
            }
        if (zarf.getMailboxCount() == 0) return SmtpHata::AliciYok;
        // Must follow the loop above and precede generate: blind recipients are then in the
        // envelope and get the mail, but no reader sees them in the headers.
        hdr->removeAllFields(vmime::fields::BCC);
        gonder(sunucu, *from, zarf, msg.generate());
        return 0;
    } catch (const std::exception& e) {
        if (hataMetni) *hataMetni = QString::fromUtf8(e.what());
        return hataNumarasi(e);
    }
}

// Fills raw only when it returns 0. Attachment and HTML body errors are shown at once and
// collected in sonuc, so the user sees every such problem in one go; an invalid address ends the
// build immediately. vmime exceptions pass through to the caller.
int mailOlustur(const MailIcerik& m, QByteArray& raw)
{
    int sonuc = 0;
    detail::mailKutuphanesiHazirla();
    vmime::messageBuilder mb;
    const vmime::mailbox gonderen(vmime::emailAddress(m.gonderen.trimmed().toStdString()));
    mb.setExpeditor(gonderen);
    QList<MailAdresi> kime, bilgi, gizli;
    QString adlar;
    for (auto [alanlar, hedef] : {std::pair{&m.kime, &kime}, {&m.bilgi, &bilgi}, {&m.gizli, &gizli}})
        for (const QString& a : *alanlar) {
            QString hatali;
            *hedef += mailAdresleri(a, &hatali);
            if (!hatali.isEmpty()) return SmtpHata::AdresHatasi;
        }
    // The names are gathered because subject, body and names share one charset: a single character
    // outside windows-1254 in any of them moves them all to UTF-8.
    for (const auto* l : {&kime, &bilgi, &gizli})
        for (const MailAdresi& a : *l) adlar += a.ad;
    const vmime::charset cs = karakterSeti(m.konu + m.govde + m.html + adlar);
    auto liste = [&cs](const QList<MailAdresi>& adresler) {
        vmime::addressList l;
        for (const MailAdresi& a : adresler) l.appendAddress(kutu(a, cs));
        return l;
    };
    mb.setRecipients(liste(kime));
    mb.setCopyRecipients(liste(bilgi));
    mb.setBlindCopyRecipients(liste(gizli));
    mb.setSubject(vmime::text(vmime::word(kodla(m.konu, cs), cs)));

    for (const QString& path : m.ekler) {
        QFile f(path);
        if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
            u4Mesaj(QStringLiteral("Dosya eklemede hata oluştu"), QStringLiteral("Bilgi"), 2);
            sonuc = SmtpHata::EkHatasi;
            // The remaining files are still tried, though the mail will not be built.
            continue;
        }
        // A line break (or another control character) in the name would start a header line.
        QString name = QFileInfo(path).fileName();
        for (QChar& c : name)
            if (c.category() == QChar::Other_Control) c = u'_';
        // File names are always in UTF-8, which is why they take no part in the choice of cs.
        mb.appendAttachment(std::make_shared<vmime::fileAttachment>(
            std::make_shared<vmime::stringContentHandler>(f.readAll().toStdString()),
            vmime::word(name.toUtf8().toStdString(), vmime::charset(vmime::charsets::UTF_8)), mediaTypeOf(path)));
    }
    if (m.htmlOkunamadi) {
        u4Mesaj(QStringLiteral("Dosya alınamadı"), QStringLiteral("Bilgi"), 2);
        // Replaces an attachment error set before, so the number returned is that of the body.
        sonuc = SmtpHata::GovdeHatasi;
    } else if (!m.html.isEmpty()) {
        // Has to come before getTextPart: the cast below needs an HTML part and throws if it gets
        // another kind.
        mb.constructTextPart(vmime::mediaType(vmime::mediaTypes::TEXT, vmime::mediaTypes::TEXT_HTML));
        auto& part = dynamic_cast<vmime::htmlTextPart&>(*mb.getTextPart());
        part.setCharset(cs);
        // The pictures are added to this same part, and the text set next is the version that
        // refers to them.
        const QString html = resimleriGom(m.html, QDir(m.htmlKlasor), part);
        part.setText(std::make_shared<vmime::stringContentHandler>(kodla(html, cs)));
        // With both bodies present, the plain one goes along for readers that don't show HTML.
        if (!m.govde.isEmpty()) part.setPlainText(std::make_shared<vmime::stringContentHandler>(kodla(m.govde, cs)));
    } else {
        mb.getTextPart()->setCharset(cs);
        mb.getTextPart()->setText(std::make_shared<vmime::stringContentHandler>(kodla(m.govde, cs)));
    }
    if (sonuc != 0) return sonuc;

    auto msg = mb.construct();
    auto hdr = msg->getHeader();
    // Values are drawn together to three levels: 0 to 2 give 1, 3 stays 3, and 4 or 5 give 4.
    const int oncelik = m.oncelik <= 2 ? 1 : m.oncelik >= 4 ? 4 : 3;
    hdr->appendField(vmime::headerFieldFactory::getInstance()->create("X-Priority", std::to_string(oncelik)));
    if (m.alindi) {
        // The sender's address as the From header has it, never its text parsed again.
        auto alindi = vmime::headerFieldFactory::getInstance()->create(vmime::fields::DISPOSITION_NOTIFICATION_TO);
        auto kutular = std::make_shared<vmime::mailboxList>();
        kutular->appendMailbox(std::make_shared<vmime::mailbox>(gonderen));
        alindi->setValue(kutular);
        hdr->appendField(alindi);
    }
    // 7-bit headers (encoded words in the mail's charset), whatever a server offers.
    const std::string out = msg->generate();
    // Copied with its length, so the bytes go over exactly as generated.
    raw = QByteArray(out.data(), qsizetype(out.size()));
    return 0;
}

int smtpGonderGuvenli(const MailSunucu& sunucu, const QString& Gonderen, const QString& Kime, const QString& Bilgi,
                      const QString& Gizli, const QString& Konu, const QString& Govde, const QString& HtmlDosya,
                      const QStringList* Ekler, int Oncelik, bool AlindiIstegi, QString* hataMetni)
{
    // One filled field is enough; a mail with blind recipients only is allowed.
    if (Kime.trimmed().isEmpty() && Bilgi.trimmed().isEmpty() && Gizli.trimmed().isEmpty()) return SmtpHata::AliciYok;
    for (const QString& alan : {Kime, Bilgi, Gizli}) {
        QString hatali;
        // Checked here, although mailOlustur checks again, because only this place can give the
        // caller the text of the bad entry. The parsed list itself isn't needed.
        mailAdresleri(alan, &hatali);
        if (!hatali.isEmpty()) {
            if (hataMetni) *hataMetni = gecersizAdresMesaji(hatali);
            return SmtpHata::AdresHatasi;
        }
    }
    MailIcerik m;
    m.gonderen = Gonderen;
    // A field goes in as a single list entry even when it holds several addresses; mailAdresleri
    // splits it later.
    m.kime = QStringList{Kime};
    m.bilgi = QStringList{Bilgi};
    m.gizli = QStringList{Gizli};
    m.konu = Konu;
    m.govde = Govde;
    if (!HtmlDosya.trimmed().isEmpty()) {
        QFile f(HtmlDosya);
        if (f.open(QIODevice::ReadOnly)) m.html = QString::fromUtf8(f.readAll());
        // The file stays open until the end of this block, so isOpen still tells whether opening
        // worked. An empty but readable file is therefore no error and leaves the plain body in
        // use.
        m.htmlOkunamadi = !f.isOpen();
        // Relative picture paths are looked up from the folder of the HTML file.
        m.htmlKlasor = QFileInfo(HtmlDosya).absolutePath();
    }
    // A null pointer means no attachments.
    if (Ekler) m.ekler = *Ekler;
    m.oncelik = Oncelik;
    m.alindi = AlindiIstegi;
    try {
        QByteArray raw;
        if (const int n = mailOlustur(m, raw)) return n;
        const QString kuyruk = u4ParamOku(QStringLiteral("MAILSERVERPATH")).trimmed();
        // With a queue folder no server is contacted, and 0 means the file was written, not that
        // the mail was delivered.
        if (!kuyruk.isEmpty()) return kuyrugaYaz(kuyruk, raw.toStdString()) ? 0 : SmtpHata::KuyrukHatasi;
        return smtpHamGonder(sunucu, raw, hataMetni);
    } catch (const std::exception& e) {
        // Catches what building the mail throws; smtpHamGonder already handles its own.
        if (hataMetni) *hataMetni = QString::fromUtf8(e.what());
        return hataNumarasi(e);
    }
}

int SmtpGonder(const QString& Sunucu, const QString& Gonderen, const QString& Kime, const QString& Bilgi,
               const QString& Gizli, const QString& Konu, const QString& Govde, const QString& HtmlDosya,
               const QString& Port, const QString& Hesap, const QString& Sifre, const QString& Yetki,
               const QStringList* Ekler, int Oncelik, bool AlindiIstegi)
{
    MailSunucu s;
    s.host = Sunucu;
    // An empty or non-numeric port becomes 0.
    s.port = Port.trimmed().toInt();
    // Only an exact "E" turns kimlik on; "e" or a padded value doesn't.
    s.kimlik = Yetki == QLatin1String("E");
    s.kullanici = Hesap;
    s.sifre = Sifre;
    // No error text is requested, so callers of this form get the number alone.
    return smtpGonderGuvenli(s, Gonderen, Kime, Bilgi, Gizli, Konu, Govde, HtmlDosya, Ekler, Oncelik, AlindiIstegi);
}

} // namespace vx
