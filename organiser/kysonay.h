#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace vx {

class Database;

// Approval rows of the quality documents (KAYITONAY, DOSYA "KYSBELGE"). Every row carries the
// document's number twice: as XWHERE "REFNO=<digits>" and as the number DOKREFNO, by which
// the rows are read and joined.

inline constexpr char16_t kKysDosya[] = u"KYSBELGE";

// The condition "REFNO=" and the number in plain digits: a record's XWHERE and revision-copy key.
QString kysXWhere(double belge);

// A row of the state view: the document's current state.
struct KysDurum {
    bool bulundu = false;
    double RefNo = 0;
    double OncekiRefNo = 0;
    QString OnayKod;
    QString Aciklama;
    QString Kno;
};

// The current state row of the document (the latest row that is not a message).
KysDurum kysDurumu(Database& db, double belge);

// Writes one approval row (the "V" of a take-back and the copy of the row before it); the
// user code blank for the current user, OncekiRefNo below 0 for the current state row. False
// when nothing was written: a step on a document without a state row, a take-back with
// nothing before it.
bool KysOnayKaydet(Database& db, double belge, const QString& OnayKod, const QString& Aciklama,
                   const QString& KullaniciKodu = QString(), double OncekiRefNo = -1);

// The row before the current state: found when the state row and the row it points at exist.
bool KysOncekiDurum(Database& db, double belge, KysDurum& onceki);

// Marks the document's rows of other users as read by the current user.
void KysOkunduIsaretle(Database& db, double belge);

// The steps offered in a state, each with the sub-right of M_KALITE_DOKTAKIP it needs (empty:
// none). "V" is the take-back; "MS" is allowed in every state and not listed.
struct KysGecis {
    QString kod;
    QString altYetki;
};
QList<KysGecis> kysGecisleri(const QString& durum);
// The sub-right the step needs in that state; false when the step is not one of the state.
bool kysGecisYetkisi(const QString& durum, const QString& kod, QString& altYetki);

// The confirmation of a written step.
QString kysOnayMesaji(const QString& kod);

// A step on one document as a user takes it from the list: the document's record lock, then
// in one transaction the state read again, the row written when the state is still the one
// the user acted on (`gorulen`) and the step is one of that state; with "DRE" the new
// revision too. The lock refused, the state changed or nothing to write: nothing written.
struct KysAdimSonucu {
    bool yazildi = false;
    bool kilitli = false;       // another user holds the document; told already
    bool durumDegisti = false;  // the state is no longer the one the user saw
    double yeniRevizyon = 0;    // the new revision's number after "DRE"
};
KysAdimSonucu kysOnayAdimi(Database& db, double belge, const QString& gorulen, const QString& kod,
                           const QString& aciklama);

// The new revision's REVNO and DOKADI from the current ones: REVNO + 1 ("1" when blank); a
// REVNO that is not a number gives blank for both.
void kysYeniRevizyonAdi(const QString& revNo, const QString& dokAdi, QString& yeniRevNo, QString& yeniAd);

// The folder of a document's files: DOCPATH + DOCFOLDKYSBELGE + the folder's name, each part
// made safe; empty when a part is refused or DOCPATH is blank.
QString kysBelgeKlasoru(Database& db, double mrefno);

// Writes the new revision of a document inside the caller's transaction: the row with the
// next number, its "DY" row and the revision copy "I". Returns the new number. The file of the
// old name is copied under the new one afterwards (kysRevizyonDosyasiKopyala).
double kysYeniRevizyon(Database& db, double belge);
void kysRevizyonDosyasiKopyala(Database& db, double eski, double yeni);

// --- Stored files ------------------------------------------------------------------------

// The size limit of a stored file, in bytes (installation settings); 0 for none.
qint64 kysDosyaSiniri();
// Stores the file at `yol` as a new BELGEBLOB row (the old row `eskiBlob` deleted) inside
// the caller's transaction; returns its number. A file gone, too large or unreadable raises
// the refusal with its message.
double kysDosyaSakla(Database& db, const QString& yol, double eskiBlob);
// Writes the stored file to `klasor` under the document's name made safe; the path, empty
// when the document has no stored file or its name is refused.
QString kysDosyaYaz(Database& db, double blob, const QString& dokAdi, const QString& klasor);

// --- Counts and filters -------------------------------------------------------------------

// The list kind's condition on O.ONAYKOD (SQL, no values from users); empty for none.
QString kysDurumFiltresi(const QString& tur);
// Every kind "H" document the user may see, counted by state in one grouped statement
// (a document without state rows under the empty code).
QMap<QString, int> kysDurumSayilari(Database& db, const QString& yetkiFiltresi);
// A tile's count from the grouped counts.
int kysTurSayisi(const QMap<QString, int>& sayilar, const QString& tur);

// --- Folders ------------------------------------------------------------------------------

struct KysDizin {
    double RefNo = 0;
    double Id = 0;
    double ParentId = 0;
    int SiraNo = 0;
    QString DizinAdi;
    bool operator==(const KysDizin&) const = default;
};
QList<KysDizin> kysDizinleriOku(Database& db, const QString& sira);
// Writes in one transaction what changed from `yuklenen` to `guncel`: folders removed are
// deleted, new ones inserted, changed ones updated; folders added meanwhile by others stay.
void kysDizinleriKaydet(Database& db, const QList<KysDizin>& yuklenen, const QList<KysDizin>& guncel);
// The folder or one of its sub-folders (in `agac`) holds documents.
bool kysDizindeBelgeVar(Database& db, const QList<KysDizin>& agac, double refno);

} // namespace vx
