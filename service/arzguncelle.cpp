/*
 * Carries the effects of a service slip over to its system card (TEKNIKT), the visits of the
 * customer's contracts (BTAKIPH) and the meter readings (NUMARATORM with NUMARATORH). The checks
 * and the visit list come first because they talk to the user. The routines for card and visit
 * read the slips back from ARZ, so the slip must be written before they run. Saving again works by
 * undoing first: the visit a slip closed is released and its reading deleted before new ones are
 * set. installArzGuncelle puts the routines behind the ArzEtkileri interface and two seams.
 */
#include "service/arzguncelle.h"

#include "core/sistembakim.h"
#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/u4listac.h"
#include "service/omurluhesap.h"

#include <algorithm>
#include <vector>

namespace vx {

namespace {

QString param(const char* name)
{
    return u4ParamOku(QLatin1String(name));
}

// An invalid date becomes a null that still carries the QDateTime type, so the parameter is bound
// as an empty date and not as an untyped value.
QVariant tarihDegeri(const QDateTime& t)
{
    return t.isValid() ? QVariant(t) : QVariant(QMetaType::fromType<QDateTime>());
}

// Takes a real QDateTime as it is and parses other values as text. Null gives an invalid
// QDateTime, which the callers test with isValid.
QDateTime tarihOku(const QVariant& v)
{
    if (v.isNull()) return {};
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : parseDateText(v.toString());
}

// Customer and system twice under different names: the sub-select takes :KODU and :SISNO, the
// WHERE of the update takes :KODU2 and :SISNO2, so a placeholder does not occur twice in one
// statement.
Params sistem(const QString& Kodu, const QString& SisNo)
{
    return {{QStringLiteral("KODU"), Kodu}, {QStringLiteral("SISNO"), SisNo},
            {QStringLiteral("KODU2"), Kodu}, {QStringLiteral("SISNO2"), SisNo}};
}

// The latest visit date of the system's slips, as one sub-select of the card's update.
const QString kSonGidis = QStringLiteral("(select max(GTARIH) from ARZ where KODU=:KODU and SISNO=:SISNO)");

// A visit of the automatic choice, newest planned first.
struct Ziyaret {
    double btakiphNo = 0;
    QString kapali;
    QDateTime baktar, gittar;
    QString otele, otelebas;
};

} // namespace

void arz_bTekniktGuncelle(Database& db, const QString& Kodu, const QString& SisNo, const QString& Islah,
                          const QDateTime& Tarih)
{
    const QString devkod = param("DEVKOD").trimmed();
    // A blank state does not count. Without that test a blank DEVKOD would match a slip without a
    // state and overwrite the card's IC_TAR and IC_FIR.
    const bool devreye = !Islah.trimmed().isEmpty() && Islah.trimmed() == devkod;
    Params p = sistem(Kodu, SisNo);
    QString sql = QStringLiteral("UPDATE TEKNIKT SET SGTARIH=") + kSonGidis;
    if (devreye) {
        // The two columns and their parameters are added together, so the shorter statement
        // carries no parameter it does not use.
        sql += QStringLiteral(",IC_TAR=:ICTAR, IC_FIR=:ICFIR");
        p.push_back({QStringLiteral("ICTAR"), tarihDegeri(Tarih)});
        p.push_back({QStringLiteral("ICFIR"), param("YETSER")});
    }
    db.exec(sql + QStringLiteral(" WHERE KODU=:KODU2 AND SISNO=:SISNO2"), p);
}

void arz_bPeriyotGuncelle(Database& db, const QString& Kodu, const QString& SisNo)
{
    const QString perkod = param("SISPERKOD").trimmed();
    if (perkod.isEmpty()) return;
    Params p = sistem(Kodu, SisNo);
    p.push_back({QStringLiteral("ISLAH"), perkod});
    // Kept as it was when no slip is in that state.
    db.exec(QStringLiteral("UPDATE TEKNIKT SET PERBASTAR=COALESCE((select max(GTARIH) from ARZ where KODU=:KODU and "
                           "SISNO=:SISNO and ISLAH=:ISLAH),PERBASTAR) WHERE KODU=:KODU2 AND SISNO=:SISNO2"),
            p);
}

void arz_bTekniktTarihGuncelle(Database& db, const QString& Kodu, const QString& SisNo)
{
    db.exec(QStringLiteral("UPDATE TEKNIKT SET SGTARIH=") + kSonGidis
                + QStringLiteral(" WHERE KODU=:KODU2 AND SISNO=:SISNO2"),
            sistem(Kodu, SisNo));
}

int arz_bTekniktTarihleriGuncelle(Database& db)
{
    Transaction tr(db, Transaction::Join);
    // The cards whose date is not the latest of their slips, read in one pass.
    std::vector<std::pair<QString, QString>> farkli;
    {
        // The left join keeps cards without slips, whose date must become NULL. The two null tests
        // are needed because a comparison with NULL is neither true nor false: a dated card
        // without slips would not be found by SGTARIH<>GTARIH alone.
        Query q(db, QStringLiteral(
                        "select T.KODU, T.SISNO from TEKNIKT T left join (select KODU, SISNO, max(GTARIH) as GTARIH "
                        "from ARZ group by KODU, SISNO) A on A.KODU=T.KODU and A.SISNO=T.SISNO "
                        "where (T.SGTARIH is null and A.GTARIH is not null) or (T.SGTARIH is not null and A.GTARIH is "
                        "null) or T.SGTARIH<>A.GTARIH"));
        // The rows are streamed, and the block around the query ends it before the updates start
        // on the same connection.
        q.setStreaming(true);
        q.exec();
        while (q.next()) farkli.emplace_back(q.value(0).toString(), q.value(1).toString());
    }
    // A card by its key costs no round trip in process; a server takes them in batches.
    if (!db.dialect().batchesKeyedWrites()) {
        for (const auto& [kodu, sisno] : farkli) arz_bTekniktTarihGuncelle(db, kodu, sisno);
        tr.commit();
        return int(farkli.size());
    }
    // 900 differing cards go as 400, 400 and 100. The placeholder numbers count from the start of
    // the batch, so a new statement begins again at K0 and S0.
    constexpr size_t kParti = 400;
    for (size_t bas = 0; bas < farkli.size(); bas += kParti) {
        const size_t son = std::min(farkli.size(), bas + kParti);
        QStringList ciftler;
        for (size_t i = bas; i < son; ++i) ciftler << QStringLiteral("(:K%1,:S%1)").arg(i - bas);
        // The value list picks the cards by both key columns together; the sub-select then looks
        // up the latest slip date for the card being written.
        Query q(db, QStringLiteral("UPDATE TEKNIKT SET SGTARIH=(select max(A.GTARIH) from ARZ A where "
                                   "A.KODU=TEKNIKT.KODU and A.SISNO=TEKNIKT.SISNO) WHERE (KODU,SISNO) IN (VALUES ")
                        + ciftler.join(u',') + u')');
        for (size_t i = bas; i < son; ++i) {
            q.bind(QStringLiteral("K%1").arg(i - bas), farkli[i].first);
            q.bind(QStringLiteral("S%1").arg(i - bas), farkli[i].second);
        }
        q.exec();
    }
    tr.commit();
    return int(farkli.size());
}

// --- Contract visits ------------------------------------------------------------------

bool arz_bBakimKapatir(const QString& Islah, const QString& BakimFisi, const QDateTime& GTarih)
{
    // Without a visit date there is nothing to write as GITTAR, so no state can close a visit.
    if (!GTarih.isValid()) return false;
    const QString bakkod = param("BAKKOD").trimmed();
    // BAKKOD settles it alone: a slip in that state closes a visit even when BAKIMFISI is not "E"
    // and BAKIMKAPAT is off.
    if (!bakkod.isEmpty() && Islah.trimmed() == bakkod) return true;
    if (param("BAKIMKAPAT") != QLatin1String("E") || BakimFisi != QLatin1String("E")) return false;
    // A parameter left blank equals a blank state, so a slip without a state then counts as open
    // and closes nothing on this path.
    for (const char* acik : {"ARTKOD", "BEKKOD", "BITKOD"})
        if (Islah == param(acik)) return false;
    return true;
}

std::optional<double> arz_bBakimSec(Database& db, const ArzEtkiFisi& Fis)
{
    // The same test arz_bBakimKapat makes at the save, so the user is not asked about a slip that
    // would close nothing.
    if (!arz_bBakimKapatir(Fis.Islah, Fis.BakimFisi, Fis.GTarih)) return std::nullopt;
    const int kapsam = db.scalar(QStringLiteral("select COUNT(*) as cnt from BTAKIPMGH H,BTAKIPM M "
                                                "where H.BTAKIPMNO=M.BTAKIPMNO "
                                                "AND COALESCE(M.KAPALI,'')<>'E' and M.KODU=:KODU"),
                                 {{QStringLiteral("KODU"), Fis.Kodu}})
                           .toInt();
    // One covered system or none leaves the choice to arz_bBakimOtomatik, unless BAKIMLISTSEC
    // forces the list. Two are enough to ask.
    if (kapsam <= 1 && param("BAKIMLISTSEC") != QLatin1String("E")) return std::nullopt;
    const bool sistemli = !Fis.SisNo.trimmed().isEmpty();
    // One row in memory that carries the slip's values to the list as its caller data set, under
    // the names of the statement's :KODU and :SISNO.
    DataSet degerler;
    degerler.addField(QStringLiteral("KODU"), u'V', 20);
    degerler.addField(QStringLiteral("SISNO"), u'V', 30);
    degerler.Open();
    degerler.Append();
    degerler.FieldByName(QStringLiteral("KODU")).setValue(Fis.Kodu);
    degerler.FieldByName(QStringLiteral("SISNO")).setValue(Fis.SisNo);
    const QString sql =
        QStringLiteral("select H.BTAKIPHNO,H.SISNO,H.BAKTAR,H.GITTAR,H.AFIS,H.ACIKLAMA from BTAKIPH H,BTAKIPM M "
                       "where H.BTAKIPMNO=M.BTAKIPMNO and M.KODU=:KODU")
        + (sistemli ? QStringLiteral(" AND H.SISNO=:SISNO") : QString())
        + QStringLiteral(" and COALESCE(M.KAPALI,'')='H' order by H.BAKTAR,H.SISNO");
    QString secilen;
    u4listAcBaglanti(ListeAcIstegi{.Table = QStringLiteral("BTAKIPH H,BTAKIPM M"),
                                   .KeyField = QStringLiteral("BTAKIPHNO"),
                                   .SelectText = sql,
                                   .CallerDataSet = &degerler,
                                   .LayoutCode = QStringLiteral("L_TMPBTAKSEC"),
                                   .Caption = QStringLiteral("Kapatılacak bakım tarihini seçiniz")},
                     db, secilen);
    // Text that is empty or not a number, and a number of 0 or below, mean no pick; the save then
    // falls back on the automatic choice.
    bool ok = false;
    const double no = secilen.trimmed().toDouble(&ok);
    if (!ok || no <= 0) return std::nullopt;
    return no;
}

std::optional<double> arz_bBakimOtomatik(Database& db, const QString& Kodu, const QString& SisNo,
                                         const QDateTime& GTarih)
{
    if (!GTarih.isValid()) return std::nullopt;
    const bool sistemli = !SisNo.trimmed().isEmpty();
    // Candidates are visits of the customer's contracts that are open and run on the slip's date,
    // both ends included. Visits already closed stay in the list, because the choice below is made
    // relative to them. A visit without a SISNO also qualifies when its contract covers the slip's
    // system.
    Query q(db, QStringLiteral("select H.BTAKIPMNO,H.BTAKIPHNO,H.KAPALI,H.BAKTAR,H.GITTAR,M.OTELE,"
                               "COALESCE(M.OTELEBAS,'H') as OTELEBAS from BTAKIPH H,BTAKIPM M "
                               "where H.BTAKIPMNO=M.BTAKIPMNO and M.KODU=:KODU")
                    // A slip of one system closes no visit planned for another one.
                    + (sistemli ? QStringLiteral(" and exists (select 1 from BTAKIPMGH G where "
                                                 "G.BTAKIPMNO=H.BTAKIPMNO and G.SISNO=:SISNO)"
                                                 " and (H.SISNO=:SISNO2 or COALESCE(H.SISNO,'')='')")
                                : QString())
                    + QStringLiteral(" and COALESCE(M.KAPALI,'H')='H' and M.BASTAR<=:GITTAR and M.BITTAR>=:GITTAR2"));
    q.bind(QStringLiteral("KODU"), Kodu);
    // SISNO and SISNO2 stand in the statement only when the slip names a system, so they are bound
    // under the same condition.
    if (sistemli) {
        q.bind(QStringLiteral("SISNO"), SisNo);
        q.bind(QStringLiteral("SISNO2"), SisNo);
    }
    q.bind(QStringLiteral("GITTAR"), GTarih);
    q.bind(QStringLiteral("GITTAR2"), GTarih);
    q.exec();
    std::vector<Ziyaret> z;
    while (q.next())
        z.push_back({q.value(QStringLiteral("BTAKIPHNO")).toDouble(), q.text(QStringLiteral("KAPALI")),
                     tarihOku(q.value(QStringLiteral("BAKTAR"))), tarihOku(q.value(QStringLiteral("GITTAR"))),
                     q.text(QStringLiteral("OTELE")), q.text(QStringLiteral("OTELEBAS"))});
    if (z.empty()) return std::nullopt;
    // Newest planned date first, an undated visit last; equal dates by number, newest first.
    std::sort(z.begin(), z.end(), [](const Ziyaret& a, const Ziyaret& b) {
        if (a.baktar.isValid() != b.baktar.isValid()) return a.baktar.isValid();
        if (a.baktar != b.baktar) return a.baktar > b.baktar;
        return a.btakiphNo > b.btakiphNo;
    });
    // OTELE and OTELEBAS are read from the first row alone and settle which of the two rules
    // applies to the list.
    if (z.front().otele == QLatin1String("E") && z.front().otelebas == QLatin1String("H")) {
        // The latest visit due by the slip's date and not done before it.
        for (const Ziyaret& v : z)
            if (v.baktar.isValid() && v.baktar <= GTarih && (!v.gittar.isValid() || v.gittar < GTarih))
                return v.btakiphNo;
        return std::nullopt;
    }
    // The list runs from newest to oldest, so the element before the first closed visit is the
    // oldest one planned after it. With visits in June, May, April and March, of which March is
    // closed, April is chosen. When none is closed it is March, the oldest.
    const auto kapali = std::find_if(z.begin(), z.end(), [](const Ziyaret& v) { return v.kapali == QLatin1String("E"); });
    if (kapali == z.end()) return z.back().btakiphNo;
    if (kapali == z.begin()) return kapali->btakiphNo;
    return std::prev(kapali)->btakiphNo;
}

void arz_bBakimKapat(Database& db, double Afis, std::optional<double> Secilen)
{
    // The slip is read back from ARZ on this connection, so state and date are those the save has
    // written. A number without a slip ends here with nothing changed.
    Query q(db, QStringLiteral("select AFIS,KODU,SISNO,ISLAH,BAKIMFISI,GTARIH from ARZ where AFIS=:AFIS"));
    q.bind(QStringLiteral("AFIS"), Afis);
    q.exec();
    if (!q.next()) return;
    const QString kodu = q.text(QStringLiteral("KODU")), sisno = q.text(QStringLiteral("SISNO"));
    const QString islah = q.text(QStringLiteral("ISLAH")), bakimFisi = q.text(QStringLiteral("BAKIMFISI"));
    const QDateTime gtarih = tarihOku(q.value(QStringLiteral("GTARIH")));
    // A slip saved again first gives back the visit it closed.
    db.exec(QStringLiteral("UPDATE BTAKIPH SET AFIS=0, GITTAR=NULL,KAPALI='H' WHERE AFIS=:AFIS1"),
            {{QStringLiteral("AFIS1"), Afis}});
    // Comes after the release above: a slip whose state no longer closes a visit still gives back
    // the one it had.
    if (!arz_bBakimKapatir(islah, bakimFisi, gtarih)) return;
    const QString kapat = QStringLiteral("UPDATE BTAKIPH SET AFIS=:SETAFIS,GITTAR=:SETGITTAR,KAPALI=:SETKAPALI "
                                         "WHERE BTAKIPHNO=:BTAKIPHNO");
    // Tells by the number of changed rows whether the visit was still there. 0 rows for a picked
    // visit sends the choice on to the automatic rule.
    auto kapatildi = [&](double no) {
        return db.exec(kapat, {{QStringLiteral("SETAFIS"), Afis},
                               {QStringLiteral("SETGITTAR"), gtarih},
                               {QStringLiteral("SETKAPALI"), QStringLiteral("E")},
                               {QStringLiteral("BTAKIPHNO"), no}})
               > 0;
    };
    if (Secilen && kapatildi(*Secilen)) return;
    // The automatic choice looks at KAPALI, so it has to run after the release: the visit this
    // slip closed earlier would otherwise still count as closed.
    if (const std::optional<double> no = arz_bBakimOtomatik(db, kodu, sisno, gtarih)) kapatildi(*no);
}

// --- Meter reading --------------------------------------------------------------------

void arz_omur_kontrol(Database& db, const ArzEtkiFisi& Fis)
{
    if (Fis.SisNo.trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Sistem bilgisi girilmemiş"));
        Abort();
    }
    if (!Fis.GTarih.isValid()) {
        u4Uyari(QStringLiteral("Gidilen tarih girilmemiş"));
        Abort();
    }
    // The slip's own reading is replaced by this save: it is not compared.
    const QVariant enYuksek =
        db.scalar(QStringLiteral("select max(H.NUM1) as NUM1 from NUMARATORM M, NUMARATORH H "
                                 "where M.FISNO=H.FISNO AND M.KODU=:KODU and H.SISNO=:SISNO "
                                 "AND M.TARIH<:TARIH AND COALESCE(M.AFIS,0)<>:AFIS"),
                  {{QStringLiteral("KODU"), Fis.Kodu},
                   {QStringLiteral("SISNO"), Fis.SisNo},
                   {QStringLiteral("TARIH"), Fis.GTarih},
                   {QStringLiteral("AFIS"), Fis.Afis}});
    // With an earlier maximum of 12000, a reading of 11999 is refused and 12000 passes. Null means
    // there is no earlier reading to compare with. The COALESCE in the query keeps readings
    // without a slip number in the comparison, since NULL<>:AFIS would drop them.
    if (!enYuksek.isNull() && Fis.Num1 < enYuksek.toInt()) {
        u4Uyari(QStringLiteral("Önceki bir tarihde daha yüksek numaratör girilmiş"));
        Abort();
    }
}

namespace {

// Deletes the slip's reading; returns the systems its lines were on.
QStringList okumaSil(Database& db, double Afis)
{
    QStringList sistemler;
    std::vector<double> fisler;
    {
        // The left join also finds a header without lines, which still has to be deleted. A header
        // with three lines comes back three times, hence the list of distinct numbers.
        Query q(db, QStringLiteral("select M.FISNO, H.SISNO from NUMARATORM M left join NUMARATORH H on "
                                   "H.FISNO=M.FISNO where M.AFIS=:AFIS"));
        q.bind(QStringLiteral("AFIS"), Afis);
        q.exec();
        while (q.next()) {
            const double fis = q.value(0).toDouble();
            if (std::find(fisler.begin(), fisler.end(), fis) == fisler.end()) fisler.push_back(fis);
            const QString s = q.value(1).toString();
            if (!q.value(1).isNull() && !sistemler.contains(s)) sistemler << s;
        }
    }
    // Lines go before their headers: they are tied to the slip through FISNO, and the slip number
    // itself stands on the header.
    for (const double fis : fisler)
        db.exec(QStringLiteral("delete from NUMARATORH where FISNO=:FISNO"), {{QStringLiteral("FISNO"), fis}});
    if (!fisler.empty())
        db.exec(QStringLiteral("delete from NUMARATORM where AFIS=:AFIS"), {{QStringLiteral("AFIS"), Afis}});
    return sistemler;
}

// The parts of the slip's system, and of the systems an earlier reading was on.
void parcalariHesapla(Database& db, const ArzEtkiFisi& Fis, const QStringList& eskiSistemler)
{
    if (Fis.Kodu.trimmed().isEmpty()) return; // a blank customer would mean every part of the firm
    arz_omurluHesaplaBag(db, Fis.Kodu, Fis.SisNo);
    // The slip's own system has just been recomputed, so it is left out here, compared without
    // regard to case.
    for (const QString& s : eskiSistemler)
        if (!s.trimmed().isEmpty() && s.compare(Fis.SisNo, Qt::CaseInsensitive) != 0)
            arz_omurluHesaplaBag(db, Fis.Kodu, s);
}

} // namespace

void arz_omur_isle(Database& db, const ArzEtkiFisi& Fis)
{
    // Must come before the insert: the deletion goes by the slip number and would take the new
    // reading with it.
    const QStringList eski = okumaSil(db, Fis.Afis);
    const double fisNo = u4NumaraAlBag(QStringLiteral("NUMARATORMNO"), QStringLiteral("NUMARATORM"),
                                       QStringLiteral("FISNO"), db);
    QString pers;
    u4PersKodu(pers);
    db.exec(QStringLiteral("insert into NUMARATORM (FISNO,KODU,TARIH,DATAGIREN,AFIS) "
                           "values (:FISNO,:KODU,:TARIH,:DATAGIREN,:AFIS)"),
            {{QStringLiteral("FISNO"), fisNo},
             {QStringLiteral("KODU"), Fis.Kodu},
             {QStringLiteral("TARIH"), Fis.GTarih},
             {QStringLiteral("DATAGIREN"), pers},
             {QStringLiteral("AFIS"), Fis.Afis}});
    // The line hangs on the header by FISNO. The reading goes into both NUM1 and NUMA4SB; the
    // other number columns of the statement start at 0.
    const double refNo = u4NumaraAlBag(QStringLiteral("NUMARATORHNO"), QStringLiteral("NUMARATORH"),
                                       QStringLiteral("REFNO"), db);
    db.exec(QStringLiteral("insert into NUMARATORH (REFNO,FISNO,SISNO,NUM1,NUMA4SB,NUMA3SB,NUMA4R,NUMA3R,FIRE,HESAP) "
                           "values (:REFNO,:FISNO,:SISNO,:NUM1,:NUMA4SB,0,0,0,0,:HESAP)"),
            {{QStringLiteral("REFNO"), refNo},
             {QStringLiteral("FISNO"), fisNo},
             {QStringLiteral("SISNO"), Fis.SisNo},
             {QStringLiteral("NUM1"), Fis.Num1},
             {QStringLiteral("NUMA4SB"), Fis.Num1},
             {QStringLiteral("HESAP"), QString()}});
    // Last, when the old reading is gone and the new one stands in the tables.
    parcalariHesapla(db, Fis, eski);
}

void arz_omur_sil(Database& db, const ArzEtkiFisi& Fis)
{
    // The argument is evaluated before the call, so the reading is already deleted when the parts
    // are recomputed.
    parcalariHesapla(db, Fis, okumaSil(db, Fis.Afis));
}

// --- Installed ------------------------------------------------------------------------

namespace {

// Forwards to the free functions of the same names. The vx:: in the calls is essential: inside the
// class a plain name finds the member itself, and the call would recurse without end.
class ArzGuncelle final : public ArzEtkileri {
public:
    void arz_omur_kontrol(Database& db, const ArzEtkiFisi& f) override { vx::arz_omur_kontrol(db, f); }
    std::optional<double> arz_bBakimSec(Database& db, const ArzEtkiFisi& f) override
    {
        return vx::arz_bBakimSec(db, f);
    }
    void arz_omur_isle(Database& db, const ArzEtkiFisi& f) override { vx::arz_omur_isle(db, f); }
    void arz_omur_sil(Database& db, const ArzEtkiFisi& f) override { vx::arz_omur_sil(db, f); }
    void arz_bTekniktGuncelle(Database& db, const QString& k, const QString& s, const QString& i,
                              const QDateTime& g) override
    {
        vx::arz_bTekniktGuncelle(db, k, s, i, g);
    }
    void arz_bPeriyotGuncelle(Database& db, const QString& k, const QString& s) override
    {
        vx::arz_bPeriyotGuncelle(db, k, s);
    }
    void arz_bBakimKapat(Database& db, double a, std::optional<double> secilen) override
    {
        vx::arz_bBakimKapat(db, a, secilen);
    }
    void arz_bTekniktTarihGuncelle(Database& db, const QString& k, const QString& s) override
    {
        vx::arz_bTekniktTarihGuncelle(db, k, s);
    }
};

} // namespace

void installArzGuncelle()
{
    // Static because only its address is handed over: the object has to outlive the forms that
    // call it.
    static ArzGuncelle etkiler;
    installArzEtkileri(&etkiler);
    // A blank state cannot count as DEVKOD, so this route writes SGTARIH alone and the invalid
    // date is not used.
    arz_bTekniktGuncelleSeam() = [](const QString& Kodu, const QString& SisNo) {
        vx::arz_bTekniktGuncelle(dbDeri().connection(), Kodu, SisNo, QString(), QDateTime());
    };
    arz_bTekniktTarihleriSeam() = [](Database& db) { vx::arz_bTekniktTarihleriGuncelle(db); };
}

} // namespace vx
