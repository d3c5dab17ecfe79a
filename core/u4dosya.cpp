/*
 * Independent helpers for running programs, emptying folders, waiting, posting over HTTP,
 * registering libraries and cleaning file names, followed by a contact store that keeps one vCard
 * file per person. A contact's uid is the base name of its file: reading takes it from there and
 * saving writes back to it. The export at the end walks a data set, reads name and addresses from
 * KART, looks for a contact with the same first address and saves it, so a repeated export updates
 * contacts instead of doubling them. Long waits here keep the event loop running, so other
 * handlers can run in the meantime.
 */
#include "core/u4dosya.h"

#include "core/dataset/dataset.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/u4http.h"
#include "core/u4yazi.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <cstdint>
#include <stdexcept>

namespace vx {

namespace {

// Does nothing without an application object, so the waiting loops also work in a program that has
// none.
void processEvents()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// vCard text values escape backslash, comma, semicolon and line breaks.
QString escapeValue(const QString& s)
{
    // A CRLF becomes a single \n escape: the line feed produces it and the carriage return is
    // dropped.
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        if (c == u'\\' || c == u',' || c == u';') {
            out += u'\\';
            out += c;
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else if (c != u'\r') {
            out += c;
        }
    }
    return out;
}

// Reverses escapeValue and also accepts \N as a line break. Any other escaped character stands for
// itself, and a lone backslash at the very end is kept.
QString unescapeValue(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar n = s[++i];
            out += (n == u'n' || n == u'N') ? QChar(u'\n') : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Splits at separators that are not escaped.
QStringList splitComponents(const QString& s, QChar sep)
{
    // Escapes are copied unchanged, so the parts must still go through unescapeValue: "a\;b;c"
    // gives "a\;b" and "c". Unescaping before the split would turn the escaped semicolon into a
    // separator. The result has at least one part, even for empty text.
    QStringList parts;
    QString cur;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            cur += s[i];
            cur += s[++i];
        } else if (s[i] == sep) {
            parts << cur;
            cur.clear();
        } else {
            cur += s[i];
        }
    }
    parts << cur;
    return parts;
}

// Content lines are folded at 75 octets without splitting a character.
QByteArray foldLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    QByteArray out;
    qsizetype start = 0;
    qsizetype limit = 75;
    while (bytes.size() - start > limit) {
        // The cut moves back while it points at a UTF-8 continuation byte. Later pieces hold 74
        // bytes because the leading space counts towards the 75: a line of 160 ASCII bytes is
        // split into 75, 74 and 11.
        qsizetype cut = start + limit;
        while (cut > start && (uchar(bytes[cut]) & 0xC0) == 0x80) --cut;
        out += bytes.mid(start, cut - start);
        out += "\r\n ";
        start = cut;
        limit = 74;
    }
    out += bytes.mid(start);
    out += "\r\n";
    return out;
}

QByteArray vcardOf(const Contact& c)
{
    QByteArray out;
    out += foldLine(QStringLiteral("BEGIN:VCARD"));
    out += foldLine(QStringLiteral("VERSION:3.0"));
    out += foldLine(QStringLiteral("UID:") + escapeValue(c.uid));
    // The name goes into the second component of N, the given name, which is where parseVcard
    // looks for it.
    out += foldLine(QStringLiteral("N:;") + escapeValue(c.firstName) + QStringLiteral(";;;"));
    // vCard 3.0 requires FN, so a contact with a blank name shows its first address there.
    // parseVcard does not read FN, so this substitute never comes back as the name.
    const QString fn = c.firstName.trimmed().isEmpty() ? c.email1 : c.firstName;
    out += foldLine(QStringLiteral("FN:") + escapeValue(fn));
    if (!c.email1.isEmpty()) out += foldLine(QStringLiteral("EMAIL;TYPE=INTERNET,PREF:") + escapeValue(c.email1));
    if (!c.email2.isEmpty()) out += foldLine(QStringLiteral("EMAIL;TYPE=INTERNET:") + escapeValue(c.email2));
    out += foldLine(QStringLiteral("END:VCARD"));
    return out;
}

