/*
 * Turns account, bank, cheque, note, card and invoice movements into accounting vouchers. The
 * unposted rows of one month are listed in qchM, where SEC marks the chosen ones, and
 * btnfisolusturClick runs the rule of the source. A rule starts with kuralBasla, which empties the
 * run's buffers, sends debit and credit lines through muhfis_har_ekle_2t into tmpFish with their
 * source links in tmpFish2, and ends with kuralBitir. That last step groups the lines under
 * headings in tmpFism and writes them in one transaction, which also stamps MHFISNO on the source
 * rows so that they are not listed again.
 */
#include "ledger/integrationrun.h"

#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/db/turkish.h"
#include "core/dataset/field.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4yazi.h"
#include "core/ui/u4fmsg.h"
#include "ledger/postingroutines.h"
#include "stock/stokfistip.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// The mark of a chosen row in SEC; bordroEnt also compares FIRCEK with it to tell own papers from
// others.
const QString kOnay = QStringLiteral("E");
const QString kRed = QStringLiteral("H");
const QString kKayitOlmadi = QStringLiteral("Muhasebe fiş kaydı oluşturulamadı.");
// The account of a line whose account is empty.
const QString kYerTutucu = QStringLiteral("XXX");

// The static lives as long as the program, so the references and pointers that the two lookups
// below hand out stay valid. The numbers are the ones the switches of this unit test, so a new
// source needs its own case in kaynakSorgusu, listeSql and btnfisolusturClick, or it falls into
// their defaults.
const std::vector<EntegrasyonKaynagi>& kaynaklar()
{
    static const std::vector<EntegrasyonKaynagi> k{
        {0, "221501", QStringLiteral("Cari Hareketleri"), QStringLiteral("L_MHENTCARI"), QStringLiteral("CARIHAR"),
         QStringLiteral("CREFNO"), QStringLiteral("C")},
        {1, "221502", QStringLiteral("Banka Hareketleri"), QStringLiteral("L_MHENTBANKA"), QStringLiteral("BANKAH"),
         QStringLiteral("BREFNO"), QStringLiteral("B")},
        {2, "221503", QStringLiteral("Çek Hareketleri"), QStringLiteral("L_MHENTCEKB"), QStringLiteral("CEKB"),
         QStringLiteral("BOREFNO"), QStringLiteral("E")},
        {3, "221505", QStringLiteral("Kredi Kartı Hareketleri"), QStringLiteral("L_MHENTKKM"), QStringLiteral("KKM"),
         QStringLiteral("REFNO"), QStringLiteral("R")},
        {4, "221506", QStringLiteral("Alış Fatura Hareketleri"), QStringLiteral("L_MHENTFAT"), QStringLiteral("STKFIS"),
         QStringLiteral("FISNO"), QStringLiteral("F")},
        {5, "221507", QStringLiteral("Satış Fatura Hareketleri"), QStringLiteral("L_MHENTFAT"),
         QStringLiteral("STKFIS"), QStringLiteral("FISNO"), QStringLiteral("F")},
        // Notes are entered on the cheque and note slip, so they are stored with the cheques: both
        // sources list the same slips, and the slip's MHFISNO keeps either from posting it twice.
        {6, "221504", QStringLiteral("Senet Hareketleri"), QStringLiteral("L_MHENTSENB"), QStringLiteral("CEKB"),
         QStringLiteral("BOREFNO"), QStringLiteral("S")},
    };
    return k;
}

// An ISLEMTUR list as one condition of equality tests.
QString islemTurleri(const QStringList& turler)
{
    // {"42","43"} becomes: and (H.ISLEMTUR='42' or H.ISLEMTUR='43'). The codes go into the
    // statement unescaped, so pass fixed codes and not input; an empty list would leave empty
    // brackets, which is not valid SQL.
    QStringList t;
    for (const QString& k : turler) t << QStringLiteral("H.ISLEMTUR='") + k + u'\'';
    return QStringLiteral("and (") + t.join(QStringLiteral(" or ")) + u')';
}

// Gives the field type of a listed column by its name: D for a date, F for a number, V for text. A
// numeric column added to a select list must be named here too, or mhListe_Refresh creates it as
// text. The comparison is case-sensitive.
QChar alanTipi(const QString& ad)
{
    static const QStringList sayilar{"REFNO", "BREFNO", "BOREFNO", "FISNO", "TUTAR", "TUTARTL", "MHFISNO", "GENTOP",
                                     "GENTOPC", "TAHKDVPAY", "TAHKDVPAYDA", "KDVTOP", "XGRUP"};
    if (ad == QLatin1String("HTARIH") || ad == QLatin1String("TARIH")) return u'D';
    return sayilar.contains(ad) ? u'F' : u'V';
}

// The debit and credit accounts of a current-account movement by its kind and side.
struct Taraflar {
    // The two numbers below index the hesap and masraf arrays of the rule that fills them, so in
    // mhBankaEnt 0 stands for the bank's account instead of the card's.
    QString fisTuru;
    int borc, alacak; // 0 card, 1 counter, 2 cash
};

} // namespace

// An unknown number is an error here, while the search by letter below answers null and leaves the
// decision to its caller.
const EntegrasyonKaynagi& entegrasyonKaynagi(int no)
{
    for (const EntegrasyonKaynagi& k : kaynaklar())
        if (k.no == no) return k;
    throw DbError(QStringLiteral("Entegrasyon kaynağı tanımlı değil: %1").arg(no));
}

// Sources 4 and 5 share the letter F, so F finds 4. That is enough for reading a voucher's
// movements back, because both have the same table, key and select list.
const EntegrasyonKaynagi* entegrasyonKaynagiHarf(const QString& harf)
{
    for (const EntegrasyonKaynagi& k : kaynaklar())
        if (k.kaynak == harf) return &k;
    return nullptr;
}

// An unknown source number throws before the object exists. The first currency of the session is
// taken as the local one; kur, the merged lines and the voucher headings all rely on it.
IntegrationRun::IntegrationRun(Database& db, int kaynak) : Kaynak(entegrasyonKaynagi(kaynak)), m_db(db)
{
    m_yerel = session().DovizKodlari[0];
}

namespace {

// The parts of a source's statements: its date column, select list and from lines.
struct KaynakSorgusu {
    // tarih carries the H. prefix because it goes straight into conditions and sorting;
    // entegreFisSorgusu cuts the prefix off to get the field's name.
    QString tarih, secim, kimden;
};

// Every select list delivers the source's key under the name REFNO, which lets ikiSatir read it
// without knowing the source. The main table must keep the alias H, since listeSql and
// entegreFisSorgusu add conditions and sorting on it.
KaynakSorgusu kaynakSorgusu(int no)
{
    switch (no) {
    case 0:
        // The joined MUHKODU and MASMERKOD are the cash side of a movement. The outer join keeps
        // movements that have no cash desk, which an inner join would drop from the list.
        return {QStringLiteral("H.HTARIH"),
                QStringLiteral("H.CREFNO as REFNO,H.HTARIH,H.KODU,H.ICINSI,H.BA,H.KA,H.KHKODU,H.CACIKLAMA,H.DOVKOD,"
                               "H.TUTAR,H.TUTARTL,H.KASAKOD\n,K.MUHKODU,K.MASMERKOD"),
                QStringLiteral("from CARIHAR H\nLEFT OUTER JOIN KASAM K ON H.KASAKOD=K.KASAKOD")};
    case 1:
        return {QStringLiteral("H.TARIH"),
                QStringLiteral("H.BREFNO as REFNO,H.BREFNO,H.ISLEMTUR,H.TARIH,H.BKODU,H.KODU,H.KHBKODU,H.HESTUR,H.BA,"
                               "H.KA,H.ACIKLAMA,H.DOVKOD,H.TUTAR,H.TUTARTL,H.EVRAK\n,H.MHFISNO,K.MUHKODU,K.MASMERKOD"),
                QStringLiteral("from BANKAH H\nLEFT OUTER JOIN KASAM K ON H.KASAKOD=K.KASAKOD")};
    case 2:
    case 6:
        return {QStringLiteral("H.TARIH"),
                QStringLiteral("H.BOREFNO as REFNO,H.BOREFNO,H.ISLEMTUR,H.TARIH,H.BKODU,H.KODU,H.ACIKLAMA,H.DOVKOD,"
                               "H.TUTAR,H.TUTARTL,H.EVRAK\n,H.MHFISNO"),
                QStringLiteral("from ") + entegrasyonKaynagi(no).tablo + QStringLiteral(" H")};
    case 3:
        return {QStringLiteral("H.TARIH"),
                QStringLiteral("H.REFNO,H.ISLEMTUR,H.TARIH,H.BKODU,H.KODU,H.ACIKLAMA,H.DOVKOD,H.TUTAR,H.TUTARTL,"
                               "H.EVRAKNO\n,H.MHFISNO"),
                QStringLiteral("from KKM H")};
    default: // 4 purchase, 5 sales invoices
        return {QStringLiteral("H.TARIH"),
                QStringLiteral("H.FISNO as REFNO,H.FISNO,H.TARIH,H.KODU,H.FISTURU,H.GC,H.ACIKLAMA,H.DOVKOD,H.GENTOP,"
                               "H.GENTOPC,H.KAPALIFAT,H.EVRAKNO\n,H.TAHKDVPAY,H.TAHKDVPAYDA,H.KDVTOP,H.MHFISNO"),
                QStringLiteral("from STKFIS H")};
    }
}

} // namespace

