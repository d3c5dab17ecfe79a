/*
 * Keeps the approval history of quality documents as a chain of KAYITONAY rows, and the revisions,
 * stored files, state counts and folders that go with it. A document's state is not a column of
 * its own but its newest row other than a message, so a step is taken by adding a row.
 * kysOnayAdimi is the guarded way in: it locks the document, rereads the state, checks the step
 * against the transition table, writes through KysOnayKaydet and, for "DRE", creates the next
 * revision. Database writes run in transactions, while the revision's file is copied only after
 * the commit.
 */
#include "organiser/kysonay.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/installsettings.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4kilit.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dokyonet.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace vx {

namespace {

const QString kDosya = QString::fromUtf16(kKysDosya);
const QString kREFNO = QStringLiteral("REFNO");

QString sayiMetni(double n)
{
    // Through an integer, because QString::number on a double keeps six significant digits:
    // 1234567 would become "1.23457e+06" and the XWHERE text would no longer match.
    return QString::number(static_cast<qlonglong>(n));
}

Params belgeParam(double belge)
{
    return {{QStringLiteral("DOSYA"), kDosya}, {QStringLiteral("DOKREFNO"), belge}};
}

KysDurum satirOku(Query& q)
{
    KysDurum d;
    d.bulundu = true;
    d.RefNo = q.value(QStringLiteral("REFNO")).toDouble();
    d.OncekiRefNo = q.value(QStringLiteral("ONCEKIREFNO")).toDouble();
    d.OnayKod = q.text(QStringLiteral("ONAYKOD")).trimmed();
    d.Aciklama = q.text(QStringLiteral("ACIKLAMA"));
    d.Kno = q.text(QStringLiteral("KNO")).trimmed();
    return d;
}

QString metin(Database& db, const QString& sql, const Params& p)
{
    return db.scalar(sql, p).toString();
}

} // namespace

QString kysXWhere(double belge)
{
    return QStringLiteral("REFNO=") + sayiMetni(belge);
}

// Messages are passed over, so sending one never changes the state. REFNO decides which row is
// newest, not TARIH. Without a row the result has bulundu false and a blank OnayKod.
KysDurum kysDurumu(Database& db, double belge)
{
    // The latest row that is not a message, read through the view's own rule on one document.
    Query q(db, QStringLiteral("SELECT REFNO, ONCEKIREFNO, ONAYKOD, ACIKLAMA, KNO FROM KAYITONAY "
                               "WHERE DOSYA=:DOSYA AND DOKREFNO=:DOKREFNO AND ONAYKOD<>'MS' "
                               "ORDER BY REFNO DESC LIMIT 1"));
    q.bind(belgeParam(belge));
    q.exec();
    return q.next() ? satirOku(q) : KysDurum{};
}

// Follows the state row's ONCEKIREFNO instead of taking the next older row, since after a
// take-back the next older row is the "V" itself. A "DY" row points at 0, so normally nothing lies
// before it and the result is false.
bool KysOncekiDurum(Database& db, double belge, KysDurum& onceki)
{
    onceki = {};
    const KysDurum d = kysDurumu(db, belge);
    if (!d.bulundu) return false;
    Query q(db, QStringLiteral("SELECT REFNO, ONCEKIREFNO, ONAYKOD, ACIKLAMA, KNO FROM KAYITONAY "
                               "WHERE DOSYA=:DOSYA AND DOKREFNO=:DOKREFNO AND REFNO=:REFNO"));
    q.bind(belgeParam(belge)).bind(kREFNO, d.OncekiRefNo);
    q.exec();
    if (!q.next()) return false;
    onceki = satirOku(q);
    return true;
}

