/*
 * Moves system cards (TEKNIKT) to another customer or number, together with rows of other tables
 * that carry the same key. Tfteknikaktar gathers a card with its sub-systems and their new
 * numbers, Tfteknikaktar2 a single card that keeps its number. sistemKartAktar and sistemKartTasi
 * check the input, ask for confirmation and build an ordered list of Adim steps. aktarimiYap runs
 * that list in one transaction and takes the locks for all steps before teknikaktarAktar writes
 * the first. A sub-system with a blank new number stays with its old customer and only loses its
 * parent.
 */
#include "service/teknikaktar.h"

#include "framework/formregistry.h"
#include "framework/plainform.h"
#include "framework/toolwindow.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/db/turkish.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4kilit.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4listac.h"
#include "framework/u4menu.h"
#include "service/kodaktar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

const QString kEksik = QStringLiteral("Eksik bilgi girdiniz");
const QString kTekrar = QStringLiteral("Yeni sistem numaralarında tekrarlanan bilgi var, lütfen kontrol ediniz.");

// Keys compare as the columns do: without case, by Turkish rules.
bool ayni(const QString& a, const QString& b)
{
    return turkishCompare(a, b) == 0;
}

// Text made of blanks counts as empty, so a grid cell holding spaces detaches a sub-system just as
// an empty one does.
bool bos(const QString& s)
{
    return s.trimmed().isEmpty();
}

// Read both ways by the checks: 0 means the card to move does not exist, more than 0 means the
// target key is taken.
int sistemSayisi(Database& db, const QString& kodu, const QString& sisno)
{
    return db.scalar(QStringLiteral("SELECT count(*) as cnt FROM TEKNIKT WHERE KODU = :KODU AND SISNO = :SISNO"),
                     {{QStringLiteral("KODU"), kodu}, {QStringLiteral("SISNO"), sisno}})
        .toInt();
}

// "0": the code is in KART; otherwise the user has been told (and offered a new card).
bool cariVar(const QString& kodu)
{
    QString sonuc;
    u4KodKontrol(QStringLiteral("KART"), QStringLiteral("KODU"), QString(), QString(), QString(), QStringLiteral("0"),
                 kodu, sonuc);
    return sonuc != QLatin1String("0");
}

// One card to move: its old number, its new one (blank: detach only) and its new parent.
struct Adim {
    QString sisno, yeniSisno, yeniUst;
};

// A card or slip another form holds: its later save would write the old key back.
struct KilitReddi {
    QString metin;
};

// Cuts trailing blanks from each value and joins the values with semicolons: "C1  " and "10" give
// C1;10. Leading blanks stay. Two holders exclude each other only if they build the same key for
// the same record.
QString kilitAnahtari(const QStringList& degerler)
{
    QStringList parts;
    for (QString v : degerler) {
        while (!v.isEmpty() && v.back().isSpace()) v.chop(1);
        parts << v;
    }
    return parts.join(u';');
}

// Holds the lock of every card and slip the transfer rewrites, for the length of its transaction.
class Kilitler {
public:
    explicit Kilitler(Database& db) : m_db(db) {}
    // Takes one lock or throws the refusal text as KilitReddi, which ends the whole transfer. A
    // key enters m_tutulan only after its lock was granted, so birak does not release a lock that
    // was refused.
    void al(const QString& dosya, const QString& anahtar)
    {
        const Session& s = session();
        const QString red = tryRecordLock(m_db, dosya, anahtar, s.KullaniciKodu, s.OturumTarihi);
        if (!red.isEmpty()) throw KilitReddi{red};
        m_tutulan << std::pair{dosya, anahtar};
    }
    // Locks the card first. A step that only detaches stops there, because it changes no slip;
    // otherwise each ARZ slip of the old key is locked too, since its KODU and SISNO are about to
    // be rewritten.
    void sistem(const QString& kodu, const Adim& a)
    {
        al(QStringLiteral("TEKNIKT"), kilitAnahtari({kodu, a.sisno}));
        if (bos(a.yeniSisno)) return;
        Query q(m_db, QStringLiteral("select AFIS from ARZ where KODU=:KODU and SISNO=:SISNO order by AFIS"));
        q.bind({{QStringLiteral("KODU"), kodu}, {QStringLiteral("SISNO"), a.sisno}});
        q.exec();
        // The slip numbers are read to the end before the first lock is requested, so the result
        // is not still being fetched while tryRecordLock uses the same connection. Fifteen
        // significant digits keep a number such as 1234567 whole; the default six would turn it
        // into 1.23457e+06 and so into a different lock key.
        QStringList fisler;
        while (q.next()) fisler << QString::number(q.value(0).toDouble(), 'g', 15);
        for (const QString& f : fisler) al(QStringLiteral("ARZ"), f);
    }
    void birak()
    {
        for (const auto& [dosya, anahtar] : m_tutulan) releaseRecordLock(dosya, anahtar);
        m_tutulan.clear();
    }

private:
    Database& m_db;
    QList<std::pair<QString, QString>> m_tutulan;
};