QString entegreFisSorgusu(const QString& kaynak, QString* tarihAlani)
{
    const EntegrasyonKaynagi* k = entegrasyonKaynagiHarf(kaynak);
    if (!k) return {};
    // For source 0 the list is changed by text replacement: the start of its select list in
    // kaynakSorgusu must stay exactly as searched for below, or CFISNO would silently be missing
    // from the result.
    KaynakSorgusu q = kaynakSorgusu(k->no);
    // The voucher's current-account movements name their account voucher.
    if (k->no == 0) q.secim.replace(QStringLiteral("H.CREFNO as REFNO,"), QStringLiteral("H.CREFNO as REFNO,H.CFISNO,"));
    // H.HTARIH becomes HTARIH. On an unknown letter the function has already returned an empty
    // text and tarihAlani keeps its old value.
    if (tarihAlani) *tarihAlani = q.tarih.mid(2);
    return QStringLiteral("select ") + q.secim + u'\n' + q.kimden + QStringLiteral("\nwhere H.MHFISNO=:MHFISNO\norder by ")
           + q.tarih + QStringLiteral(",H.") + k->anahtar;
}

// Can be called again on the same dataset for another source: the old fields are dropped first,
// because the columns differ from source to source. An unknown letter leaves the dataset closed
// and without fields.
void entegreFisleriAc(QueryDataSet& qry, const QString& kaynak, double fisNo)
{
    qry.Close();
    qry.clearFields();
    QString tarih;
    qry.SQL = entegreFisSorgusu(kaynak, &tarih);
    if (qry.SQL.isEmpty()) return;
    qry.addField(tarih, u'D'); // a date also where the engine returns text
    qry.Parameters = {{QStringLiteral("MHFISNO"), fisNo}};
    qry.ChunkSize = 5000;
    qry.Open();
}

// Builds the list statement from the source's parts, a condition and a group number. Its parameter
// names are bound in listeParametreleri, so the two must change together. SEC has to stay the
// first column, as mhListe_Refresh writes the mark to index 0.
QString IntegrationRun::listeSql() const
{
    const Dialect& d = m_db.dialect();
    const QString anahtar = QStringLiteral("H.") + Kaynak.anahtar;
    const KaynakSorgusu q = kaynakSorgusu(Kaynak.no);
    QString kosul;
    // Null and 0 both mean not yet posted. muhfis_upd repeats the same test when it writes, since
    // a row may be posted between listing and writing.
    const QString mhfisno = QStringLiteral("and COALESCE(H.MHFISNO,0)=0");
    switch (Kaynak.no) {
    case 0:
        // A transfer is stored as two movements naming each other in KHREFNO, and one voucher
        // covers both. Only the lower number is listed: 10 pointing to 11 passes as 10<11, while
        // 11 pointing to 10 fails. A movement with no counterpart, null or 0, passes by the last
        // test.
        kosul = QStringLiteral("where H.KA='C' and (H.ICINSI='N' or H.ICINSI='D') and H.HTARIH >= :TARIH1 and "
                               "H.HTARIH < :TARIH2\n")
                + mhfisno
                + QStringLiteral("\nand ((COALESCE(H.KHREFNO,0)>0 and H.CREFNO<COALESCE(H.KHREFNO,0)) or "
                                 "COALESCE(H.KHREFNO,0)=0)");
        break;
    case 1:
        // The kinds here must match the branches of mhBankaEnt: a kind added only here would be
        // listed and then passed over without a line or a warning. The KHBREFNO test keeps one
        // movement of a pair, as for current accounts.
        kosul = QStringLiteral("where H.KA='B'\n")
                + islemTurleri({"31", "32", "33", "34", "35", "36", "39", "40", "41", "42", "43", "44", "45", "46", "47"})
                + QStringLiteral("\nand H.TARIH >= :TARIH1 and H.TARIH < :TARIH2\n") + mhfisno
                + QStringLiteral("\nand ((COALESCE(H.KHBREFNO,0)>0 and H.BREFNO<COALESCE(H.KHBREFNO,0)) or "
                                 "COALESCE(H.KHBREFNO,0)=0)");
        break;
    case 2:
    case 6:
        // The condition 1=1 is there so that the kind list, which starts with "and", has something
        // to follow. These kinds must match the branches of bordroEnt.
        kosul = QStringLiteral("where 1=1\n")
                + islemTurleri({"51", "52", "53", "55", "56", "57", "58", "59", "60", "61", "62", "64", "65"})
                + QStringLiteral("\nand H.TARIH >= :TARIH1 and H.TARIH < :TARIH2\n") + mhfisno;
        break;
    case 3:
        kosul = QStringLiteral("where 1=1\nand (H.ISLEMTUR='42' or H.ISLEMTUR='43')\n"
                               "and H.TARIH >= :TARIH1 and H.TARIH < :TARIH2\n")
                + mhfisno;
        break;
    default: // 4 purchase, 5 sales invoices
        // Slips without a positive total are left out. The parameter names differ between purchase
        // and sales, and listeParametreleri binds just the pair that the source's statement names.
        kosul = Kaynak.no == 4 ? QStringLiteral("where COALESCE(H.GENTOPC,0)>0 and (H.FISTURU=:ALIS or H.FISTURU=:IADEAL)")
                               : QStringLiteral("where COALESCE(H.GENTOPC,0)>0 and (H.FISTURU=:SATIS or "
                                                "H.FISTURU=:IADEVER)");
        kosul += QStringLiteral("\nand H.TARIH >= :TARIH1 and H.TARIH < :TARIH2 ") + mhfisno;
        break;
    }
    // XGRUP decides which movements share a voucher. For day 15 it is 2 when Grup is 0 (days 1-10,
    // 11-20 and 21-31), 15 when Grup is 1, and the movement's own key when Grup is 2, which gives
    // one voucher per movement. GRUP1 to GRUP3 all carry the same Grup value.
    const QString gun = d.dayOf(q.tarih);
    const QString grup = QStringLiteral(",(case when 0=:GRUP1 then\n"
                                        "  (case WHEN %1<11 THEN 1\n"
                                        "        WHEN %1<21 THEN 2\n"
                                        "        WHEN %1<32 THEN 3\n"
                                        "   END)\n"
                                        " when 1=:GRUP2 then %1\n"
                                        " when 2=:GRUP3 then %2\n"
                                        " END) AS XGRUP")
                             .arg(gun, anahtar);
    // The key after the date keeps rows of one moment in a fixed order.
    return QStringLiteral("select 'E' AS SEC,") + q.secim + u'\n' + grup + u'\n' + q.kimden + u'\n' + kosul
           + QStringLiteral("\norder by ") + q.tarih + u',' + anahtar;
}