// Rows link backwards: with 10 "DY", 11 "DFB" (before it 10) and 12 "DFO" (before it 11), a "V"
// writes row 13 "V" pointing at 12 and row 14 "DFB" pointing at 10. The state is "DFB" again, and
// a second "V" leads on to "DY" rather than back to "DFO".
bool KysOnayKaydet(Database& db, double belge, const QString& OnayKod, const QString& Aciklama,
                   const QString& KullaniciKodu, double OncekiRefNo)
{
    // A "DY" row starts out as read, so KysOkunduIsaretle passes over it.
    const QString okundu = OnayKod == QLatin1String("DY") ? QStringLiteral("X") : QStringLiteral("");
    const QString kno = KullaniciKodu.isEmpty() ? session().KullaniciKodu : KullaniciKodu;
    const KysDurum durum = kysDurumu(db, belge);
    double onceki = 0;
    // "DY" begins a chain and needs no earlier row; a message gets -1 and stays outside the chain.
    // Any other code needs a state row to point at.
    if (OnayKod == QLatin1String("DY")) onceki = 0;
    else if (OnayKod == QLatin1String("MS")) onceki = -1;
    else {
        if (!durum.bulundu) return false;
        onceki = OncekiRefNo < 0 ? durum.RefNo : OncekiRefNo;
    }
    KysDurum geri;
    // Read before the insert: afterwards the "V" row would itself be the newest, and its
    // predecessor would be the state being taken back.
    if (OnayKod == QLatin1String("V") && !KysOncekiDurum(db, belge, geri)) return false;
    // The "V" row and the restored row belong together; with the first alone the document would
    // stand in state "V", which has no onward steps in kysGecisleri.
    Transaction t(db);
    db.exec(QStringLiteral("INSERT INTO KAYITONAY (REFNO, ONCEKIREFNO, DOSYA, XWHERE, DOKREFNO, TARIH, PKODU, KNO, "
                           "ONAYKOD, ACIKLAMA, OKUNDU) VALUES (:REFNO, :ONCEKIREFNO, :DOSYA, :XWHERE, :DOKREFNO, "
                           ":TARIH, '', :KNO, :ONAYKOD, :ACIKLAMA, :OKUNDU)"),
            {{kREFNO, u4NumaraAlBag(QStringLiteral("KAYITONAYREFNO"), QStringLiteral("KAYITONAY"), kREFNO, db)},
             {QStringLiteral("ONCEKIREFNO"), onceki},
             {QStringLiteral("DOSYA"), kDosya},
             {QStringLiteral("XWHERE"), kysXWhere(belge)},
             {QStringLiteral("DOKREFNO"), belge},
             {QStringLiteral("TARIH"), QDateTime::currentDateTime()},
             {QStringLiteral("KNO"), kno},
             {QStringLiteral("ONAYKOD"), OnayKod},
             {QStringLiteral("ACIKLAMA"), Aciklama.left(250)},
             {QStringLiteral("OKUNDU"), okundu}});
    // The row before comes back as a new row, so that it is the state once more.
    if (OnayKod == QLatin1String("V")) KysOnayKaydet(db, belge, geri.OnayKod, geri.Aciklama, geri.Kno, geri.OncekiRefNo);
    t.commit();
    return true;
}

// Rows already marked are left alone, so OKUYAN keeps the first reader. KNO is bound once and
// serves both as the reader and to leave out the user's own rows.
void KysOkunduIsaretle(Database& db, double belge)
{
    Params p = belgeParam(belge);
    p.push_back({QStringLiteral("KNO"), session().KullaniciKodu});
    db.tryExec(QStringLiteral("UPDATE KAYITONAY SET OKUNDU='X', OKUYAN=:KNO WHERE DOSYA=:DOSYA AND DOKREFNO=:DOKREFNO "
                              "AND COALESCE(OKUNDU,'')<>'X' AND COALESCE(KNO,'')<>:KNO"),
               p);
}