// The cards in order, in one transaction; the warnings and the closing message after the commit.
bool aktarimiYap(const QString& kodu, const QString& yeniKodu, const QList<Adim>& adimlar)
{
    Database& db = dbDeri().connection();
    // teknikaktarAktar only collects its warnings here. Shown after the commit, they do not hold
    // the transaction open while the user reads, and none appears for a transfer that failed.
    QStringList uyarilar;
    try {
        Transaction t(db);
        Kilitler kilitler(db);
        // Two separate passes: the locks for all cards must be held before the first card is
        // written, so that a refusal on the last sub-system still comes before any change.
        for (const Adim& a : adimlar) kilitler.sistem(kodu, a);
        for (const Adim& a : adimlar) teknikaktarAktar(kodu, a.sisno, yeniKodu, a.yeniSisno, a.yeniUst, uyarilar);
        kilitler.birak();
        t.commit();
    } catch (const KilitReddi& r) {
        // The try block is already unwound at this point, so the Transaction object is gone before
        // the message waits for the user.
        u4Uyari(r.metin);
        return false;
    } catch (const SilentAbort&) {
        return false;
    } catch (...) {
        u4Uyari(QStringLiteral("Sistem kart aktarımı tamamlanamadı, hiçbir kayıt değiştirilmedi.\r\n\r\n")
                + exceptionMessage(std::current_exception()));
        return false;
    }
    for (const QString& u : uyarilar) u4Uyari(u);
    u4Uyari(QStringLiteral("İşlem tamamlandı"));
    return true;
}

