/*
 * Reads count records from a portable data terminal, erases them there, and turns record text into
 * named values. A session sets up the port, goes online and reads a status text, from which the
 * record and field counts of a file are cut at fixed positions. An upload then delivers the file
 * field by field, and the fields are joined into one line per record. Separately, a field
 * definition is parsed into a list that gives the cells of such lines their names and widths by
 * position.
 */
#include "stock/u4pdl.h"

#include "core/params.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "stock/pdlseri.h"

#include <QHash>
#include <QRegularExpression>

namespace vx {

namespace {

constexpr int kDurumBoyu = 256;
constexpr int kIlkAlanBoyu = 33;
constexpr int kAlanBoyu = 127;

// The text before the first zero byte, or the whole buffer when there is none. Latin-1 gives one
// character per byte, so the fixed positions in pdlDosyaSayilari match the bytes received.
QString metin(const QByteArray& b)
{
    const qsizetype end = b.indexOf('\0');
    return QString::fromLatin1(end < 0 ? b : b.left(end));
}

// A setting that is empty or not a whole number gives the default.
int ayar(const char* kod, int varsayilan)
{
    bool ok = false;
    const int v = u4ParamOku(QLatin1String(kod)).trimmed().toInt(&ok);
    return ok ? v : varsayilan;
}

QString portAyari()
{
    const QString p = u4ParamOku(QStringLiteral("PDL_PORT")).trimmed();
    return p.isEmpty() ? QStringLiteral("/dev/ttyUSB0") : p;
}

// Steps 1 to 4 of a terminal session: the port, the connection and the status text.
// A null terminal after the message when it failed.
std::unique_ptr<PdlTerminal> baglan(QString& durum)
{
    const QString port = portAyari();
    std::unique_ptr<PdlTerminal> t = pdlTerminalSeam()();
    if (!t) {
        u4Uyari(QStringLiteral("Bağlantı hatası. Port Adresi:") + port);
        return nullptr;
    }
    try {
        t->PDX_Remot_Set_Comm(port, ayar("PDL_BOUD", 9600), ayar("PDL_DATABIT", 8), ayar("PDL_STOPBIT", 1), 0);
    } catch (const SilentAbort&) {
        throw;
    } catch (const std::exception&) {
        u4Uyari(QStringLiteral("Bağlantı hatası. Port Adresi:") + port);
        return nullptr;
    }
    // A 0 here shows the message but does not end the session; the status read below decides that.
    if (t->PDX_Remot_Online() == 0) u4Uyari(QStringLiteral("Bağlantı hatası"));
    QByteArray buf(kDurumBoyu, '\0');
    if (t->PDX_Get_Data(QStringLiteral("RX"), buf) == 0) {
        u4Uyari(QStringLiteral("Data okuma hatası"));
        return nullptr;
    }
    durum = metin(buf);
    return t;
}

} // namespace

// The static is built on the first call and shared from then on, so a replacement installed
// through the reference applies to later sessions.
Seam<std::unique_ptr<PdlTerminal>()>& pdlTerminalSeam()
{
    static Seam<std::unique_ptr<PdlTerminal>()> s{"PdlTerminal",
                                                   [] { return std::unique_ptr<PdlTerminal>(new PdlSeriTerminal); }};
    return s;
}

Seam<PdlIlerleme(int total)>& pdlIlerlemeSeam()
{
    static Seam<PdlIlerleme(int total)> s{"PdlIlerleme"};
    return s;
}

// For file 1 the record count is 5 characters from index 17+9-1 = 25 and the field count 2
// characters from index 31. A status text that is too short gives empty parts, which fail as
// numbers.
bool pdlDosyaSayilari(const QString& Durum, int DosyaNo, int& KayitSayisi, int& AlanSayisi, QString* Hatali)
{
    const QString kayit = Durum.mid(17 * DosyaNo + 9 - 1, 5);
    const QString alan = Durum.mid(17 * DosyaNo + 15 - 1, 2);
    bool ok1 = false, ok2 = false;
    KayitSayisi = kayit.trimmed().toInt(&ok1);
    AlanSayisi = alan.trimmed().toInt(&ok2);
    if (ok1 && ok2 && KayitSayisi >= 0 && AlanSayisi >= 0) return true;
    // When both parts are bad, the record count is the one reported.
    if (Hatali) *Hatali = ok1 && KayitSayisi >= 0 ? alan : kayit;
    return false;
}

bool PdlAlanlariOku(PdlTerminal& Terminal, QStringList& Satirlar, int AlanSayisi, int KayitSayisi,
                    const QString& Ayrac, const PdlIlerleme& Ilerleme)
{
    Satirlar.clear();
    if (KayitSayisi <= 0 || AlanSayisi <= 0) return true;
    // The counts from the status text have at most 5 and 2 digits, so the product stays below
    // 99999 * 99 = 9899901 and fits an int.
    const int toplam = KayitSayisi * AlanSayisi;
    int okunan = 0;
    QString satir;
    QByteArray buf(kAlanBoyu, '\0');
    for (int kayit = 0; kayit < KayitSayisi; ++kayit) {
        for (int alan = 1; alan <= AlanSayisi; ++alan) {
            // Asked before each field with the number read so far. On a cancel `Satirlar` may
            // already hold records; PdlVeriAl passes a local list and discards it.
            if (Ilerleme && !Ilerleme(okunan, toplam)) {
                Terminal.PDX_Upload_Finish();
                return false;
            }
            // Cleared for each field, so a short value is not followed by the tail of a longer one
            // before it.
            buf.fill('\0', kAlanBoyu);
            const bool son = Terminal.PDX_Get_Field(buf) == 0;
            ++okunan;
            if (son) Terminal.PDX_Upload_Finish();
            const QString deger = metin(buf).trimmed();
            // The first field starts a new line; the separator is added after each field but the
            // last, giving "A;B;C" for three fields.
            satir = alan == 1 ? deger : satir + deger;
            if (alan == AlanSayisi) Satirlar << satir;
            else satir += Ayrac;
            // A record cut off before its last field is not added: with 3 fields, a 0 at field 2
            // of record 5 returns four lines.
            if (son) return true;
        }
    }
    Terminal.PDX_Upload_Finish();
    // Reports the end to the progress; its answer no longer matters.
    if (Ilerleme) Ilerleme(toplam, toplam);
    return true;
}

bool PdlVeriAl(QStringList& Satirlar)
{
    QString durum;
    std::unique_ptr<PdlTerminal> t = baglan(durum);
    if (!t) return false;
    int kayit = 0, alan = 0;
    QString hatali;
    if (!pdlDosyaSayilari(durum, 1, kayit, alan, &hatali)) {
        u4Uyari(u'\'' + hatali + QStringLiteral("' geçerli bir tamsayı değil"));
        return false;
    }
    t->PDX_Upload(QStringLiteral("1"));
    QByteArray baslik(kIlkAlanBoyu, '\0');
    // Must be taken before the field loop, or it would count as the first field and shift the
    // columns by one.
    t->PDX_Get_Field(baslik); // the file's header text: not used
    // Read into a local list, so the caller's `Satirlar` keeps its content unless the whole
    // transfer succeeds.
    QStringList okunan;
    const PdlIlerleme ilerleme = pdlIlerlemeSeam()(kayit * alan);
    if (!PdlAlanlariOku(*t, okunan, alan, kayit, QStringLiteral(";"), ilerleme)) {
        t->PDX_Remot_Offline();
        return false;
    }
    t->PDX_Remot_Offline();
    Satirlar = okunan;
    u4Uyari(QStringLiteral("Pdl veri alımı tamamlandı..."));
    return true;
}

void PdlVeriSil()
{
    // Asked before the port is touched; an answer other than yes leaves the terminal alone.
    if (u4Mesaj(QStringLiteral("Pdl kayıtları silenecek. Devam edecek misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes)
        return;
    QString durum;
    std::unique_ptr<PdlTerminal> t = baglan(durum);
    if (!t) return;
    t->PDX_Upload_Deletedata(QStringLiteral("1"));
    t->PDX_Remot_Offline();
    u4Uyari(QStringLiteral("Pdl veri silme işlemi tamamlandı..."));
}

bool pdlAlanTanimiOku(const QString& Tanim, QList<PdlAlan>& Alanlar, QString* Hatali)
{
    // Group 1 is the name, group 2 the kind and group 3 the width, which is filled for '$' alone.
    static const QRegularExpression oge(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*:\\s*(\\$\\s*(\\d+)|&|%)\\s*$"));
    Alanlar.clear();
    // An empty definition splits into one empty part, which does not match, so it returns false.
    for (const QString& parca : Tanim.split(u',')) {
        const QRegularExpressionMatch m = oge.match(parca);
        if (!m.hasMatch()) {
            if (Hatali) *Hatali = parca;
            Alanlar.clear();
            return false;
        }
        PdlAlan a;
        // Upper case here sets the keys under which pdlKayitlari stores the values.
        a.Ad = m.captured(1).toUpper();
        const QString tur = m.captured(2);
        a.Tur = tur.at(0);
        a.Boy = a.Tur == u'$' ? m.captured(3).toInt() : 0;
        // Refuses "$0", and also a width too large for an int, since toInt then gives 0.
        if (a.Tur == u'$' && a.Boy <= 0) {
            if (Hatali) *Hatali = parca;
            Alanlar.clear();
            return false;
        }
        Alanlar << a;
    }
    return !Alanlar.isEmpty();
}

QString pdlSayimAlanTanimi()
{
    // The order matters, as cells are matched by position: the third cell of a line is MIKTAR.
    return QStringLiteral("STOKKOD:$30,SERINO:$30,MIKTAR:&,EVRAKNO:$15,KODU:$20,SIRANO:%");
}

QList<QHash<QString, QString>> pdlKayitlari(const QString& Metin, const QList<PdlAlan>& Alanlar, const QString& Ayrac)
{
    QList<QHash<QString, QString>> out;
    for (QString satir : Metin.split(u'\n')) {
        // Lines are split at the line feed, so a text with CR LF endings leaves a carriage return
        // to remove.
        if (satir.endsWith(u'\r')) satir.chop(1);
        if (satir.trimmed().isEmpty()) continue;
        const QStringList hucre = satir.split(Ayrac);
        QHash<QString, QString> k;
        for (int i = 0; i < Alanlar.size(); ++i) {
            const PdlAlan& a = Alanlar[i];
            // Missing cells become empty values and surplus cells are ignored: "A1;S9;2" against
            // six fields leaves the last three empty, so each record holds all the declared names.
            QString v = i < hucre.size() ? hucre[i].trimmed() : QString();
            // Cut after trimming, so leading blanks do not use up the width.
            if (a.Tur == u'$') v = v.left(a.Boy);
            k.insert(a.Ad, v);
        }
        out << k;
    }
    return out;
}

} // namespace vx