// Binds the names that listeSql uses. The end is exclusive: for a Tarih2 of 31 January, TARIH2 is
// 1 February at 00:00, and a movement of 31 January 17:30 still falls below it.
Params IntegrationRun::listeParametreleri() const
{
    // The whole last day: the stored dates carry times.
    Params p{{QStringLiteral("TARIH1"), QDateTime(Tarih1, QTime(0, 0))},
             {QStringLiteral("TARIH2"), QDateTime(Tarih2.addDays(1), QTime(0, 0))},
             {QStringLiteral("GRUP1"), Grup},
             {QStringLiteral("GRUP2"), Grup},
             {QStringLiteral("GRUP3"), Grup}};
    // Translates a slip type's code into the value stored in STKFIS.FISTURU. mhFatEnt goes the
    // other way, from FISTURU back to the same four codes.
    const auto tur = [](const char* kod) { return stokFisTipiKod(QLatin1String(kod))->fisTuru; };
    if (Kaynak.no == 4) {
        p.push_back({QStringLiteral("ALIS"), tur("03")});
        p.push_back({QStringLiteral("IADEAL"), tur("07")});
    } else if (Kaynak.no == 5) {
        p.push_back({QStringLiteral("SATIS"), tur("04")});
        p.push_back({QStringLiteral("IADEVER"), tur("08")});
    }
    return p;
}

// Loads the list into qchM with every row marked. It returns false, leaving the old list as it
// was, when the two dates lie in different months.
bool IntegrationRun::mhListe_Refresh()
{
    // Groups by day or ten days carry no month: 5 January and 5 February would both get XGRUP 5
    // and end in one voucher. The one-month limit prevents that.
    if (Tarih1.year() != Tarih2.year() || Tarih1.month() != Tarih2.month()) {
        u4Uyari(QStringLiteral("Farklı ay girmeyiniz"));
        return false;
    }
    Query qch(m_db, listeSql());
    qch.setStreaming(true);
    qch.bind(listeParametreleri());
    qch.exec();
    qchM.DisableControls();
    qchM.Close();
    // The columns depend on the source, so the fields are rebuilt from the result's own column
    // names on each refresh.
    qchM.clearFields();
    for (int i = 0; i < qch.columnCount(); ++i) {
        const QString ad = qch.columnName(i);
        const QChar tip = ad == QLatin1String("SEC") ? u'C' : alanTipi(ad);
        qchM.addField(ad, tip, tip == u'V' ? 255 : tip == u'C' ? 1 : 0);
    }
    qchM.Open();
    const int n = qchM.fieldCount();
    DataSet::Row r(n);
    while (qch.next()) {
        // Each value is converted to its field's type before it is stored, so that text, number
        // and date can read it alike whatever type the engine returned. The row buffer r is
        // reused, which works because every cell is assigned anew.
        for (int i = 0; i < n; ++i) r[i] = qchM.field(i).normalize(qch.value(i));
        r[0] = kOnay;
        qchM.appendRow(r);
    }
    qchM.EnableControls();
    qchM.First();
    return true;
}

void IntegrationRun::listeKapat()
{
    qchM.Close();
}

// Gives all rows the same mark. RecNo counts from 1, unlike the row numbers of text, number and
// date.
void IntegrationRun::TopluSec(const QString& sec)
{
    if (!qchM.Active()) return;
    const int yer = qchM.RecNo();
    qchM.DisableControls();
    const int secim = qchM.FieldByName(QStringLiteral("SEC")).index();
    for (int r = 1; r <= qchM.RecordCount(); ++r) {
        qchM.setRecNo(r);
        qchM.Edit();
        qchM.setFieldValue(secim, sec);
        qchM.Post();
    }
    // The loop ends on the last record, so the user's place is restored; with fewer than two rows
    // there is no other place to return to.
    if (qchM.RecordCount() >= 2) qchM.setRecNo(yer);
    qchM.EnableControls();
}

// row counts from 0 as in the grid, hence the +1 for setRecNo. A row out of range or a closed list
// is ignored.
void IntegrationRun::secimDegistir(int row)
{
    if (!qchM.Active() || row < 0 || row >= qchM.RecordCount()) return;
    qchM.setRecNo(row + 1);
    Field& sec = qchM.FieldByName(QStringLiteral("SEC"));
    const QString yeni = sec.asString() == kOnay ? kRed : kOnay;
    qchM.Edit();
    sec.setValue(yeni);
    qchM.Post();
}

// text, number and date read a cell by its row, counted from 0, and its column name. A rule may
// ask only for columns that its own source's select list delivers.
QString IntegrationRun::text(int row, const char* field) const
{
    return qchM.rowValue(row, qchM.FieldByName(QLatin1String(field))).toString();
}

double IntegrationRun::number(int row, const char* field) const
{
    return qchM.rowValue(row, qchM.FieldByName(QLatin1String(field))).toDouble();
}

QDateTime IntegrationRun::date(int row, const char* field) const
{
    return qchM.rowValue(row, qchM.FieldByName(QLatin1String(field))).toDateTime();
}

// Keeps at most 200 characters. RefNo names the source movement concerned, or is 0 when the
// warning is about the whole run.
void IntegrationRun::UyariEkle(const QString& Uyari, double RefNo)
{
    tmpUyari.push_back({Uyari.left(200), RefNo});
}

void IntegrationRun::MesajEkle(const QString& Mesaj)
{
    tmpMesaj << Mesaj.left(200);
}

// Returns true when no list is open, since there was nothing to fail; otherwise it reports
// m_tamam, which kuralBasla sets and a failed write clears. The list is closed after success and
// failure alike, so it must be refreshed before the next run.
bool IntegrationRun::btnfisolusturClick()
{
    m_yazilan = 0;
    if (!qchM.Active()) return true;
    bool tamam = true;
    {
        // The cache lives for this block only and is gone before the list is closed, so nothing
        // kept in it reaches the next run.
        PostingRunCache cache(m_db);
        switch (Kaynak.no) {
        case 0: mhCarEnt(); break;
        case 1: mhBankaEnt(); break;
        case 2: mhCekEnt(); break;
        case 3: mhKredikEnt(); break;
        case 4:
        case 5: mhFatEnt(); break;
        case 6: mhSenEnt(); break;
        default: break;
        }
        tamam = m_tamam;
    }
    qchM.Close();
    return tamam;
}

// Must come first in a rule. m_satirYeri holds positions in tmpFish, so both have to be emptied
// together: a position left from an earlier run would point to a wrong line or past the end. The
// description settings are read once here and stay the same for the whole run.
void IntegrationRun::kuralBasla()
{
    for (int i = 0; i < 6; ++i) m_acik[i] = u4ParamOku(QStringLiteral("MUHENT_ACIK%1").arg(i + 1));
    tmpUyari.clear();
    tmpMesaj.clear();
    tmpFism.clear();
    tmpFish.clear();
    tmpFish2.clear();
    m_satirYeri.clear();
    m_bagli.clear();
    m_tamam = true;
    MesajEkle(Kaynak.baslik + QStringLiteral(" inceleniyor"));
}

// Derives the rate from the two stored amounts: 100 in foreign currency worth 3250 local gives
// 32.5. An amount of 0 yields rate 1 instead of a division by zero.
double IntegrationRun::kur(const QString& dovKod, double tutar, double tutarTL) const
{
    if (dovKod == m_yerel) return 1;
    return tutar != 0 ? tutarTL / tutar : 1;
}

QString IntegrationRun::aciklama(const QString& on, double refNo, const QDateTime& tarih, const QString& acik,
                                 const QString& evrak, const QString& kodu) const
{
    QString s;
    mhSatirAciklamasi(on, m_acik[0], m_acik[1], m_acik[2], m_acik[3], m_acik[4], m_acik[5], refNo, tarih, acik,
                      evrak, kodu, s);
    return s;
}