// The readings of the moved system. A header that also holds other systems' lines stays with
// them; the moved lines go to a new header of the new customer with the same date, entrant and slip.
void okumalariTasi(Database& db, const QString& K, const QString& S, const QString& K2, const QString& S2)
{
    // Within one customer the header stays right and only the system number on the lines changes.
    // The subselect leaves alone lines with the same number under other customers' headers.
    if (ayni(K, K2)) {
        db.exec(QStringLiteral("UPDATE NUMARATORH SET SISNO = :YSISNO WHERE SISNO = :SISNO AND FISNO IN "
                               "(SELECT FISNO FROM NUMARATORM WHERE KODU=:KODU)"),
                {{QStringLiteral("YSISNO"), S2}, {QStringLiteral("SISNO"), S}, {QStringLiteral("KODU"), K}});
        return;
    }
    Query q(db, QStringLiteral("SELECT FISNO,KODU FROM NUMARATORM M WHERE M.KODU=:KODU AND EXISTS "
                               "(SELECT 1 FROM NUMARATORH H WHERE H.FISNO=M.FISNO AND H.SISNO=:SISNO) ORDER BY FISNO"));
    q.bind({{QStringLiteral("KODU"), K}, {QStringLiteral("SISNO"), S}});
    q.exec();
    // The numbers are collected first, because the loop changes the very KODU and SISNO values by
    // which the query selects.
    QList<double> fisler;
    while (q.next()) fisler << q.value(0).toDouble();
    for (const double fisno : fisler) {
        const Params satir{{QStringLiteral("FISNO"), fisno}, {QStringLiteral("SISNO"), S}};
        // Counts the lines of this reading that belong to other systems. COALESCE turns a null
        // SISNO into a text that can be compared, since a plain <> would pass such a line over.
        // With a count of 0 the whole reading changes customer under its own number.
        const int digerleri = db.scalar(QStringLiteral("SELECT count(*) FROM NUMARATORH WHERE FISNO = :FISNO AND ")
                                            + db.dialect().caselessText(QStringLiteral("COALESCE(SISNO,'')"))
                                            + QStringLiteral(" <> :SISNO"),
                                        satir)
                                  .toInt();
        if (digerleri == 0) {
            db.exec(QStringLiteral("UPDATE NUMARATORH SET SISNO = :YSISNO WHERE FISNO = :FISNO AND SISNO = :SISNO"),
                    {{QStringLiteral("YSISNO"), S2}, {QStringLiteral("FISNO"), fisno}, {QStringLiteral("SISNO"), S}});
            db.exec(QStringLiteral("UPDATE NUMARATORM SET KODU = :KODU WHERE FISNO = :FISNO"),
                    {{QStringLiteral("KODU"), K2}, {QStringLiteral("FISNO"), fisno}});
            continue;
        }
        Query m(db, QStringLiteral("SELECT TARIH, DATAGIREN, AFIS FROM NUMARATORM WHERE FISNO = :FISNO"));
        m.bind(QStringLiteral("FISNO"), fisno);
        m.exec();
        if (!m.next()) continue;
        const QVariant tarih = m.value(0), giren = m.value(1), afis = m.value(2);
        // Example: reading 40 holds lines of systems 10 and 11, and 10 moves to customer C2 as 20.
        // One foreign line is counted, so a new header, say 41, is written for C2 and the line of
        // 10 becomes (41, 20). If 11 is a later step of the same transfer, it is by then alone in
        // 40, and header 40 itself passes to C2.
        const double yeni = u4NumaraAlBag(QStringLiteral("NUMARATORMNO"), QStringLiteral("NUMARATORM"),
                                          QStringLiteral("FISNO"), db);
        db.exec(QStringLiteral("INSERT INTO NUMARATORM (FISNO, KODU, TARIH, DATAGIREN, AFIS) VALUES "
                               "(:FISNO, :KODU, :TARIH, :DATAGIREN, :AFIS)"),
                {{QStringLiteral("FISNO"), yeni}, {QStringLiteral("KODU"), K2}, {QStringLiteral("TARIH"), tarih},
                 {QStringLiteral("DATAGIREN"), giren}, {QStringLiteral("AFIS"), afis}});
        // Runs after the insert, so the lines go to a header that already exists. The SISNO
        // condition keeps the other systems' lines under the old one.
        db.exec(QStringLiteral("UPDATE NUMARATORH SET FISNO = :YFISNO, SISNO = :YSISNO WHERE FISNO = :FISNO AND "
                               "SISNO = :SISNO"),
                {{QStringLiteral("YFISNO"), yeni}, {QStringLiteral("YSISNO"), S2}, {QStringLiteral("FISNO"), fisno},
                 {QStringLiteral("SISNO"), S}});
    }
}

} // namespace

// Checks one pair of old and new number, first against the rest of the request and then against
// the table, and tells the user why it refuses. `a` is the complete transfer; the other arguments
// name the card being checked, which is the main card or one row of AltSistemler.
bool teknikaktarKontrol(const SistemAktarimi& a, const QString& EskiKodu, const QString& EskiSisNo,
                        const QString& YeniKodu, const QString& YeniSisNo)
{
    // A blank new number only detaches a sub-system, so there is no target key to check. The main
    // card does not come here with one, because sistemKartAktar refuses that earlier.
    if (bos(YeniSisNo)) return true;
    // An old number other than the main card's marks a sub-system, whose new number must differ
    // from the one the main card receives.
    const bool altSistem = !ayni(EskiSisNo, a.EskiSisNo);
    if (altSistem && ayni(YeniSisNo, a.YeniSisNo)) {
        u4Uyari(kTekrar);
        return false;
    }
    // A row is recognised by its old number, so a sub-system is not compared with itself. With
    // rows 11 to 21 and 12 to 21, the check of 11 meets the second row and refuses.
    for (const AltSistem& r : a.AltSistemler)
        if (!ayni(r.SISNO, EskiSisNo) && ayni(r.NEWSISNO, YeniSisNo)) {
            u4Uyari(kTekrar);
            return false;
        }
    if (ayni(EskiKodu, YeniKodu)) {
        // Cards of one customer are moved one after another, so a new number may not equal an old
        // number of the request, its own included. With 10 to 11 and 11 to 12, the first step
        // would meet card 11 still in place. Between two customers the numbers may stay as they
        // are, because KODU already tells the keys apart.
        bool eskiyeEsit = ayni(YeniSisNo, a.EskiSisNo);
        for (const AltSistem& r : a.AltSistemler) eskiyeEsit = eskiyeEsit || ayni(YeniSisNo, r.SISNO);
        if (eskiyeEsit) {
            u4Uyari(QStringLiteral("Aynı müşteri üzerindeki aktarımlarda yeni ve eski sistem numaralarının tamamı farklı "
                                   "olmalı"));
            return false;
        }
    }
    Database& db = dbDeri().connection();
    if (sistemSayisi(db, EskiKodu, EskiSisNo) == 0) {
        u4Uyari(QStringLiteral("Sistem bulunamadı"));
        return false;
    }
    if (sistemSayisi(db, YeniKodu, YeniSisNo) > 0) {
        u4Uyari(QStringLiteral("Sistem mevcut"));
        return false;
    }
    return true;
}