// A state missing from the table gives an empty list. That holds for "DRE" and "DAA", where the
// workflow ends, and for the blank state of a document without rows.
QList<KysGecis> kysGecisleri(const QString& durum)
{
    static const QMap<QString, QList<KysGecis>> tablo{
        {QStringLiteral("DY"), {{QStringLiteral("DFB"), QStringLiteral("M_KALITE_A0ONAYTALEP")}}},
        {QStringLiteral("DFB"),
         {{QStringLiteral("DFO"), QStringLiteral("M_KALITE_A1DOKONAY")},
          {QStringLiteral("DFR"), QStringLiteral("M_KALITE_A1DOKONAY")},
          {QStringLiteral("V"), QStringLiteral("M_KALITE_A1DOKONAY")}}},
        {QStringLiteral("DFO"),
         {{QStringLiteral("DRI"), QString()},
          {QStringLiteral("DAI"), QString()},
          {QStringLiteral("V"), QStringLiteral("M_KALITE_A1DOKONAY")}}},
        {QStringLiteral("DFR"), {{QStringLiteral("V"), QStringLiteral("M_KALITE_A1DOKONAY")}}},
        {QStringLiteral("DRI"),
         {{QStringLiteral("DRO"), QStringLiteral("M_KALITE_A2REVONAY")},
          {QStringLiteral("DRR"), QStringLiteral("M_KALITE_A2REVONAY")},
          {QStringLiteral("V"), QStringLiteral("M_KALITE_A2REVONAY")}}},
        {QStringLiteral("DRO"),
         {{QStringLiteral("DRE"), QStringLiteral("M_KALITE_B2REVIZE")},
          {QStringLiteral("V"), QStringLiteral("M_KALITE_A2REVONAY")}}},
        {QStringLiteral("DRR"), {{QStringLiteral("V"), QStringLiteral("M_KALITE_A2REVONAY")}}},
        {QStringLiteral("DAI"),
         {{QStringLiteral("DAO"), QStringLiteral("M_KALITE_A3ARSONAY")},
          {QStringLiteral("DAR"), QStringLiteral("M_KALITE_A3ARSONAY")},
          {QStringLiteral("V"), QStringLiteral("M_KALITE_A3ARSONAY")}}},
        {QStringLiteral("DAO"),
         {{QStringLiteral("DAA"), QStringLiteral("M_KALITE_B3_ONAY")},
          {QStringLiteral("V"), QStringLiteral("M_KALITE_A3ARSONAY")}}},
        {QStringLiteral("DAR"), {{QStringLiteral("V"), QStringLiteral("M_KALITE_A3ARSONAY")}}},
    };
    return tablo.value(durum);
}

// True with altYetki blank means the step exists and needs no sub-right, as with "DRI" from "DFO";
// false means the state has no such step. The two must not be confused, as altYetki is blank in
// both.
bool kysGecisYetkisi(const QString& durum, const QString& kod, QString& altYetki)
{
    altYetki.clear();
    if (kod == QLatin1String("MS")) return true;
    for (const KysGecis& g : kysGecisleri(durum))
        if (g.kod == kod) {
            altYetki = g.altYetki;
            return true;
        }
    return false;
}

// "DFB", "DRI" and "DAI" only ask for a decision, so the user is told that a request was sent, not
// that something was applied.
QString kysOnayMesaji(const QString& kod)
{
    if (kod == QLatin1String("MS")) return QStringLiteral("Mesaj gönderildi.");
    if (kod == QLatin1String("DFB") || kod == QLatin1String("DAI") || kod == QLatin1String("DRI"))
        return QStringLiteral("Talebiniz gönderildi.");
    return QStringLiteral("İşleminiz uygulandı.");
}

// `gorulen` guards against a stale list: if the user saw "DFB" and a colleague has since written
// "DFO", the step is dropped with durumDegisti set. With yazildi, kilitli and durumDegisti all
// false, the step was not one of the state or KysOnayKaydet had nothing to write.
KysAdimSonucu kysOnayAdimi(Database& db, double belge, const QString& gorulen, const QString& kod,
                           const QString& aciklama)
{
    KysAdimSonucu r;
    const Session& s = session();
    const QString anahtar = sayiMetni(belge);
    const QString red = tryRecordLock(db, kDosya, anahtar, s.KullaniciKodu, s.OturumTarihi);
    if (!red.isEmpty()) {
        r.kilitli = true;
        u4Uyari(red);
        return r;
    }
    // Created only after the lock was obtained, so a refused call never releases the other user's
    // lock. Declared before the transaction, it is destroyed after it, and on every way out the
    // lock outlasts the database work.
    struct Birak {
        QString a;
        ~Birak() { releaseRecordLock(kDosya, a); }
    } birak{anahtar};
    Transaction t(db);
    const KysDurum d = kysDurumu(db, belge);
    // A message leaves the state as it is, so neither the seen state nor the table applies to it.
    if (kod != QLatin1String("MS")) {
        QString altYetki;
        if (d.OnayKod != gorulen.trimmed() || !kysGecisYetkisi(d.OnayKod, kod, altYetki)) {
            r.durumDegisti = d.OnayKod != gorulen.trimmed();
            return r;
        }
    }
    r.yazildi = KysOnayKaydet(db, belge, kod, aciklama);
    if (r.yazildi && kod == QLatin1String("DRE")) r.yeniRevizyon = kysYeniRevizyon(db, belge);
    t.commit();
    // After the commit, because a file copy cannot be rolled back; the record lock is still held
    // here. A copy that fails leaves the new revision in place.
    if (r.yeniRevizyon > 0) kysRevizyonDosyasiKopyala(db, belge, r.yeniRevizyon);
    return r;
}