// The form for movements that make one pair: currency and both amounts come from the listed row
// itself, and the debit line is number 1. bordroEnt uses the longer form, as its amounts belong to
// the papers and not to the slip.
void IntegrationRun::ikiSatir(const QString& fisTuru, const QString& borcHesap, const QString& borcMasraf,
                              const QString& alacakHesap, const QString& alacakMasraf, double borcAnahtar,
                              double alacakAnahtar, int row, const QDateTime& tarih, const QString& acik)
{
    ikiSatir(fisTuru, {borcHesap, borcMasraf}, {alacakHesap, alacakMasraf}, borcAnahtar, alacakAnahtar, 1, row, tarih,
             acik, text(row, "DOVKOD"), number(row, "TUTAR"), number(row, "TUTARTL"));
}

void IntegrationRun::ikiSatir(const QString& fisTuru, const EntHesap& borc, const EntHesap& alacak,
                              double borcAnahtar, double alacakAnahtar, int borcSatirNo, int row,
                              const QDateTime& tarih, const QString& acik, const QString& dovKod, double tutar,
                              double tutarTL)
{
    // The same rate and amounts go to both lines, so the pair balances in its own currency and in
    // local currency. Both also carry the row's XGRUP and REFNO, which keeps them in one voucher
    // and ties them to one source movement.
    const double dovKur = kur(dovKod, tutar, tutarTL);
    const double xgrup = number(row, "XGRUP"), refNo = number(row, "REFNO");
    muhfis_har_ekle_2t(fisTuru, borc.kod, borcAnahtar, 0, tarih, borc.masraf, acik, dovKod, dovKur, tutar, 0, tutarTL,
                       0, 0, borcSatirNo, 0, xgrup, refNo);
    muhfis_har_ekle_2t(fisTuru, alacak.kod, alacakAnahtar, 0, tarih, alacak.masraf, acik, dovKod, dovKur, 0, tutar, 0,
                       tutarTL, 1, 2, 0, xgrup, refNo);
}

void IntegrationRun::mhCarEnt()
{
    kuralBasla();
    const QString cari = QStringLiteral("30");
    isaretliSatirlar([&](int row, int sayac) {
        // hesap and masraf are filled for all three sides first, and t then picks two of them by
        // index. A counter without a code leaves its account empty; if t picks it,
        // muhfis_har_ekle_2t puts the line on the placeholder and adds a warning.
        const QString kodu = text(row, "KODU"), khKodu = text(row, "KHKODU");
        QString hesap[3], masraf[3]; // card, counter, cash
        mhCariHesapBul(cari, kodu, hesap[0], masraf[0]);
        if (!khKodu.trimmed().isEmpty()) mhCariHesapBul(cari, khKodu, hesap[1], masraf[1]);
        hesap[2] = text(row, "MUHKODU");
        masraf[2] = text(row, "MASMERKOD");
        const QString icinsi = text(row, "ICINSI"), ba = text(row, "BA");
        Taraflar t;
        // ICINSI N is settled in cash, anything else against the counter account. BA names the
        // card's side: N with A debits cash and credits the card under voucher kind 52, N with B
        // does the reverse under 53.
        if (icinsi == QLatin1String("N") && ba == QLatin1String("A")) t = {QStringLiteral("52"), 2, 0};
        else if (icinsi == QLatin1String("N") && ba == QLatin1String("B")) t = {QStringLiteral("53"), 0, 2};
        else if (ba == QLatin1String("B")) t = {QStringLiteral("54"), 0, 1};
        else t = {QStringLiteral("54"), 1, 0};
        const QDateTime tarih = date(row, "HTARIH");
        const double refNo = number(row, "REFNO");
        const QString acik =
            aciklama(QStringLiteral("Ch.Ref:"), refNo, tarih, text(row, "CACIKLAMA"), QString(), kodu);
        // Both lines get the same key, sayac + 1. They always fall into the same voucher, so the
        // link found by that key receives the same number from either line.
        ikiSatir(t.fisTuru, hesap[t.borc], masraf[t.borc], hesap[t.alacak], masraf[t.alacak], sayac + 1, sayac + 1,
                 row, tarih, acik);
    });
    kuralBitir();
}

void IntegrationRun::mhBankaEnt()
{
    kuralBasla();
    const QString banka = QStringLiteral("50");
    isaretliSatirlar([&](int row, int sayac) {
        const QString bKodu = text(row, "BKODU"), kodu = text(row, "KODU"), khbKodu = text(row, "KHBKODU");
        const QString tur = text(row, "ISLEMTUR");
        QString hesap[3], masraf[3]; // bank, counter, cash
        mhBankaHesapBul(banka, bKodu, hesap[0], masraf[0]);
        // The first match wins: a current account, then a second bank, then an account of the bank
        // itself chosen by the movement's kind. The order matters, because a kind such as 40 uses
        // the bank's own slot only when neither code is filled.
        if (!kodu.trimmed().isEmpty()) mhCariHesapBul(QStringLiteral("30"), kodu, hesap[1], masraf[1]);
        else if (!khbKodu.trimmed().isEmpty()) mhBankaHesapBul(banka, khbKodu, hesap[1], masraf[1]);
        else if (tur == QLatin1String("39") || tur == QLatin1String("47"))
            mhBankaHesapBul(QStringLiteral("55"), bKodu, hesap[1], masraf[1]);
        else if (tur == QLatin1String("40")) mhBankaHesapBul(QStringLiteral("56"), bKodu, hesap[1], masraf[1]);
        else if (tur == QLatin1String("41")) mhBankaHesapBul(QStringLiteral("41"), bKodu, hesap[1], masraf[1]);
        hesap[2] = text(row, "MUHKODU");
        masraf[2] = text(row, "MASMERKOD");
        // Kinds whose counter account is debited and those whose bank account is debited, all
        // under voucher kind 54. Kind 33 debits the counter and credits the bank; kind 34 does the
        // opposite. The kinds settled in cash, 31, 44 and 32, are taken out first.
        static const QStringList karsiBorc{"33", "36", "39", "41", "43", "46", "47"};
        static const QStringList bankaBorc{"34", "35", "40", "42", "45"};
        Taraflar t;
        if (tur == QLatin1String("31") || tur == QLatin1String("44")) t = {QStringLiteral("53"), 0, 2};
        else if (tur == QLatin1String("32")) t = {QStringLiteral("52"), 2, 0};
        else if (karsiBorc.contains(tur)) t = {QStringLiteral("54"), 1, 0};
        else if (bankaBorc.contains(tur)) t = {QStringLiteral("54"), 0, 1};
        else return; // the listing offers no other kind
        const QDateTime tarih = date(row, "TARIH");
        const QString acik = aciklama(QStringLiteral("Banka.Ref:"), number(row, "BREFNO"), tarih,
                                      text(row, "ACIKLAMA"), text(row, "EVRAK"), kodu);
        ikiSatir(t.fisTuru, hesap[t.borc], masraf[t.borc], hesap[t.alacak], masraf[t.alacak], sayac + 1, sayac + 1,
                 row, tarih, acik);
    });
    kuralBitir();
}

void IntegrationRun::mhKredikEnt()
{
    kuralBasla();
    isaretliSatirlar([&](int row, int k) {
        const QString bKodu = text(row, "BKODU"), kodu = text(row, "KODU");
        QString bankaHesap, bankaMasraf, kartHesap, kartMasraf;
        mhBankaHesapBul(QStringLiteral("50"), bKodu, bankaHesap, bankaMasraf);
        if (!kodu.trimmed().isEmpty()) mhCariHesapBul(QStringLiteral("30"), kodu, kartHesap, kartMasraf);
        const QDateTime tarih = date(row, "TARIH");
        const QString acik = aciklama(QStringLiteral("KKSlip.Ref:"), number(row, "REFNO"), tarih,
                                      text(row, "ACIKLAMA"), text(row, "EVRAKNO"), kodu);
        // Debit and credit get separate keys: the first marked row uses 1 and 2, the second 3 and
        // 4. The link of the movement keeps the key of the line added first, the debit, unless
        // that line merged into an earlier one.
        const double ilk = 2.0 * k + 1, ikinci = 2.0 * k + 2;
        // Kind 42 debits the bank and credits the current account. The list offers 43 as the other
        // kind, which swaps the two sides.
        if (text(row, "ISLEMTUR") == QLatin1String("42"))
            ikiSatir(QStringLiteral("54"), bankaHesap, bankaMasraf, kartHesap, kartMasraf, ilk, ikinci, row, tarih,
                     acik);
        else
            ikiSatir(QStringLiteral("54"), kartHesap, kartMasraf, bankaHesap, bankaMasraf, ilk, ikinci, row, tarih,
                     acik);
    });
    kuralBitir();
}