// Rewrites one card and the rows that carry its key. It opens no transaction, takes no lock and
// repeats no check, so the caller must have done all three. Warnings are appended to Uyarilar and
// not shown here.
void teknikaktarAktar(const QString& EskiKodu, const QString& EskiSisNo, const QString& YeniKodu,
                      const QString& YeniSisNo, const QString& YeniUstSisNo, QStringList& Uyarilar)
{
    Database& db = dbDeri().connection();
    const QString &K = EskiKodu, &S = EskiSisNo, &K2 = YeniKodu, &S2 = YeniSisNo;
    // Detaching clears the parent number and nothing else: the card keeps its customer and number,
    // YeniKodu and YeniUstSisNo are ignored, and the method returns before the other tables and
    // the log entry.
    if (bos(S2)) {
        db.exec(QStringLiteral("UPDATE TEKNIKT SET USTSISNO=:YUSTSISNO WHERE KODU=:KODU AND SISNO=:SISNO"),
                {{QStringLiteral("YUSTSISNO"), QString()}, {QStringLiteral("KODU"), K}, {QStringLiteral("SISNO"), S}});
        return;
    }
    Query adres(db, QStringLiteral("SELECT ADRES,SEMT,SEHIR,TELEFON,BOLGEKOD FROM KART WHERE KODU=:KODU "));
    adres.bind(QStringLiteral("KODU"), K2);
    adres.exec();
    // If the new customer has no KART row, `alan` returns null values, and those are what the
    // card's address fields receive.
    const bool bulundu = adres.next();
    const auto alan = [&](const char* ad) { return bulundu ? adres.value(QLatin1String(ad)) : QVariant(); };
    Params p{{QStringLiteral("YKODU"), K2},
             {QStringLiteral("YSISNO"), S2},
             {QStringLiteral("KODU"), K},
             {QStringLiteral("SISNO"), S}};
    // `p` holds just the old and the new key, which is all that the plain updates further down
    // need. The card gets an extended copy: its new parent, the new customer's address, the former
    // customer in OKODU and the session date in TRTARIH.
    Params kart = p;
    kart.insert(kart.end(), {{QStringLiteral("YUSTSISNO"), YeniUstSisNo},
                             {QStringLiteral("ADRES"), alan("ADRES")},
                             {QStringLiteral("SEMT"), alan("SEMT")},
                             {QStringLiteral("SEHIR"), alan("SEHIR")},
                             {QStringLiteral("TELEFON"), alan("TELEFON")},
                             {QStringLiteral("BOLGEKOD"), alan("BOLGEKOD")},
                             {QStringLiteral("OKODU"), K},
                             {QStringLiteral("TRTARIH"), session().OturumTarihi}});
    // The parameters with a leading Y carry the new key and KODU and SISNO the old one, so a
    // single statement can find the row by its old key and replace that key. Note the differing
    // columns: ADRES goes to ADRES1 and BOLGEKOD to ALANKOD.
    db.exec(QStringLiteral("UPDATE TEKNIKT SET KODU=:YKODU, SISNO=:YSISNO, USTSISNO=:YUSTSISNO, ADRES1=:ADRES, "
                           "SEMT=:SEMT, SEHIR=:SEHIR, TELEFON=:TELEFON, ALANKOD=:BOLGEKOD, OKODU=:OKODU, "
                           "TRTARIH=:TRTARIH WHERE KODU=:KODU AND SISNO=:SISNO"),
            kart);
    db.exec(QStringLiteral("UPDATE ARZ SET KODU=:YKODU, SISNO = :YSISNO WHERE KODU = :KODU AND SISNO= :SISNO"), p);
    // This table holds the customer code in YAZIKODU, so both the SET and the WHERE part differ
    // from the neighbouring updates.
    db.exec(QStringLiteral("UPDATE NOTYAZT SET YAZIKODU=:YKODU, SISNO = :YSISNO WHERE YAZIKODU = :KODU AND SISNO= :SISNO"),
            p);
    db.exec(QStringLiteral("UPDATE OTAKIP SET KODU=:YKODU, SISNO = :YSISNO WHERE KODU = :KODU AND SISNO= :SISNO"), p);
    db.exec(QStringLiteral("UPDATE UYARI SET KODU=:YKODU, SISNO = :YSISNO WHERE KODU = :KODU AND SISNO= :SISNO"), p);
    db.exec(QStringLiteral("UPDATE STOKHAR SET KODU=:YKODU, SISNO = :YSISNO WHERE KODU = :KODU AND SISNO= :SISNO"), p);
    // Readings cannot follow the plain pattern: the customer stands in the header and the system
    // number on the lines, and one header may serve several systems.
    okumalariTasi(db, K, S, K2, S2);
    // The contract keeps the old key: the user corrects it in the contract.
    if (db.scalar(QStringLiteral("select count(*) FROM BTAKIPMGH WHERE KODU=:KODU and SISNO=:SISNO and "
                                 "COALESCE((select KAPALI FROM BTAKIPM where BTAKIPM.BTAKIPMNO=BTAKIPMGH.BTAKIPMNO),'')"
                                 "<>'E'"),
                  {{QStringLiteral("KODU"), K}, {QStringLiteral("SISNO"), S}})
            .toInt()
        > 0)
        Uyarilar << K + QStringLiteral(" bakım anlaşması vardır. Gerekli düzeltmeleri bakım bölümünden yapınız");
    // The log entry gives the old key and then the new one, each as customer and number joined by
    // a tilde, for example C1~10 and C2~20.
    u4LogBilgiEkle(QStringLiteral("TEKNIKT"), QStringLiteral("S"), K + u'~' + S, K2 + u'~' + S2, QString());
}