// The number goes in before the first dot, not the last: blank REVNO with "Form.v2.docx" gives "1"
// and "Form1.v2.docx". REVNO "07" gives "8", as leading zeros are lost in the conversion.
void kysYeniRevizyonAdi(const QString& revNo, const QString& dokAdi, QString& yeniRevNo, QString& yeniAd)
{
    yeniRevNo.clear();
    yeniAd.clear();
    const QString rev = revNo.trimmed();
    if (rev.isEmpty()) yeniRevNo = QStringLiteral("1");
    else {
        bool ok = false;
        const qlonglong n = rev.toLongLong(&ok);
        if (!ok) return;
        yeniRevNo = QString::number(n + 1);
    }
    const qsizetype nokta = dokAdi.indexOf(u'.');
    // A name without an extension takes the number at its end.
    yeniAd = nokta < 0 ? dokAdi + yeniRevNo : dokAdi.left(nokta) + yeniRevNo + dokAdi.mid(nokta);
}

// With DOCPATH "D:\Docs", kind folder "Kalite" and folder name "Form", all passing unchanged, the
// result is "D:/Docs/KaliteForm". A folder that is not found or has a blank name leaves the kind
// folder itself. Callers must treat an empty result as no folder, not as the current directory.
QString kysBelgeKlasoru(Database& db, double mrefno)
{
    QString kok = u4ParamOku(QStringLiteral("DOCPATH")).trimmed();
    kok.replace(u'\\', u'/');
    if (kok.isEmpty()) return {};
    QString tur, dizin;
    if (!cleanSubfolder(u4ParamOku(QStringLiteral("DOCFOLDKYSBELGE")).trimmed(), tur)) return {};
    const QString ad =
        metin(db, QStringLiteral("SELECT DIZINADI FROM KYSDIZIN WHERE REFNO=:REFNO"), {{kREFNO, mrefno}}).trimmed();
    if (!ad.isEmpty() && !cleanDocName(ad, dizin)) return {};
    QString yol = QDir::cleanPath(kok + u'/' + tur);
    // The folder's name follows the kind folder with nothing between them.
    yol += dizin;
    // The joined path is checked once more as a whole, since the parts were only checked one by
    // one.
    return pathUnder(yol, kok) ? yol : QString();
}

// Returns 0 when the old document no longer exists, which kysOnayAdimi takes as no file to copy.
double kysYeniRevizyon(Database& db, double belge)
{
    Query q(db, QStringLiteral("SELECT * FROM KYSBELGE WHERE REFNO=:REFNO"));
    q.bind(kREFNO, belge);
    q.exec();
    if (!q.next()) return 0;
    QString rev, ad;
    kysYeniRevizyonAdi(q.text(QStringLiteral("REVNO")), q.text(QStringLiteral("DOKADI")), rev, ad);
    Params p;
    // Only these columns carry over from the old revision. A column named neither here nor below
    // is left out of the INSERT and gets the database's default.
    for (const char* alan : {"DOKNO", "MREFNO", "DKD", "DOKGRUP", "DOKOK1", "KTARIH", "YTARIH", "DOKACIK", "YETKIKODU",
                             "MENSEI"})
        p.push_back({QLatin1String(alan), q.value(QLatin1String(alan))});
    Transaction t(db);
    const double yeni = u4NumaraAlBag(QStringLiteral("KYSBELGEREFNO"), kDosya, kREFNO, db);
    const QDateTime simdi = QDateTime::currentDateTime();
    const QString kul = session().KullaniciKodu;
    p.push_back({kREFNO, yeni});
    p.push_back({QStringLiteral("DOKADI"), ad});
    p.push_back({QStringLiteral("REVNO"), rev});
    p.push_back({QStringLiteral("RECINSTAR"), simdi});
    p.push_back({QStringLiteral("RECUPDTAR"), simdi});
    p.push_back({QStringLiteral("RECINSUSER"), kul});
    p.push_back({QStringLiteral("RECUPDUSER"), kul});
    // Column names and placeholders come from the same list as the bound values, so the three
    // cannot drift apart: DOKNO, MREFNO become "DOKNO,MREFNO" and ":DOKNO,:MREFNO". The names are
    // constants of this function; the values are bound.
    QStringList ad_, yer;
    for (const auto& [k, v] : p) {
        ad_ << k;
        yer << u':' + k;
    }
    db.exec(QStringLiteral("INSERT INTO KYSBELGE (%1) VALUES (%2)").arg(ad_.join(u','), yer.join(u',')), p);
    // Gives the new revision its first state. Without this row KysOnayKaydet would refuse every
    // later step except a message.
    KysOnayKaydet(db, yeni, QStringLiteral("DY"), QString());
    u4LogKaydetBag(kDosya, kysXWhere(yeni), QString(), QStringLiteral("I"), 0, false, db);
    t.commit();
    return yeni;
}