// What separates a cheque run from a note run, so that bordroEnt can serve both. The slots are
// asked from the bank's accounts, the sets from the general account links.
struct IntegrationRun::Bordro {
    const char* hareket; // the papers of a slip
    const char* kart;    // the paper cards
    const char* on;      // description prefix
    const char* tahsil;  // bank slot: papers given for collection
    const char* kendi;   // bank slot: own papers
    const char* firma;   // set: firm papers
    const char* musteri; // set: customer papers
    const char* karsiz;  // set: bounced papers
};

void IntegrationRun::mhCekEnt()
{
    static const Bordro cek{"CEKH", "CEKM", "ÇekB.Ref:", "52", "53", "60", "61", "64"};
    bordroEnt(cek);
}

// Notes are read from the same paper tables as cheques; the description prefix and the account
// codes are what differ.
void IntegrationRun::mhSenEnt()
{
    static const Bordro senet{"CEKH", "CEKM", "SenetB.Ref:", "92", "93", "80", "81", "84"};
    bordroEnt(senet);
}

// Posts one debit and credit pair per paper of a slip, not per slip. The slip's kind chooses the
// two accounts: diger is on the debit and kart on the credit, unless kartBorc turns them round.
void IntegrationRun::bordroEnt(const Bordro& b)
{
    kuralBasla();
    // Needed for kind 56 alone, where the cash account comes from this setting and not from a
    // card.
    const QString kasaHesap = u4ParamOku(QStringLiteral("MUH_KASAKODU"));
    // The papers of a slip with their cards in one read; a paper without its card is skipped.
    Query evraklar(m_db, QStringLiteral("select M.EREFNO,M.BKODU,M.FIRCEK,M.TUTAR,M.DOVKOD,M.TUTARTL\nfrom ")
                             + QLatin1String(b.hareket) + QStringLiteral(" H\nleft outer join ")
                             + QLatin1String(b.kart)
                             + QStringLiteral(" M on M.EREFNO=H.EREFNO\nwhere H.BOREFNO = :BOREFNO\norder by H.EHREFNO"));
    struct Evrak {
        QString bKodu, dovKod;
        bool kendi;
        double tutar, tutarTL;
    };
    const auto banka = [](const char* slot, const QString& bKodu) {
        EntHesap h;
        mhBankaHesapBul(QLatin1String(slot), bKodu, h.kod, h.masraf);
        return h;
    };
    const auto set = [](const char* kod) {
        EntHesap h;
        mhBaglantiHesapBul(QLatin1String(kod), h.kod, h.masraf);
        return h;
    };
    int n = 0; // the papers of the run
    isaretliSatirlar([&](int row, int) {
        const QString kodu = text(row, "KODU"), bKodu = text(row, "BKODU"), tur = text(row, "ISLEMTUR");
        EntHesap cari;
        if (!kodu.trimmed().isEmpty()) mhCariHesapBul(QStringLiteral("30"), kodu, cari.kod, cari.masraf);
        const QDateTime tarih = date(row, "TARIH");
        const double boRefNo = number(row, "BOREFNO");
        const QString acik =
            aciklama(QString::fromUtf8(b.on), boRefNo, tarih, text(row, "ACIKLAMA"), text(row, "EVRAK"), kodu);
        // The query is bound anew for each slip, so its rows are copied out before the accounts
        // are looked up. Values are taken by position, with FIRCEK at 2 and DOVKOD at 4: a change
        // in the select order must be repeated here.
        std::vector<Evrak> liste;
        evraklar.bind(QStringLiteral("BOREFNO"), boRefNo);
        evraklar.exec();
        while (evraklar.next())
            if (!evraklar.value(0).isNull())
                liste.push_back({evraklar.value(1).toString(), evraklar.value(4).toString(),
                                 evraklar.value(2).toString() == kOnay, evraklar.value(3).toDouble(),
                                 evraklar.value(5).toDouble()});
        int k = 0; // the slip's papers with lines
        for (const Evrak& e : liste) {
            // Without a branch changing it, kart is the slip's current account. diger starts
            // empty, and if it stays empty its line goes to the placeholder account with a
            // warning.
            EntHesap kart = cari, diger;
            bool kartBorc = false; // the card side on the debit
            if (tur == QLatin1String("51") || tur == QLatin1String("60")) {
                diger = set(b.musteri);
            } else if (tur == QLatin1String("52")) {
                // For a paper given out, an own one credits the slot of the bank it is drawn on,
                // e.bKodu from the paper's card; any other credits the firm set. The current
                // account is debited in both cases.
                diger = e.kendi ? banka(b.kendi, e.bKodu) : set(b.firma);
                kartBorc = true;
            } else if (tur == QLatin1String("53")) {
                // Here the bank is the slip's bKodu, the one that receives the papers, and not the
                // paper's own. Its collection account is debited and the customer set credited.
                diger = banka(b.tahsil, bKodu);
                kart = set(b.musteri);
            } else if (tur == QLatin1String("55")) {
                diger = set(b.musteri);
                kartBorc = true;
            } else if (tur == QLatin1String("56")) {
                diger = set(b.musteri);
                // The cash account replaces the current account, yet the cost code of the current
                // account is kept for the line.
                kart = {kasaHesap, cari.masraf};
                kartBorc = true;
            } else if (tur == QLatin1String("57")) {
                diger = banka("50", bKodu);
                kart = banka(b.tahsil, bKodu);
            } else if (tur == QLatin1String("58")) {
                diger = set(b.karsiz);
                kart = set(b.firma);
            } else if (tur == QLatin1String("59")) {
                diger = set(b.karsiz);
                kart = banka(b.tahsil, bKodu);
            } else if (tur == QLatin1String("61")) {
                diger = set(b.musteri);
                kart = banka(b.tahsil, bKodu);
            } else if (tur == QLatin1String("62")) {
                diger = set(b.karsiz);
            } else if (tur == QLatin1String("64")) {
                if (e.kendi) diger = banka(b.kendi, e.bKodu);
            } else if (tur == QLatin1String("65")) {
                if (e.kendi) {
                    diger = banka("50", bKodu);
                    kart = banka(b.kendi, e.bKodu);
                }
                kartBorc = true;
            } else {
                return; // the listing offers no other kind
            }
            // n counts papers over the whole run and makes the line keys unique: the third paper,
            // n = 2, gets 5 and 6. k starts again with each slip and numbers the debit lines
            // inside it, so the second paper of a slip has 3.
            ikiSatir(QStringLiteral("54"), kartBorc ? kart : diger, kartBorc ? diger : kart, 2.0 * n + 1,
                     2.0 * n + 2, 2 * k + 1, row, tarih, acik, e.dovKod, e.tutar, e.tutarTL);
            ++k;
            ++n;
        }
    });
    kuralBitir();
}