// Checks the whole request before asking: the four main fields, both customers, the main card and
// then each sub-system. The first refusal ends it, before the user is asked to confirm and before
// anything is written.
bool sistemKartAktar(const SistemAktarimi& a)
{
    if (bos(a.EskiKodu) || bos(a.EskiSisNo) || bos(a.YeniKodu) || bos(a.YeniSisNo)) {
        u4Uyari(kEksik);
        return false;
    }
    if (!cariVar(a.EskiKodu) || !cariVar(a.YeniKodu)) return false;
    if (!teknikaktarKontrol(a, a.EskiKodu, a.EskiSisNo, a.YeniKodu, a.YeniSisNo)) return false;
    for (const AltSistem& r : a.AltSistemler)
        if (!teknikaktarKontrol(a, a.EskiKodu, r.SISNO, a.YeniKodu, r.NEWSISNO)) return false;
    if (u4Mesaj(QStringLiteral("İşlemi başlat?"), QString(), 1) != mrYes) return false;
    // The main card goes first and gets no parent; the sub-systems follow with its new number as
    // theirs. For 10 to 20 with sub-systems 11 to 21 and 12 to blank, the steps are (10, 20,
    // none), (11, 21, 20) and (12, blank, 20), and the parent in the last one is ignored.
    QList<Adim> adimlar{{a.EskiSisNo, a.YeniSisNo, QString()}};
    for (const AltSistem& r : a.AltSistemler) adimlar << Adim{r.SISNO, r.NEWSISNO, a.YeniSisNo};
    return aktarimiYap(a.EskiKodu, a.YeniKodu, adimlar);
}

// Moves one card to another customer under its present number. A blank EskiKodu is looked up from
// the number, which works only if exactly one card has it; a given EskiKodu must own a card with
// that number.
bool sistemKartTasi(const QString& EskiKodu, const QString& SisNo, const QString& YeniKodu)
{
    if (bos(YeniKodu) || bos(SisNo)) {
        u4Uyari(kEksik);
        return false;
    }
    if (!cariVar(YeniKodu)) return false;
    Database& db = dbDeri().connection();
    QString kodu = EskiKodu;
    if (bos(kodu)) {
        // A number typed by hand: it must name one customer's card.
        Query q(db, QStringLiteral("select KODU from TEKNIKT where SISNO=:SISNO order by KODU"));
        q.bind(QStringLiteral("SISNO"), SisNo);
        q.exec();
        QStringList sahipler;
        while (q.next()) sahipler << q.value(0).toString();
        if (sahipler.isEmpty()) {
            u4Uyari(QStringLiteral("Müşteri kodu bulunamadı"));
            return false;
        }
        if (sahipler.size() > 1) {
            u4Uyari(QStringLiteral("Bu sistem numarası birden fazla müşteride var (") + sahipler.join(QStringLiteral(", "))
                    + QStringLiteral("). Lütfen sistemi listeden seçiniz."));
            return false;
        }
        kodu = sahipler.first();
    } else if (sistemSayisi(db, kodu, SisNo) == 0) {
        u4Uyari(QStringLiteral("Müşteri kodu bulunamadı"));
        return false;
    }
    // Because the number does not change, this also refuses a move to the customer who already
    // owns the card.
    if (sistemSayisi(db, YeniKodu, SisNo) > 0) {
        u4Uyari(QStringLiteral("Sistem mevcut"));
        return false;
    }
    if (u4Mesaj(QStringLiteral("İşlemi başlat?"), QString(), 1) != mrYes) return false;
    // Old and new number are equal and the parent is blank, so the card arrives at the top level
    // of the new customer.
    return aktarimiYap(kodu, YeniKodu, {Adim{SisNo, SisNo, QString()}});
}