// Does its best and reports nothing: a refused name, a missing folder or a failed copy just ends
// it. Both revisions lie in the same folder, since MREFNO was carried over, so the old one's is
// enough.
void kysRevizyonDosyasiKopyala(Database& db, double eski, double yeni)
{
    Query q(db, QStringLiteral("SELECT REFNO, DOKADI, MREFNO FROM KYSBELGE WHERE REFNO IN (:ESKI, :YENI)"));
    q.bind(QStringLiteral("ESKI"), eski).bind(QStringLiteral("YENI"), yeni);
    q.exec();
    QString eskiAd, yeniAd;
    double mrefno = 0;
    while (q.next()) {
        // IN promises no order, so the rows are told apart by their number.
        if (q.value(kREFNO).toDouble() == eski) {
            eskiAd = q.text(QStringLiteral("DOKADI"));
            mrefno = q.value(QStringLiteral("MREFNO")).toDouble();
        } else yeniAd = q.text(QStringLiteral("DOKADI"));
    }
    QString e, y;
    if (!cleanDocName(eskiAd, e) || !cleanDocName(yeniAd, y)) return;
    const QString klasor = kysBelgeKlasoru(db, mrefno);
    if (klasor.isEmpty()) return;
    const QString hedef = klasor + u'/' + y;
    // A file already standing under the new name is kept.
    if (QFileInfo::exists(hedef) || !pathUnder(hedef, klasor)) return;
    QFile::copy(klasor + u'/' + e, hedef);
}

// --- Stored files ------------------------------------------------------------------------

qint64 kysDosyaSiniri()
{
    return InstallSettings::storedFileLimit();
}

// Each call gives a new number, even when it replaces a file, and the row `eskiBlob` is gone after
// the commit. The caller must therefore put the returned number on the document. The file is
// checked and read before the transaction opens, so a refusal leaves the old content untouched.
double kysDosyaSakla(Database& db, const QString& yol, double eskiBlob)
{
    const QFileInfo bilgi(yol);
    if (!bilgi.exists() || !bilgi.isFile()) {
        u4Uyari(yol + QStringLiteral(" dosyası bulunamadı"));
        Abort();
    }
    const qint64 sinir = kysDosyaSiniri();
    // The limit itself is still allowed: at 1000 bytes a file of 1000 passes and one of 1001 is
    // refused.
    if (sinir > 0 && bilgi.size() > sinir) {
        u4Uyari(QStringLiteral("Dosya çok büyük: ") + bilgi.fileName() + QStringLiteral(" (en çok %1 bayt)").arg(sinir));
        Abort();
    }
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) {
        u4Uyari(yol + QStringLiteral(" dosyası okunamadı"));
        Abort();
    }
    const QByteArray icerik = f.readAll();
    Transaction t(db);
    if (eskiBlob > 0)
        db.exec(QStringLiteral("DELETE FROM BELGEBLOB WHERE BLOBREFNO=:BLOBREFNO"), {{QStringLiteral("BLOBREFNO"), eskiBlob}});
    const double no = u4NumaraAlBag(QStringLiteral("BLOBREFNO"), QStringLiteral("BELGEBLOB"), QStringLiteral("BLOBREFNO"), db);
    db.exec(QStringLiteral("INSERT INTO BELGEBLOB (BLOBREFNO, FILECONTENT, FILESIZE) VALUES (:BLOBREFNO, :FILECONTENT, :FILESIZE)"),
            {{QStringLiteral("BLOBREFNO"), no},
             {QStringLiteral("FILECONTENT"), icerik},
             {QStringLiteral("FILESIZE"), static_cast<qlonglong>(icerik.size())}});
    t.commit();
    return no;
}