// Posts an invoice as one current-account line against a goods line and, where there is VAT, a VAT
// line per stock line. For types that debit goods, the current account is credited last; for the
// others it is debited first. A final line takes up any difference from the VAT total of the slip.
void IntegrationRun::mhFatEnt()
{
    kuralBasla();
    // By the kind's code: the goods and VAT sets, and whether goods and VAT are debits.
    struct Tur {
        const char* kod;
        const char* mal;
        const char* kdv;
        bool malBorc;
    };
    static const Tur turler[] = {
        {"03", "01", "70", true}, {"07", "03", "72", true}, {"04", "02", "71", false}, {"08", "04", "73", false}};
    Query satirlar(m_db, QStringLiteral("select STOKKOD,DOVKOD,TUTAR,TUTARTL,KDV,NETTUTAR\nfrom STOKHAR where FISNO = "
                                        ":FISNO\norder by REFNO"));
    struct Satir {
        QString stokKod;
        double kdv, net;
    };
    const int ondalik = session().TutarOndalik;
    int n = 0; // the line number over the run
    isaretliSatirlar([&](int row, int) {
        const StokFisTipi* tip = stokFisTipiHarfsiz(text(row, "FISTURU"));
        const Tur* t = nullptr;
        for (const Tur& c : turler)
            if (tip && tip->kod == QLatin1String(c.kod)) t = &c;
        // t is set only if tip was found, which is why tip->fisTuru can be read below without
        // another test.
        if (!t) return; // other kinds are passed over
        const QString kodu = text(row, "KODU");
        const QDateTime tarih = date(row, "TARIH");
        const double fisNo = number(row, "FISNO"), xgrup = number(row, "XGRUP");
        const QString acik = aciklama(QStringLiteral("Fat.Ref:"), fisNo, tarih, text(row, "ACIKLAMA"),
                                      text(row, "EVRAKNO"), kodu);
        // Every amount is local: the lines go in the local currency at rate 1.
        const auto satir = [&](const EntHesap& h, double tutar, bool borc, int no) {
            // no serves as both line key and line number. As n runs over the whole run, it is
            // unique among the invoices too, and fisNo ties every line to its invoice.
            muhfis_har_ekle_2t(QStringLiteral("54"), h.kod, no, 0, tarih, h.masraf, acik, m_yerel, 1, borc ? tutar : 0,
                               borc ? 0 : tutar, borc ? tutar : 0, borc ? 0 : tutar, borc ? 0 : 1, no, 0, xgrup, fisNo);
        };
        EntHesap cari;
        mhCariHesapBul(QStringLiteral("30"), kodu, cari.kod, cari.masraf);
        const double genTop = number(row, "GENTOPC");
        if (!t->malBorc) satir(cari, genTop, true, ++n);

        std::vector<Satir> liste;
        satirlar.bind(QStringLiteral("FISNO"), fisNo);
        satirlar.exec();
        while (satirlar.next())
            liste.push_back({satirlar.value(0).toString(), satirlar.value(4).toDouble(), satirlar.value(5).toDouble()});
        const double pay = number(row, "TAHKDVPAY"), payda = number(row, "TAHKDVPAYDA");
        const bool tevkifat = pay > 0 && payda > 0;
        double toplam = 0; // the VAT of the lines
        // Declared outside the loop on purpose: after it, this still holds the last VAT account
        // used, which then takes the rounding difference.
        EntHesap kdvHesap;
        for (const Satir& s : liste) {
            EntHesap mal;
            mhStokHesapBul(QLatin1String(t->mal), s.stokKod, tip->fisTuru, mal.masraf, mal.kod);
            // The goods line takes n + 1 and the VAT line the number after it. n grows by 2 even
            // when there is no VAT, so a line without VAT leaves a gap in the numbers but never a
            // duplicate.
            satir(mal, s.net, t->malBorc, n + 1);
            const int oran = int(std::lround(s.kdv));
            mhKdvHesapBul(QLatin1String(t->kdv), oran, kdvHesap.kod, kdvHesap.masraf);
            // The rate was rounded to a whole number first: a net of 200 at 20 gives 200 / 100 *
            // 20 = 40, rounded to the session's decimals.
            double kdv = u4Yuvarla(ondalik, s.net / 100 * oran);
            toplam += kdv;
            n += 2;
            if (kdv > 0) {
                if (tevkifat) {
                    // The withheld share posts to the account of the reduced rate.
                    toplam -= kdv;
                    // With a share of 5 in 10, a VAT of 40 becomes 5 * (40 / 10) = 20. The full 40
                    // was taken out of toplam just before and the 20 goes in, so the sum matches
                    // what is really posted.
                    kdv = u4Yuvarla(ondalik, pay * (kdv / payda));
                    toplam += kdv;
                    // Multiplies before the whole-number division, which drops the fraction: 5 *
                    // 20 / 10 gives 10, and 7 * 18 / 10 gives 12.
                    const int indirgenmis = int(std::llround(pay) * oran / std::llround(payda));
                    mhKdvHesapBul(QLatin1String(t->kdv), indirgenmis, kdvHesap.kod, kdvHesap.masraf);
                }
                satir(kdvHesap, kdv, t->malBorc, n);
            }
        }
        const double kdvTop = number(row, "KDVTOP");
        // Floating noise of the sum is no difference; any real one is, down to a line of 0.
        if (std::fabs(kdvTop - toplam) > 1e-9) {
            // A KDVTOP of 40.01 against lines of 40.00 posts 0.01 to the last VAT account; 39.99
            // posts -0.01 on the same side. An invoice without stock lines has no VAT account, so
            // its whole VAT total goes to the current account without a cost code.
            const EntHesap yuvarlama = liste.empty() ? EntHesap{cari.kod, QString()} : kdvHesap;
            satir(yuvarlama, u4Yuvarla(ondalik, kdvTop - toplam), t->malBorc, ++n);
        }
        if (t->malBorc) satir(cari, genTop, false, ++n);
    });
    kuralBitir();
}

// Calls satir for the marked rows in list order. row is the position in qchM and sayac counts
// marked rows only: with rows 0 and 2 marked the calls are (0, 0) and (2, 1). A rule that returns
// early skips just that row, and its count is still used up.
void IntegrationRun::isaretliSatirlar(const std::function<void(int row, int sayac)>& satir)
{
    int sayac = 0;
    for (int row = 0; row < qchM.RecordCount(); ++row)
        if (text(row, "SEC") == kOnay) satir(row, sayac++);
}

// The order is fixed: the headings are summed from the finished lines, and the writing step goes
// by headings, so without them it would write nothing.
void IntegrationRun::kuralBitir()
{
    tmpfis_master_create(Kaynak.kaynak);
    tmpfis_kontrol();
    tmpfis_muhfis_create(Kaynak.tablo, Kaynak.anahtar);
}