namespace {

// Only customer fields get the KART lookup here. For the system fields the dialogs set
// OnButtonClick themselves, with a list of systems.
TaComboEdit* kodEdit(QWidget* parent, const char* name, bool cari)
{
    auto* e = new TaComboEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (cari) {
        e->XlTable = QStringLiteral("KART");
        e->XlOrder = QStringLiteral("KODU");
        e->XlKey = QStringLiteral("KODU");
    }
    return e;
}

void boylariAyarla(const QList<TaComboEdit*>& cariler, const QList<TaComboEdit*>& sistemler)
{
    // A length of 0 or less is not applied: setMaxLength(0) would leave a field in which nothing
    // can be typed.
    const int kodBoy = sozlukAlanBoyu(QStringLiteral("KART"), QStringLiteral("KODU"));
    const int sisBoy = sozlukAlanBoyu(QStringLiteral("TEKNIKT"), QStringLiteral("SISNO"));
    for (TaComboEdit* e : cariler)
        if (kodBoy > 0) e->setMaxLength(kodBoy);
    for (TaComboEdit* e : sistemler)
        if (sisBoy > 0) e->setMaxLength(sisBoy);
}

// The customer's systems, starting at the typed number; the chosen one replaces the text.
void sistemSec(TaComboEdit* sistem, const QString& kodu)
{
    QString sonuc;
    u4listAc({.Table = QStringLiteral("TEKNIKT"),
              .Filter = QStringLiteral("KODU=:KODU"),
              .Order = QStringLiteral("SISNO"),
              .KeyField = QStringLiteral("SISNO"),
              .StartText = sistem->text(),
              .FilterValues = {{QStringLiteral("KODU"), kodu}}},
             sonuc);
    // An empty result leaves the typed number as it was.
    if (!sonuc.isEmpty()) sistem->setText(sonuc);
}

// The new numbers are texts of 30 characters.
class YeniNoDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(parent, o, i);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setMaxLength(30);
        return w;
    }
};

} // namespace