// A file of the same name in `klasor` is overwritten. An empty result also covers a missing
// BELGEBLOB row and a failed write, so the caller has to test the path before opening it.
QString kysDosyaYaz(Database& db, double blob, const QString& dokAdi, const QString& klasor)
{
    QString ad;
    if (blob <= 0 || !cleanDocName(dokAdi.trimmed(), ad)) return {};
    Query q(db, QStringLiteral("SELECT FILECONTENT FROM BELGEBLOB WHERE BLOBREFNO=:BLOBREFNO"));
    q.bind(QStringLiteral("BLOBREFNO"), blob);
    q.exec();
    if (!q.next()) return {};
    const QByteArray icerik = q.value(0).toByteArray();
    QDir().mkpath(klasor);
    const QString yol = QDir(klasor).filePath(ad);
    if (!pathUnder(yol, klasor)) return {};
    QFile f(yol);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(icerik) != icerik.size()) return {};
    return yol;
}

// --- Counts and filters -------------------------------------------------------------------

namespace {
// The states gathered under "GUN". The filter and the count both read this list, so a tile's
// number and the list behind it change together.
const QStringList kGuncel{QStringLiteral("DFO"), QStringLiteral("DRI"), QStringLiteral("DRO"),
                          QStringLiteral("DRR"), QStringLiteral("DAI"), QStringLiteral("DAR")};
// The codes accepted as a list kind of their own. "DY" is absent because it is reached through
// "DYN".
const QStringList kTekDurum{QStringLiteral("DFB"), QStringLiteral("DFO"), QStringLiteral("DFR"), QStringLiteral("DRI"),
                            QStringLiteral("DRO"), QStringLiteral("DRR"), QStringLiteral("DRE"), QStringLiteral("DAI"),
                            QStringLiteral("DAO"), QStringLiteral("DAR"), QStringLiteral("DAA")};
} // namespace

// `tur` enters the SQL text only after it was found in kTekDurum. "GUN" becomes O.ONAYKOD IN
// ('DFO','DRI',...), the join supplying the inner quotes. The query using the condition must name
// the state view O.
QString kysDurumFiltresi(const QString& tur)
{
    if (tur == QLatin1String("DYN")) return QStringLiteral("O.ONAYKOD='DY'");
    if (tur == QLatin1String("GUN")) return QStringLiteral("O.ONAYKOD IN ('") + kGuncel.join(QStringLiteral("','")) + QStringLiteral("')");
    if (kTekDurum.contains(tur)) return QStringLiteral("O.ONAYKOD='") + tur + u'\'';
    return {};
}

QMap<QString, int> kysDurumSayilari(Database& db, const QString& yetkiFiltresi)
{
    QString sql = QStringLiteral("SELECT COALESCE(O.ONAYKOD,'') AS ONAYKOD, COUNT(*) AS CNT FROM KYSBELGE A "
                                 "LEFT OUTER JOIN KAYITONAYKYSSD O ON O.DOSYA='KYSBELGE' AND O.DOKREFNO=A.REFNO "
                                 "WHERE A.DKD='H'");
    // The parentheses keep an OR inside the authority filter from cancelling the kind condition.
    // The filter is inserted as SQL text, so it must come from the program and use this query's
    // aliases.
    if (!yetkiFiltresi.trimmed().isEmpty()) sql += QStringLiteral(" AND (") + yetkiFiltresi + u')';
    sql += QStringLiteral(" GROUP BY COALESCE(O.ONAYKOD,'')");
    // Added up rather than assigned, because codes that differ only in trailing blanks are
    // separate groups in SQL but one key after trimming.
    QMap<QString, int> r;
    Query q(db, sql);
    q.exec();
    while (q.next()) r[q.text(QStringLiteral("ONAYKOD")).trimmed()] += q.value(QStringLiteral("CNT")).toInt();
    return r;
}