std::optional<Contact> parseVcard(const QByteArray& data)
{
    QString text = QString::fromUtf8(data);
    // Line ends are unified first because the unfolding below looks only for a line feed followed
    // by a space or tab. Unfolding must precede the split into lines, or the tail of a folded
    // value would be lost.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n "), QString());
    text.replace(QStringLiteral("\n\t"), QString());
    Contact c;
    bool begun = false;
    QString preferred;
    QStringList others;
    for (const QString& line : text.split(u'\n')) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0) continue;
        const QStringList head = line.left(colon).split(u';');
        const QString name = head.value(0).trimmed().toUpper();
        const QString value = line.mid(colon + 1);
        if (name == QLatin1String("BEGIN")) {
            // Lines before BEGIN:VCARD are ignored and reading stops at the first END, so only the
            // first card of a file counts. A card whose END is absent is still accepted.
            begun = value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0;
        } else if (!begun) {
            continue;
        } else if (name == QLatin1String("UID")) {
            c.uid = unescapeValue(value);
        } else if (name == QLatin1String("N")) {
            c.firstName = unescapeValue(splitComponents(value, u';').value(1));
        } else if (name == QLatin1String("EMAIL")) {
            // Only the parameters are searched for PREF, not the address itself. The first
            // preferred address wins; further preferred ones join the others in file order.
            const bool pref = head.mid(1).join(u';').contains(QLatin1String("PREF"), Qt::CaseInsensitive);
            if (pref && preferred.isEmpty()) preferred = unescapeValue(value);
            else others << unescapeValue(value);
        } else if (name == QLatin1String("END")) {
            break;
        }
    }
    if (!begun) return std::nullopt;
    // With no preferred address, the first one listed becomes email1 and the next email2.
    // Addresses beyond two are not kept, so saving the contact again drops them from the file.
    if (preferred.isEmpty() && !others.isEmpty()) preferred = others.takeFirst();
    c.email1 = preferred;
    c.email2 = others.value(0);
    return c;
}

QString cardFile(const QString& folder, const QString& uid)
{
    return QDir(folder).filePath(uid + QStringLiteral(".vcf"));
}

} // namespace

// Arguments go to the program as a list, without a shell, so spaces need no quoting. With Bekle,
// true means that the program ended normally with exit code 0; without it, only that it was
// started. SonucGoster affects the messages alone, not the result.
bool u4KomutCalistir(const QString& Program, const QStringList& Arguments, bool SonucGoster, bool Bekle)
{
    const auto fail = [SonucGoster] {
        if (SonucGoster) u4Uyari(QStringLiteral("İşlem gerçekleştirilemedi"));
        return false;
    };
    if (Program.trimmed().isEmpty()) return fail();

    QProcess p;
    p.setProgram(Program);
    p.setArguments(Arguments);
    // Nobody reads the program's output, so it is discarded. A program that reads its input gets
    // end of file at once instead of waiting.
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    if (!Bekle) return p.startDetached() ? true : fail();

    p.start();
    if (!p.waitForStarted()) return fail();
    // Waits in slices of 100 ms so that the interface stays alive between them. Leaving early on
    // shutdown destroys p, and QProcess then kills the program if it is still running.
    while (p.state() != QProcess::NotRunning) {
        if (QCoreApplication::closingDown()) return false;
        p.waitForFinished(100);
        processEvents();
    }
    // A process that crashed or reported an error did not do its work.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return fail();
    if (SonucGoster) u4Uyari(QStringLiteral("İşlem tamam"));
    return true;
}

void u4KlasorTemizle(const QString& Klasor)
{
    // A blank name would mean the working folder.
    if (Klasor.trimmed().isEmpty()) return;
    const QDir dir(Klasor);
    if (!dir.exists()) return;
    // Hidden and system files are included; subfolders and their contents stay. A file that cannot
    // be removed is passed over without notice.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& f : files)
        if (!f.isDir()) QFile::remove(f.absoluteFilePath());
}