Tfteknikaktar::Tfteknikaktar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fteknikaktar"));
    setWindowTitle(QStringLiteral("Sistem Kart Aktarım"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = makeEntryToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    btnAktar = addToolButton(ToolBar1, "btnAktar", QStringLiteral("     &Aktar     "), 2);
    btnCikis = addToolButton(ToolBar1, "btnCikis", QStringLiteral("Çı&kış"), 0);
    layout->addWidget(ToolBar1);

    e_eskikod = kodEdit(this, "e_eskikod", true);
    e_eskisis = kodEdit(this, "e_eskisis", false);
    e_yenikod = kodEdit(this, "e_yenikod", true);
    e_yenisis = kodEdit(this, "e_yenisis", false);
    e_eskisis->OnButtonClick = [this] { e_eskisisButtonClick(); };
    e_yenisis->OnButtonClick = [this] { e_yenisisButtonClick(); };
    e_yetser = new QLineEdit(this);
    e_yetser->setObjectName(QStringLiteral("e_yetser"));
    l_yetser = new QLabel(QStringLiteral("Yetkili Servis"), this);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(12, 10, 12, 6);
    int row = 0;
    addCaptionRow(grid, row, QStringLiteral("Eski Müşteri Kodu"), e_eskikod);
    addCaptionRow(grid, row, QStringLiteral("Eski Sistem No"), e_eskisis);
    addCaptionRow(grid, row, QStringLiteral("Yeni Müşteri Kodu"), e_yenikod);
    addCaptionRow(grid, row, QStringLiteral("Yeni Sistem No"), e_yenisis);
    grid->addWidget(l_yetser, row, 0);
    grid->addWidget(e_yetser, row, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    DBGrid1 = new QTableWidget(0, 2, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Eski Sistem No"), QStringLiteral("Yeni Sistem No")});
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->setItemDelegateForColumn(1, new YeniNoDelegate(DBGrid1));
    // Editing also starts when the current cell changes, so a cell's editor is often still open
    // when the transfer is started; btnAktarClick commits it first.
    DBGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    auto* alt = new QVBoxLayout;
    alt->setContentsMargins(12, 0, 12, 12);
    alt->addWidget(DBGrid1);
    layout->addLayout(alt, 1);
    resize(420, 380);

    connect(btnAktar, &QToolButton::clicked, this, guarded([this] { btnAktarClick(); }));
    connect(btnCikis, &QToolButton::clicked, this, guarded([this] { accept(); }));
    // textChanged is raised by setText too, so a number picked from the list refills the grid just
    // as a typed one does.
    connect(e_eskisis, &QLineEdit::textChanged, this, guarded([this] { e_eskisisChange(); }));
}

void Tfteknikaktar::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // FormShow runs on the first show only, so hiding and showing the dialog again does not empty
    // the grid.
    if (std::exchange(m_shown, true)) return;
    runGuarded([this] { FormShow(); });
}

void Tfteknikaktar::keyPressEvent(QKeyEvent* e)
{
    if (formKey(e, [this] { btnAktarClick(); }, [this] { accept(); })) return;
    QDialog::keyPressEvent(e);
}

void Tfteknikaktar::FormShow()
{
    setListColour(*this);
    boylariAyarla({e_eskikod, e_yenikod}, {e_eskisis, e_yenisis});
    l_yetser->hide();
    e_yetser->hide();
    DBGrid1->setRowCount(0);
}

void Tfteknikaktar::e_eskisisButtonClick()
{
    sistemSec(e_eskisis, e_eskikod->text());
}

void Tfteknikaktar::e_yenisisButtonClick()
{
    sistemSec(e_yenisis, e_yenikod->text());
}

// Refills the grid with the direct sub-systems of the old card. The rows are dropped before the
// checks, so an incomplete entry leaves an empty grid and not the sub-systems of another card.
// Each new number starts as the old one, which suits a move to another customer; within the same
// customer teknikaktarKontrol demands a different or a blank one.
void Tfteknikaktar::e_eskisisChange()
{
    DBGrid1->setRowCount(0);
    if (bos(e_eskikod->text()) || bos(e_eskisis->text())) return;
    Query q(dbDeri().connection(), QStringLiteral("select SISNO, SISNO as NEWSISNO from TEKNIKT where KODU=:KODU and "
                                                  "USTSISNO=:USTSISNO order by SISNO"));
    q.bind({{QStringLiteral("KODU"), e_eskikod->text()}, {QStringLiteral("USTSISNO"), e_eskisis->text()}});
    q.exec();
    const QColor golge = palette().color(QPalette::Window);
    while (q.next()) {
        const int r = DBGrid1->rowCount();
        DBGrid1->insertRow(r);
        auto* eski = new QTableWidgetItem(q.text(QStringLiteral("SISNO")));
        // The old number identifies the card in the transfer, so only the second column may be
        // edited.
        eski->setFlags(eski->flags() & ~Qt::ItemIsEditable);
        eski->setBackground(golge);
        DBGrid1->setItem(r, 0, eski);
        DBGrid1->setItem(r, 1, new QTableWidgetItem(q.text(QStringLiteral("NEWSISNO"))));
    }
}

// Turns the fields and the grid into one request. A cell without an item reads as blank, which in
// the second column means detaching that sub-system.
SistemAktarimi Tfteknikaktar::aktarim() const
{
    SistemAktarimi a{e_eskikod->text(), e_eskisis->text(), e_yenikod->text(), e_yenisis->text(), {}};
    for (int r = 0; r < DBGrid1->rowCount(); ++r) {
        const auto hucre = [this, r](int c) { return DBGrid1->item(r, c) ? DBGrid1->item(r, c)->text() : QString(); };
        a.AltSistemler << AltSistem{hucre(0), hucre(1)};
    }
    return a;
}

bool Tfteknikaktar::btnAktarClick()
{
    // A number still in its editor counts: moving the current cell commits it.
    const QModelIndex cur = DBGrid1->currentIndex();
    DBGrid1->setCurrentIndex(QModelIndex());
    DBGrid1->setCurrentIndex(cur);
    return sistemKartAktar(aktarim());
}

// The hidden e_eskikod carries the customer who belongs to the chosen number, and l_musteri shows
// that customer to the user. The hidden e_yenisis receives a copy of the number when the transfer
// starts.
Tfteknikaktar2::Tfteknikaktar2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fteknikaktar2"));
    setWindowTitle(QStringLiteral("Sistem Kart Aktarımı"));
    e_eskisis = kodEdit(this, "e_eskisis", false);
    e_eskisis->OnButtonClick = [this] { e_eskisisButtonClick(); };
    l_musteri = new QLabel(this);
    l_musteri->setObjectName(QStringLiteral("l_musteri"));
    e_yenikod = kodEdit(this, "e_yenikod", true);
    e_eskikod = new QLineEdit(this);
    e_eskikod->setObjectName(QStringLiteral("e_eskikod"));
    e_eskikod->hide();
    e_yenisis = new QLineEdit(this);
    e_yenisis->setObjectName(QStringLiteral("e_yenisis"));
    e_yenisis->hide();
    btnAktar = new QPushButton(QStringLiteral("&Aktar"), this);
    btnAktar->setObjectName(QStringLiteral("btnAktar"));
    btnCikis = new QPushButton(QStringLiteral("&Çıkış"), this);
    btnCikis->setObjectName(QStringLiteral("btnCikis"));

    auto* grid = new QGridLayout;
    int row = 0;
    addCaptionRow(grid, row, QStringLiteral("Eski Sistem No"), e_eskisis);
    grid->addWidget(l_musteri, row++, 1);
    addCaptionRow(grid, row, QStringLiteral("Yeni Müşteri Kodu"), e_yenikod);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnAktar);
    buttons->addWidget(btnCikis);
    auto* l = new QVBoxLayout(this);
    l->addLayout(grid);
    l->addStretch(1);
    l->addLayout(buttons);
    setMinimumWidth(360);

    connect(btnAktar, &QPushButton::clicked, this, guarded([this] { btnAktarClick(); }));
    connect(btnCikis, &QPushButton::clicked, this, guarded([this] { accept(); }));
    // A number typed by hand names no customer until the list or the transfer finds one.
    connect(e_eskisis, &QLineEdit::textEdited, this, guarded([this] {
                // textEdited reacts to typing only. The setText calls in e_eskisisButtonClick do
                // not raise it, so a customer picked from the list is kept.
                e_eskikod->clear();
                l_musteri->clear();
            }));
}