// Takes the same kinds as kysDurumFiltresi; where that gives no condition, this gives the total.
// With DY 2, DFO 3, DAI 1 and 4 without a state, "DYN" is 2, "GUN" 4, "DFO" 3 and a blank kind 10.
// Kinds overlap, so tiles need not add up to the total.
int kysTurSayisi(const QMap<QString, int>& sayilar, const QString& tur)
{
    if (tur == QLatin1String("DYN")) return sayilar.value(QStringLiteral("DY"));
    int n = 0;
    if (tur == QLatin1String("GUN")) {
        for (const QString& k : kGuncel) n += sayilar.value(k);
        return n;
    }
    if (kTekDurum.contains(tur)) return sayilar.value(tur);
    for (int v : sayilar) n += v;
    return n;
}

// --- Folders ------------------------------------------------------------------------------

QList<KysDizin> kysDizinleriOku(Database& db, const QString& sira)
{
    QList<KysDizin> r;
    // `sira` only chooses between two fixed orders and is never put into the SQL. REFNO breaks
    // ties, so equal SIRANO values come back in the same order each time.
    Query q(db, QStringLiteral("SELECT REFNO, ID, PARENT_ID, SIRANO, DIZINADI FROM KYSDIZIN ORDER BY ") +
                    (sira == QLatin1String("ID") ? QStringLiteral("ID, REFNO") : QStringLiteral("SIRANO, REFNO")));
    q.exec();
    while (q.next())
        r.append({q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toInt(),
                  q.value(4).toString()});
    return r;
}

// Folders are matched by RefNo, so a new one needs its number before the call. Loaded 1, 2, 3 and
// now 1, a renamed 3 and 4: 2 is deleted, 3 updated, 4 inserted, and 1 causes no statement.
void kysDizinleriKaydet(Database& db, const QList<KysDizin>& yuklenen, const QList<KysDizin>& guncel)
{
    QMap<double, KysDizin> once, simdi;
    for (const KysDizin& d : yuklenen) once.insert(d.RefNo, d);
    for (const KysDizin& d : guncel) simdi.insert(d.RefNo, d);
    auto p = [](const KysDizin& d) {
        return Params{{QStringLiteral("REFNO"), d.RefNo},
                      {QStringLiteral("ID"), d.Id},
                      {QStringLiteral("PARENT_ID"), d.ParentId},
                      {QStringLiteral("SIRANO"), d.SiraNo},
                      {QStringLiteral("DIZINADI"), d.DizinAdi}};
    };
    Transaction t(db);
    // Goes through the loaded folders, not the table, so a folder someone else added is not taken
    // for a removed one.
    for (auto it = once.cbegin(); it != once.cend(); ++it)
        if (!simdi.contains(it.key()))
            db.exec(QStringLiteral("DELETE FROM KYSDIZIN WHERE REFNO=:REFNO"), {{kREFNO, it.key()}});
    for (const KysDizin& d : guncel) {
        if (!once.contains(d.RefNo))
            db.exec(QStringLiteral("INSERT INTO KYSDIZIN (REFNO, ID, PARENT_ID, SIRANO, DIZINADI) "
                                   "VALUES (:REFNO, :ID, :PARENT_ID, :SIRANO, :DIZINADI)"),
                    p(d));
        else if (!(once.value(d.RefNo) == d))
            db.exec(QStringLiteral("UPDATE KYSDIZIN SET ID=:ID, PARENT_ID=:PARENT_ID, SIRANO=:SIRANO, DIZINADI=:DIZINADI "
                                   "WHERE REFNO=:REFNO"),
                    p(d));
    }
    t.commit();
}

// Collects the folder and its descendants from `agac` first, then queries them one at a time and
// stops at the first that holds a document.
bool kysDizindeBelgeVar(Database& db, const QList<KysDizin>& agac, double refno)
{
    // The set keeps a folder from being queued twice, so a loop in the parent links cannot make
    // the search endless.
    QSet<double> kume{refno};
    QList<double> sira{refno};
    // By index, because the list grows while it is walked; appending could invalidate the
    // iterators of a range loop.
    for (qsizetype i = 0; i < sira.size(); ++i)
        for (const KysDizin& d : agac)
            if (d.ParentId == sira[i] && d.Id != 0 && !kume.contains(d.RefNo)) {
                kume.insert(d.RefNo);
                sira.append(d.RefNo);
            }
    for (double no : sira)
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM KYSBELGE WHERE MREFNO=:MREFNO"), {{QStringLiteral("MREFNO"), no}})
                .toInt()
            > 0)
            return true;
    return false;
}

} // namespace vx