// Adds one voucher line or merges it into an earlier one. RefNo is the line's key within the run,
// HarRefNo the key of the source movement behind it. FisNo is 0 from the rules here, as the real
// number is drawn only while writing.
void IntegrationRun::muhfis_har_ekle_2t(const QString& FisTuru, const QString& HesapKodu, double RefNo, double FisNo,
                                        const QDateTime& Tarih, const QString& MasMerKod, const QString& Aciklama,
                                        const QString& DovKod, double DovKur, double Borc, double Alacak,
                                        double BorcTL, double AlacakTL, int BA, int SatirNo, double Miktar,
                                        double XGrup, double HarRefNo)
{
    QString dovKod = DovKod;
    double dovKur = DovKur, borc = Borc, alacak = Alacak;
    const QChar ayrac(0x1f);
    // Lines can merge when account, side, voucher kind and group agree. The separator keeps
    // neighbouring parts from running together, so that 1 followed by 23 cannot equal 12 followed
    // by 3.
    QString anahtar = HesapKodu + ayrac + QString::number(BA) + ayrac + FisTuru + ayrac
                      + QString::number(XGrup, 'f', 0);
    // With DovizGrupla, currency and rate join the key, the rate with 17 digits so that just equal
    // rates meet. Without it every line is turned into local currency at rate 1, and amounts of
    // different currencies may then be added up.
    if (DovizGrupla) {
        anahtar += ayrac + DovKod + ayrac + QString::number(DovKur, 'g', 17);
    } else {
        dovKod = m_yerel;
        dovKur = 1;
        borc = BorcTL;
        alacak = AlacakTL;
    }
    const bool hesapVar = !HesapKodu.trimmed().isEmpty();
    double satirAnahtari = RefNo;
    const auto bulunan = m_satirYeri.constFind(anahtar);
    if (SatirBirlestir && hesapVar && bulunan != m_satirYeri.constEnd()) {
        // Merging adds the amounts and keeps the first line's date, number and cost code. A common
        // description replaces the single one. The link below must then use the kept line's key,
        // as this movement has no line under its own.
        EntFisSatiri& s = tmpFish[size_t(*bulunan)];
        s.BORC += borc;
        s.ALACAK += alacak;
        s.BORCTL += BorcTL;
        s.ALACAKTL += AlacakTL;
        s.ACIKLAMA = QStringLiteral("Ekli belgelere istinaden");
        satirAnahtari = s.REFNO;
    } else {
        EntFisSatiri s;
        s.REFNO = RefNo;
        s.FISNO = FisNo;
        s.FISTURU = FisTuru;
        s.TARIH = Tarih;
        if (hesapVar) {
            s.HESAPKODU = HesapKodu;
        } else {
            s.HESAPKODU = kYerTutucu;
            // The line is still posted, so the voucher keeps its balance; the warning names the
            // movement whose account code has to be filled in.
            UyariEkle(QStringLiteral("Muh.kodu boş. ") + Aciklama, HarRefNo);
        }
        s.MASMERKOD = MasMerKod;
        s.ACIKLAMA = Aciklama;
        s.DOVKOD = dovKod;
        s.DOVKUR = dovKur;
        s.BORC = borc;
        s.ALACAK = alacak;
        s.BORCTL = BorcTL;
        s.ALACAKTL = AlacakTL;
        s.BA = BA;
        s.SATIRNO = SatirNo;
        s.MIKTAR = Miktar;
        s.XGRUP = XGrup;
        // Lines without an account never merge; the first line of a key is the one found.
        if (hesapVar && !m_satirYeri.contains(anahtar)) m_satirYeri.insert(anahtar, int(tmpFish.size()));
        tmpFish.push_back(std::move(s));
    }
    // One link per movement is enough, because all lines of a movement share voucher kind and
    // group and so end in the same voucher. A second link would make muhfis_upd update the row
    // twice and fail, as the first update has already filled MHFISNO.
    if (!m_bagli.contains(HarRefNo)) {
        m_bagli.insert(HarRefNo, true);
        tmpFish2.push_back({0, satirAnahtari, HarRefNo});
    }
}

// Makes one heading per voucher kind and group, with totals in local currency. It runs before the
// sort, so a heading's date comes from the first line as entered, in list order.
void IntegrationRun::tmpfis_master_create(const QString& Kaynak_)
{
    MesajEkle(QStringLiteral("Fiş masterları oluşturuluyor."));
    QHash<QString, int> yer;
    const auto anahtar = [](const QString& tur, double grup) {
        return tur + QChar(0x1f) + QString::number(grup, 'f', 0);
    };
    for (const EntFisSatiri& s : tmpFish) {
        const QString k = anahtar(s.FISTURU, s.XGRUP);
        auto it = yer.find(k);
        if (it == yer.end()) {
            EntFisBasligi h;
            h.FISTURU = s.FISTURU;
            h.DOVKOD = m_yerel;
            h.DOVKUR = 1;
            h.KAYNAK = Kaynak_;
            h.XGRUP = s.XGRUP;
            h.TARIH = s.TARIH;
            if (Grup == OnGunluk) {
                const QDate ilk = s.TARIH.date();
                const int g = int(s.XGRUP);
                // A ten-day voucher is dated at the end of its period: group 2 on the 20th, group
                // 3 on the month's last day, such as 28 or 29 in February. It is never dated after
                // the chosen range: with Tarih2 on the 25th, group 3 gets the 25th.
                QDate gun = g == 1 ? QDate(ilk.year(), ilk.month(), 10)
                            : g == 2 ? QDate(ilk.year(), ilk.month(), 20)
                                     : QDate(ilk.year(), ilk.month(), ilk.daysInMonth());
                if (Tarih2.isValid() && gun > Tarih2) gun = Tarih2;
                h.TARIH = QDateTime(gun, QTime(0, 0));
            }
            it = yer.insert(k, int(tmpFism.size()));
            tmpFism.push_back(h);
        }
        // Taken by index after the insertion, since push_back may move the headings and leave an
        // earlier reference dangling.
        EntFisBasligi& h = tmpFism[size_t(*it)];
        h.TBORCTL += s.BORCTL;
        h.TALACAKTL += s.ALACAKTL;
    }
}

// Orders the lines by the MUH_FISSIRA setting; any other value keeps the order of entry. It moves
// the elements of tmpFish, so the positions in m_satirYeri no longer hold afterwards and no line
// may be added through them.
void IntegrationRun::satirlariSirala()
{
    const QString sira = u4ParamOku(QStringLiteral("MUH_FISSIRA"));
    enum Alan { BA, HESAP, BORCTL, ALACAKTL, ACIKLAMA };
    std::vector<Alan> alanlar;
    if (sira == QStringLiteral("Hesap+Tutar+Açıklama")) alanlar = {BA, HESAP, BORCTL, ALACAKTL, ACIKLAMA};
    else if (sira == QStringLiteral("Hesap+Açıklama+Tutar")) alanlar = {BA, HESAP, ACIKLAMA, BORCTL, ALACAKTL};
    else if (sira == QLatin1String("Hesap Kodu")) alanlar = {BA, HESAP};
    else return;
    const auto karsilastir = [&](const EntFisSatiri& a, const EntFisSatiri& b) {
        // The first field that differs decides. BA leads in every ordering, which puts debits
        // before credits, and account codes and descriptions compare by Turkish rules.
        for (Alan f : alanlar) {
            int c = 0;
            switch (f) {
            case BA: c = a.BA < b.BA ? -1 : a.BA > b.BA; break;
            case HESAP: c = turkishCompare(a.HESAPKODU, b.HESAPKODU); break;
            case BORCTL: c = a.BORCTL < b.BORCTL ? -1 : a.BORCTL > b.BORCTL; break;
            case ALACAKTL: c = a.ALACAKTL < b.ALACAKTL ? -1 : a.ALACAKTL > b.ALACAKTL; break;
            case ACIKLAMA: c = turkishCompare(a.ACIKLAMA, b.ACIKLAMA); break;
            }
            if (c != 0) return c < 0;
        }
        return false;
    };
    // A stable sort keeps lines that are equal in all chosen fields in their order of entry.
    std::stable_sort(tmpFish.begin(), tmpFish.end(), karsilastir);
}

// Writes one heading and also stores the number in h. EVRAKNO and the totals must be filled in
// before the call.
double IntegrationRun::muhfis_ekle_t(EntFisBasligi& h, double fisNo)
{
    h.FISNO = fisNo;
    Query q(m_db, QStringLiteral("insert into MHFISM "
                                 "(FISNO,FISTURU,TARIH,EVRAKNO,YEVMIYENO,OZELKOD,YETKIKODU,ACIKLAMA,DOVKOD,DOVKUR,"
                                 "TBORCTL,TALACAKTL,TBORCTLBAKIYE,TALACAKTLBAKIYE,KAYNAK,KAPALI)\n"
                                 "values\n"
                                 "(:FISNO,:FISTURU,:TARIH,:EVRAKNO,:YEVMIYENO,:OZELKOD,:YETKIKODU,:ACIKLAMA,:DOVKOD,"
                                 ":DOVKUR,:TBORCTL,:TALACAKTL,:TBORCTLBAKIYE,:TALACAKTLBAKIYE,:KAYNAK,:KAPALI)"));
    q.bind(QStringLiteral("FISNO"), h.FISNO);
    q.bind(QStringLiteral("FISTURU"), h.FISTURU);
    q.bind(QStringLiteral("TARIH"), h.TARIH);
    q.bind(QStringLiteral("EVRAKNO"), h.EVRAKNO);
    q.bind(QStringLiteral("YEVMIYENO"), 0);
    q.bind(QStringLiteral("OZELKOD"), QString(QLatin1String("")));
    q.bind(QStringLiteral("YETKIKODU"), QString(QLatin1String("")));
    q.bind(QStringLiteral("ACIKLAMA"), QString(QLatin1String("")));
    q.bind(QStringLiteral("DOVKOD"), h.DOVKOD);
    q.bind(QStringLiteral("DOVKUR"), h.DOVKUR);
    q.bind(QStringLiteral("TBORCTL"), h.TBORCTL);
    q.bind(QStringLiteral("TALACAKTL"), h.TALACAKTL);
    q.bind(QStringLiteral("TBORCTLBAKIYE"), 0.0);
    q.bind(QStringLiteral("TALACAKTLBAKIYE"), 0.0);
    q.bind(QStringLiteral("KAYNAK"), h.KAYNAK);
    q.bind(QStringLiteral("KAPALI"), QStringLiteral("H"));
    q.exec();
    return h.FISNO;
}