void u4Bekle(int Saniye)
{
    if (Saniye <= 0) return;
    QElapsedTimer t;
    t.start();
    // The product is taken in 64 bits because an int would overflow above 2147483 seconds. The
    // short sleep keeps the loop from occupying a processor core.
    while (t.elapsed() < qint64(Saniye) * 1000) {
        processEvents();
        QThread::msleep(1);
    }
}

// Yanit ends up empty for a refused address and a failed request alike, so a caller cannot tell
// these from an empty answer. It is cleared before the inputs are read and so must not be the same
// string as Adres or Govde.
void u4HttpPost(const QString& Adres, const QString& Govde, QString& Yanit)
{
    Yanit.clear();
    const QUrl url(Adres.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Strict parsing refuses a malformed address instead of repairing it, and only http and https
    // addresses with a host are sent.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    const HttpResult r = httpPost(url, Govde.toUtf8(), QByteArrayLiteral("text/plain; charset=UTF-8"));
    if (r.ok()) Yanit = r.text();
}

QString u4HttpPost(const QString& Adres, const QString& Govde)
{
    QString yanit;
    u4HttpPost(Adres, Govde, yanit);
    return yanit;
}

// Kaydet 1 registers the library and 0 unregisters it; any other value returns false before
// anything is loaded. The library is loaded into this process, so its start-up code runs here.
bool u4DllKaydet(const QString& DllYolu, int Kaydet)
{
    if (DllYolu.trimmed().isEmpty() || (Kaydet != 0 && Kaydet != 1)) return false;
    QLibrary lib(DllYolu);
    if (!lib.load()) return false;
    using EntryPoint = std::int32_t (*)();
    const auto entry =
        reinterpret_cast<EntryPoint>(lib.resolve(Kaydet == 1 ? "DllRegisterServer" : "DllUnregisterServer"));
    // The entry point must return exactly 0 to count as success. A library without that entry
    // point yields false and is still unloaded.
    const bool ok = entry && entry() == 0;
    lib.unload();
    return ok;
}

void u4DosyaAdiDuzelt(const QString& Metin, QString& Sonuc)
{
    static const QStringList forbidden = {QStringLiteral(":"),  QStringLiteral("/"), QStringLiteral("\\"),
                                          QStringLiteral("?"),  QStringLiteral("*"), QStringLiteral("|"),
                                          QStringLiteral("\""), QStringLiteral("\t"), QStringLiteral("'")};
    // Working on a copy allows Metin and Sonuc to be the same string.
    QString s = Metin;
    for (const QString& c : forbidden) s = u4Degistir(s, c, QStringLiteral(" "));
    Sonuc = s;
}

QString u4DosyaAdiDuzelt(const QString& Metin)
{
    QString s;
    u4DosyaAdiDuzelt(Metin, s);
    return s;
}

// A non-empty VX5_HOME takes precedence over the user's data folder. The path is only computed
// here; subFolder and save create what is missing.
QString contactsFolder()
{
    const QString home = qEnvironmentVariable("VX5_HOME");
    if (!home.isEmpty()) return QDir(home).filePath(QStringLiteral("Contacts"));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Vorta/Contacts"));
}

// Reads the folder afresh on each call, in file name order. Files that cannot be opened or hold no
// vCard are skipped, so one bad file does not hide the rest.
QList<Contact> ContactFolder::contacts() const
{
    QList<Contact> list;
    const QDir dir(m_path);
    const QStringList files = dir.entryList({QStringLiteral("*.vcf")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        if (std::optional<Contact> c = parseVcard(f.readAll())) {
            // The file name is the key that save() writes back to.
            c->uid = QFileInfo(name).completeBaseName();
            list << *c;
        }
    }
    return list;
}

// Reads the whole folder for each lookup. If several contacts share the address, the first by file
// name is returned. A blank address matches nothing, which keeps contacts without an address from
// being picked.
std::optional<Contact> ContactFolder::findByEmail1(const QString& email) const
{
    const QString wanted = email.trimmed();
    if (wanted.isEmpty()) return std::nullopt;
    for (const Contact& c : contacts())
        if (c.email1.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return c;
    return std::nullopt;
}

void ContactFolder::save(Contact& contact) const
{
    // The new uid is set on the caller's object, so saving that object again overwrites the same
    // file instead of creating a second one.
    if (contact.uid.isEmpty()) contact.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!QDir().mkpath(m_path)) throw std::runtime_error(("Klasör oluşturulamadı: " + m_path).toStdString());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the previous card intact.
    QSaveFile f(cardFile(m_path, contact.uid));
    if (!f.open(QIODevice::WriteOnly) || f.write(vcardOf(contact)) < 0 || !f.commit())
        throw std::runtime_error(("Kişi kaydedilemedi: " + f.fileName()).toStdString());
}

QStringList ContactStore::subFolders() const
{
    return QDir(m_root).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QString ContactStore::folderNameOf(const QString& name)
{
    // Keeps the name a single path component: "A/B" becomes "A B". Trimming comes last, so a name
    // made only of slashes ends up empty and is rejected by validFolderName.
    QString s = name;
    s.replace(u'/', u' ').replace(u'\\', u' ').remove(QChar(0));
    return s.trimmed();
}

bool ContactStore::validFolderName(const QString& name)
{
    // Tests the cleaned name, because "/.." only turns into ".." after cleaning and would then
    // lead out of the contacts root.
    const QString s = folderNameOf(name);
    return !s.isEmpty() && s != QLatin1String(".") && s != QLatin1String("..");
}

// Creates the folder on request, even if no contact is ever saved in it. Names that clean to the
// same text share one folder.
ContactFolder ContactStore::subFolder(const QString& name) const
{
    if (!validFolderName(name)) throw std::invalid_argument("invalid contact folder name");
    const QString path = QDir(m_root).filePath(folderNameOf(name));
    if (!QDir().mkpath(path)) throw std::runtime_error(("Klasör oluşturulamadı: " + path).toStdString());
    return ContactFolder(path);
}

void u4OutlookKisiEkle(DataSet& Kartlar)
{
    QString folderName = QStringLiteral("Kişiler 1");
    if (!dialogHost().input(QStringLiteral("Klasör Adı"), QStringLiteral("Kişilerin altına eklenecek klasör adı"),
                            folderName, false))
        return;
    // Checked here so that the user sees a message; subFolder would throw for the same name.
    // Cancelling the dialog above just returns.
    if (!ContactStore::validFolderName(folderName)) {
        u4Uyari(QStringLiteral("Geçersiz klasör adı"));
        Abort();
    }
    Database* db = &dbDeri().connection();
    const ContactFolder folder = ContactStore().subFolder(folderName);
    const Field& kodu = Kartlar.FieldByName(QStringLiteral("KODU"));

    const int position = Kartlar.RecNo();
    {
        // Declared before restore is used and alive to the end of the block, so the walk and the
        // return to the starting row both happen with events suspended, also when an exception
        // passes through.
        const auto quiet = Kartlar.suspendEvents();
        const auto restore = [&] {
            if (position > 0) Kartlar.setRecNo(position);
        };
        try {
            for (Kartlar.First(); !Kartlar.Eof(); Kartlar.Next()) {
                Query q(*db, QStringLiteral("select FIRMA,EMAIL,EMAIL2 from KART where KODU=:KODU"));
                q.bind(QStringLiteral("KODU"), kodu.asString());
                q.exec();
                // Rows without a KART record or without a first address are passed over, since
                // that address is the key for finding the contact again.
                if (!q.next()) continue;
                const QString email = q.text(QStringLiteral("EMAIL")).trimmed();
                if (email.isEmpty()) continue;
                // A contact that is found keeps its uid, so its file is rewritten; otherwise the
                // empty uid makes save() create one. Two rows with the same address end in one
                // contact holding the later row's data. Contacts saved before an error stay on
                // disk.
                Contact c = folder.findByEmail1(email).value_or(Contact{});
                c.firstName = q.text(QStringLiteral("FIRMA"));
                c.email1 = email;
                c.email2 = q.text(QStringLiteral("EMAIL2")).trimmed();
                folder.save(c);
            }
        } catch (...) {
            restore();
            throw;
        }
        restore();
    }
    u4Uyari(QStringLiteral("Mail adresleri Microsoft Outlook kişiler listesine eklenmiştir"));
}

} // namespace vx