void Tfteknikaktar2::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (std::exchange(m_shown, true)) return;
    runGuarded([this] { FormShow(); });
}

void Tfteknikaktar2::FormShow()
{
    setListColour(*this);
    boylariAyarla({e_yenikod}, {e_eskisis});
}

void Tfteknikaktar2::e_eskisisButtonClick()
{
    // Customer and number together: the same number may belong to several customers.
    QString sonuc;
    u4listAc(QStringLiteral("TEKNIKT"), QString(), QStringLiteral("SISNO"), QStringLiteral("SISNO"),
             QStringLiteral("KODU;SISNO"), QString(), nullptr, e_eskisis->text(), QString(), QString(), sonuc);
    // The answer is split at its first semicolon: C1;10 gives customer C1 and number 10. An answer
    // without one, such as an empty text, leaves the fields as they were.
    const qsizetype ayrac = sonuc.indexOf(u';');
    if (ayrac < 0) return;
    e_eskikod->setText(sonuc.left(ayrac));
    e_eskisis->setText(sonuc.mid(ayrac + 1));
    l_musteri->setText(e_eskikod->text());
}

bool Tfteknikaktar2::btnAktarClick()
{
    // The number stays the same here and only the customer changes. If e_eskikod is blank because
    // the number was typed, sistemKartTasi looks the customer up.
    e_yenisis->setText(e_eskisis->text());
    return sistemKartTasi(e_eskikod->text(), e_eskisis->text(), e_yenikod->text());
}

// Registers both dialogs under their class names, each with a factory that creates it without a
// parent.
void declareTeknikaktar()
{
    declareForm({.formClass = QStringLiteral("Tfteknikaktar")}, [] { return new Tfteknikaktar; });
    declareForm({.formClass = QStringLiteral("Tfteknikaktar2")}, [] { return new Tfteknikaktar2; });
}

} // namespace vx