void IntegrationRun::muhfis_upd(double FisNo, const QString& Tablo, const QString& Anahtar)
{
    // Only a row still unposted: a row another run posted meanwhile fails the whole run.
    Query q(m_db, QStringLiteral("update ") + Tablo + QStringLiteral(" set MHFISNO=:MHFISNO where ") + Anahtar
                      + QStringLiteral("=:REFNO and COALESCE(MHFISNO,0)=0"));
    for (const EntFisBaglantisi& b : tmpFish2) {
        // The links get their voucher number while the lines are written, so this may run only
        // after all lines of the voucher.
        if (b.FISNO != FisNo) continue;
        q.bind(QStringLiteral("MHFISNO"), FisNo);
        q.bind(QStringLiteral("REFNO"), b.HARREFNO);
        q.exec();
        // No row changed means that the movement was posted, or removed, since it was listed. The
        // exception undoes every voucher of the run, while the warning added here stays and tells
        // the user which movement it was.
        if (q.rowsAffected() == 0) {
            const QString no = QString::number(b.HARREFNO, 'f', 0);
            UyariEkle(QStringLiteral("Hareket başka bir muhasebe fişine işlenmiş: ") + no, b.HARREFNO);
            throw DbError(QStringLiteral("%1.%2=%3 başka bir muhasebe fişine işlenmiş").arg(Tablo, Anahtar, no));
        }
    }
}

// Writes the whole run or nothing of it. On failure it undoes the database work, resets the
// numbers in memory, clears m_tamam, shows a message and returns false, so no exception derived
// from std::exception reaches the rules.
bool IntegrationRun::tmpfis_muhfis_create(const QString& Tablo, const QString& Anahtar)
{
    m_yazilan = 0;
    MesajEkle(QStringLiteral("Fişler dosyaya yazılıyor;"));
    satirlariSirala();
    // The lines of each voucher in the sorted order, and the links of each line key.
    QHash<QString, std::vector<size_t>> satirlar;
    const auto anahtar = [](const QString& tur, double grup) {
        return tur + QChar(0x1f) + QString::number(grup, 'f', 0);
    };
    // Stores positions, so it must follow the sort. The key is built just as in
    // tmpfis_master_create; if the two differed, a heading would find no lines.
    for (size_t i = 0; i < tmpFish.size(); ++i) satirlar[anahtar(tmpFish[i].FISTURU, tmpFish[i].XGRUP)].push_back(i);
    // One line key can have several links: when movements 3 and 7 merge into the line with key 3,
    // both links carry key 3 and both source rows must be stamped.
    QMultiHash<double, size_t> baglantilar;
    for (size_t i = 0; i < tmpFish2.size(); ++i) baglantilar.insert(tmpFish2[i].REFNO, i);

    const size_t mesajlar = tmpMesaj.size();
    try {
        Transaction t(m_db, Transaction::Join);
        // With no line collected no number is drawn, and the run ends successfully with 0
        // vouchers.
        if (!tmpFism.empty()) {
            // The voucher numbers first: their counter row is the voucher-write lock, so the
            // document numbers read next see every voucher committed before this run.
            const double ilkFis = drawNumbers(QStringLiteral("MHFISMFISNO"), QStringLiteral("MHFISM"),
                                              QStringLiteral("FISNO"), int(tmpFism.size()), m_db);
            const QStringList evraklar = maskedDocumentNumbers(QString(), QStringLiteral("MHFISM"),
                                                               QStringLiteral("EVRAKNO"), int(tmpFism.size()), m_db);
            // The numbers follow one another: if the first is 120, three headings get 120, 121 and
            // 122. For each voucher the heading comes first, then its lines, the source rows and
            // the log entry.
            for (size_t h = 0; h < tmpFism.size(); ++h) {
                EntFisBasligi& fis = tmpFism[h];
                fis.EVRAKNO = evraklar.value(int(h));
                MesajEkle(fis.EVRAKNO);
                const double fisNo = muhfis_ekle_t(fis, ilkFis + double(h));
                for (size_t i : satirlar.value(anahtar(fis.FISTURU, fis.XGRUP))) {
                    EntFisSatiri& s = tmpFish[i];
                    s.FISNO = fisNo;
                    mhFisSatirEkle(s.FISTURU, s.HESAPKODU, s.MASMERKOD, fisNo, s.TARIH,
                                   s.ACIKLAMA, s.DOVKOD, s.DOVKUR, s.BORC, s.ALACAK, s.BORCTL, s.ALACAKTL, s.BA,
                                   s.SATIRNO, s.MIKTAR);
                    // Equal keys lie next to each other in the hash, so the loop stops at the
                    // first different one. Two lines with the same key set the same number twice,
                    // which changes nothing.
                    for (auto it = baglantilar.constFind(s.REFNO); it != baglantilar.constEnd() && it.key() == s.REFNO;
                         ++it)
                        tmpFish2[*it].FISNO = fisNo;
                }
                muhfis_upd(fisNo, Tablo, Anahtar);
                u4LogKaydetBag(QStringLiteral("MHFISM"),
                               QStringLiteral("FISNO='") + QString::number(fisNo, 'f', 0) + u'\'', QString(),
                               QStringLiteral("I"), 0, false, m_db);
                ++m_yazilan;
            }
        }
        t.commit();
    } catch (const std::exception& e) {
        // The failure may have ended the transaction already, hence the test before rolling back.
        if (m_db.inTransaction()) m_db.rollbackAll();
        // Nothing of the run remains: the numbers in memory go back to 0 as well.
        for (EntFisBasligi& h : tmpFism) h.FISNO = 0, h.EVRAKNO.clear();
        for (EntFisSatiri& s : tmpFish) s.FISNO = 0;
        for (EntFisBaglantisi& b : tmpFish2) b.FISNO = 0;
        while (tmpMesaj.size() > qsizetype(mesajlar)) tmpMesaj.removeLast();
        m_yazilan = 0;
        // The messages about single vouchers were cut off just above, as those vouchers no longer
        // exist. Warnings are kept, because they explain what to correct.
        UyariEkle(kKayitOlmadi, 0);
        MesajEkle(QString::fromUtf8(e.what()));
        m_tamam = false;
        u4Uyari(kKayitOlmadi);
        return false;
    }
    MesajEkle(QStringLiteral("Oluşturulan fiş adedi: ") + QString::number(m_yazilan));
    // The placeholder's lines are posted all the same: say how many, and why, in one line.
    const auto yertutucu = std::count_if(tmpFish.cbegin(), tmpFish.cend(),
                                         [](const EntFisSatiri& s) { return s.FISNO > 0 && s.HESAPKODU == kYerTutucu; });
    // Lines without an account are never merged, so the count equals the number of such lines the
    // rules produced.
    if (yertutucu > 0)
        MesajEkle(QStringLiteral("Muhasebe kodu boş olan %1 satır \"%2\" hesabına yazıldı: kartlarında (cari, kasa, banka, "
                                 "stok) ya da bağlantı kodlarında muhasebe kodu tanımlı değil. Ayrıntılar uyarılarda.")
                      .arg(yertutucu)
                      .arg(kYerTutucu));
    return true;
}

} // namespace vx
