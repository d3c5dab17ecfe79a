// The save and delete of a stock document: the checks asked before the transaction, the
// lines, serial numbers and postings written inside it, and the delete's cascade.
#include "stockdocs/uretimhar.h"

#include "core/sistembakim.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/joinedwrite.h"
#include "core/params.h"
#include "core/recordcycle.h"
#include "core/session.h"
#include "core/u4carihareket.h"
#include "core/u4fiyat.h"
#include "core/u4genel.h"
#include "core/u4kasa.h"
#include "core/u4kilit.h"
#include "core/u4kontrol.h"
#include "core/u4kur.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4takip.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "stock/stokfistip.h"
#include "stock/topluserino.h"
#include "stockdocs/belgeyaris.h"
#include "stockdocs/sistemkarti.h"


#include <algorithm>
#include <map>

namespace vx {

namespace {

// Shared by the check of the header's required fields and the one for a commercial slip's account.
const QString kEksik = QStringLiteral("Eksik bilgi girdiniz");

} // namespace

// --- New header ---------------------------------------------------------------------------------

void Turetimhar::dSetNewRecord()
{
    StokBelgeFormu::dSetNewRecord();
    // Stands before the number is drawn, so a refused new record uses up no FISNO.
    if (IcGuncelleme || EkranKodu == QLatin1String("0059")) Abort();
    YeniFis = true;
    Database& db = *Baglanti;
    bset("FISNO", u4NumaraAlBag(QStringLiteral("STOKFIS"), QStringLiteral("STKFIS"), QStringLiteral("FISNO"), db));
    bset("FISTURU", FisTuruAdi);
    for (const char* a : {"TARIH", "SEVKTAR", "ITARIH"}) bset(a, session().OturumTarihi);
    bset("MD", QStringLiteral("M"));
    for (const char* a : {"KAPALI", "KAPALIFAT", "FATONAY"}) bset(a, QStringLiteral("H"));
    bset("KAPCREFNO", 0);
    yeniBelgeVarsayilanlari(stkfis, VarsayilanKdv, db);
    // Comes after FISTURU is set, because the direction is worked out from the slip kind.
    bset("GC", gCal(bm("FISTURU"), bm("GC"), bm("GCOLD")));
    if (m_satirlarHazir) detay_refresh();
}

// --- Save: the checks, before the transaction ------------------------------------------------------

void Turetimhar::belgeKontrolu()
{
    // Closed, barred from dispatch, period, authority.
    ilkDenetimler([this] {
        if (bm("KAPALI") == QLatin1String("E")) uyarVeDur(QStringLiteral("Fiş kapalıdır"));
    });
    const QString fisturu = bm("FISTURU");
    const bool kapali = bm("KAPALIFAT") == QLatin1String("E");
    // The closed flag and the cash code must agree: a closed invoice needs a code the user has
    // authority for, an open one must have none. A closed invoice paid through a bank passes here
    // only with a cash code too.
    if (kapali && bos(bm("KASAKOD"))) uyarVeDur(QStringLiteral("Kasa kodu giriniz"));
    if (kapali && !u4KasaYetkiKontrol(bm("KASAKOD"), true)) Abort();
    if (!kapali && !bos(bm("KASAKOD"))) uyarVeDur(QStringLiteral("Kasa kodu girmeyiniz"));
    if (!u4MuhFisKontrol(QString(), bs("MHFISNO"))) Abort();
    // Direction, slip kind and the required fields.
    bset("GC", gCal(fisturu, bm("GC"), bm("GCOLD")));
    turDenetimi();
    // GC was recalculated just above, so the blank test sees the direction that will be saved and
    // not the one the form held before.
    if (stkfis.FieldByName(QStringLiteral("FISNO")).isNull() || stkfis.FieldByName(QStringLiteral("TARIH")).isNull()
        || bos(fisturu) || bos(bm("DEPOKOD")) || bos(bm("GC")) || bos(bm("MD")))
        uyarVeDur(kEksik);
    kodVarOlmali(QStringLiteral("KART"), QStringLiteral("KODU"), bm("KODU"));
    // Only a transfer must name the counter depot; the DEPO lookup of DEPOKODK below is made for
    // every slip kind.
    if (fisturu == fisturu::depoTransfer() && bos(bm("DEPOKODK"))) uyarVeDur(QStringLiteral("Karşı depo girilmemiş"));
    kodVarOlmali(QStringLiteral("DEPO"), QStringLiteral("DEPOKOD"), bm("DEPOKOD"));
    kodVarOlmali(QStringLiteral("DEPO"), QStringLiteral("DEPOKOD"), bm("DEPOKODK"));
    // A commercial slip needs its account and a free document number.
    if (u4TicariFisTuru(fisturu)) {
        // Other slip kinds may be saved without an account, and their document number is not
        // checked here.
        if (bos(bm("KODU"))) uyarVeDur(kEksik);
        evrakNoDenetimi();
    }
    // Anything below 1 becomes 0, so 0.5 and -3 are both stored as no discount.
    if (bs("FISKONTO") < 1) bset("FISKONTO", 0);
    // Each line as it stands, from the first: its bonus rate, counter shelf and expense code too.
    satirlariDenetle({.bosGecilmez = "FATHNOTNULL",
                      .raflar = {"RAFKODU", "RAFKODUK"},
                      .sayilmaz = [this](int r) { return aktarilanSatir(r); },
                      .rafOncesi =
                          [this](int r) {
                              // Both ends are allowed, and an empty rate reads as 0 and passes.
                              const double prim = satirDegeri(r, "PRIMORAN").toDouble();
                              if (prim < 0 || prim > 100) uyarVeDur(QStringLiteral("Prim oran bilgisini düzeltiniz"));
                          },
                      .sonra =
                          [this](int r) {
                              // A blank code skips the lookup in KASAMASRAF, but the authority
                              // check below is still asked with the blank text.
                              const QString masraf = satirDegeri(r, "MASKOD").toString();
                              if (!bos(masraf)) kodVarOlmali(QStringLiteral("KASAMASRAF"), QStringLiteral("MASKOD"), masraf);
                              if (!u4MasrafKodKontrol(masraf)) Abort();
                          }});
    // The account's risk limit for a sale.
    if (fisturu == fisturu::satis() && !u4RiskKontrol(QStringLiteral("D"), bm("KODU"), bs("GENTOP"))) Abort();
}

// --- Save: inside the transaction ---------------------------------------------------------------------

bool Turetimhar::aktarilanSatir(int r) const
{
    // A waybill line being moved here: its quantity is in the stored balance already.
    if (m_aktarilanIrsaliyeler.isEmpty()) return false;
    // Holds only until the save writes the header's FISNO into the lines; from then on the line
    // counts as the invoice's own. Callers that need the difference must ask before that step.
    if (stokharu.rowValue(r, stokharu.FieldByName(QStringLiteral("FISNO"))).toDouble() != 0) return false;
    return m_aktarilanIrsaliyeler.contains(stokharu.rowValue(r, stokharu.FieldByName(QStringLiteral("IFISNO"))).toDouble());
}

// Runs the whole save before the header itself is posted, so header fields set on the way, such as
// the totals and the payment references, go out with the record. The order matters: race checks on
// the untouched lines, then header values into the lines, totals, serial numbers, the lines to the
// database, and last the postings that read those totals and lines. Abort or SaveRefused at any
// step stops the rest.
void Turetimhar::dSetBeforePost()
{
    StokBelgeFormu::dSetBeforePost();
    Database& db = *Baglanti;
    const double fisno = bs("FISNO");
    const QString fisturu = bm("FISTURU");
    // Must come before satirlaraBaslikYaz: once the lines carry this FISNO, aktarilanSatir answers
    // false for them and their quantity would be counted against the stock again.
    yarisKontrolu("FISNO", u4TicariFisTuru(fisturu), [this](int r) { return aktarilanSatir(r); });
    irsaliyeAktarimKontrolu();
    u4LogKaydetBag(QStringLiteral("STKFIS"), QStringLiteral("FISNO=") + fisNoMetni(fisno), QString(), QStringLiteral("U"),
                   0, false, db);
    // The lines take the header's values.
    const IcGuncellemeKapsami kapsam(IcGuncelleme, stokharu);
    const bool uretim = fisturu == fisturu::uretimIslem();
    // Read once here, so the parameter is not looked up again for every line.
    const bool alisFiyati = fisturu == fisturu::alis() && u4ParamOku(QStringLiteral("AFIYATDEG")) == QLatin1String("E");
    // Reaches the current record of stokharu, so it is meant for the callback below, which runs
    // with a line current.
    const auto s = [this](const char* a) -> Field& { return stokharu.FieldByName(QLatin1String(a)); };
    satirlaraBaslikYaz({"GC", "TARIH", "FISTURU", "DEPOKOD", "DEPOKODK", "FISNO", "KODU", "ADRESKOD"}, [&] {
        s("FOZELKOD").setValue(stkfis.FieldByName(QStringLiteral("OK1")).value());
        // A shelf typed on the line wins; the header's shelf fills only a blank one.
        for (const char* a : {"RAFKODU", "RAFKODUK"})
            if (bos(s(a).asString()) && !bos(bm(a))) s(a).setValue(bm(a));
        s("KAYNAK").setValue(QStringLiteral("F"));
        s("MASRAF1").setValue(masrafhesap(QStringLiteral("1")));
        s("MASRAF2").setValue(masrafhesap(QStringLiteral("2")));
        // Lines without a production reference take the header's, and their text is built from the
        // slip number: slip 125 with text "Montaj" gives "125 nolu Montaj". A line that already
        // has a reference keeps both, so saving again does not overwrite its text.
        if (uretim && s("UREFNO").asFloat() < 1) {
            s("UREFNO").setValue(stkfis.FieldByName(QStringLiteral("UREFNO")).value());
            s("ACIKLAMA").setValue(fisNoMetni(fisno) + QStringLiteral(" nolu ") + bm("ACIKLAMA"));
        }
        // A line priced 0 is left out, so a free item does not replace the stored purchase price
        // with zero.
        if (alisFiyati && s("FIYAT").asFloat() != 0)
            u4AlisFiyatGuncelle(s("STOKKOD").asString(), s("DOVKOD").asString(), s("NETFIYATD").asFloat());
        // Only lines that name a system number have something to recalculate.
        if (!bos(s("SISNO").asString())) arz_omurluHesaplaSeam()(bm("KODU"), s("SISNO").asString());
    });
    // Needs the finished lines, and must precede both the zero-total check below and cariharupd,
    // which posts GENTOP and GENTOPC.
    kurallar.toplamlariHesapla();
    if (bm("KAPALIFAT") == QLatin1String("E") && bs("GENTOPC") == 0)
        throw SaveRefused(QStringLiteral("Kapalı fatura işaretlenmiş fakat genel toplam girilmemiş"));
    // The serial numbers are tied to their lines through REFNO.
    if (!topluserinoKaydet(QStringLiteral("REFNO"), tmpTopSerino, stokharu, true, 0)) Abort();
    // Production cost into the output lines when the parameter asks.
    if (uretim && bm("GC") == QLatin1String("C") && u4ParamOku(QStringLiteral("UREGIRMALIYET")) == QLatin1String("E"))
        uretimMaliyeti();
    // With cached updates the lines exist only in memory until now. The query on STOKHAR further
    // down finds the dispatch notes by FISNO, so without this step it would miss lines added in
    // this save.
    if (stokharu.CachedUpdates) stokharu.ApplyUpdates();
    // The postings: counter lines, then the account, cash and bank rows.
    karsiSatirlariYaz(db, QStringLiteral("FISNO"), fisno, true);
    // Sets KAPCREFNO and KAPBREFNO on the header, which is still open for editing at this point.
    cariharupd();
    // The dispatch notes of the lines are marked invoiced.
    {
        // Collected first, so the query is finished before the updates start. One line is enough
        // to mark its whole note. Lines that came from no note can add a null to the list, and
        // "FISNO = null" matches no row.
        QList<QVariant> irsaliyeler;
        {
            Query q(db, QStringLiteral("select IFISNO FROM STOKHAR WHERE FISNO=:FISNO GROUP BY IFISNO"));
            q.bind(QStringLiteral("FISNO"), fisno);
            q.exec();
            while (q.next()) irsaliyeler << q.value(0);
        }
        for (const QVariant& i : irsaliyeler)
            db.exec(QStringLiteral("update IRSM set FATFISNO = :FATFISNO,FTARIH = :FTARIH, FATURANO = :FATURANO "
                                   "where FISNO = :FISNO"),
                    {{QStringLiteral("FATFISNO"), fisno},
                     {QStringLiteral("FTARIH"), stkfis.FieldByName(QStringLiteral("TARIH")).value()},
                     {QStringLiteral("FATURANO"), bm("EVRAKNO")},
                     {QStringLiteral("FISNO"), i}});
    }
    kaydinSonu({&kart, &kartadres, &pers});
}

// Values the production receipt from the lines this output slip consumes. Example: lines of 10 x 3
// and 5 x 4 in the receipt's currency cost 50; for 25 pieces made, the unit cost is 2. With a rate
// of 30, TUTAR is 50, TUTARTL 1500, NETFIYAT 60 and NETFIYATD 2.
void Turetimhar::uretimMaliyeti()
{
    Database& db = *Baglanti;
    const QDateTime tarih = stkfis.FieldByName(QStringLiteral("TARIH")).asDateTime();
    QVariant refno;
    QString dovkod;
    double miktar = 0, kur = 0;
    {
        // The receipt line is found by the shared UREFNO and direction G. If several match, the
        // lowest REFNO alone is valued; if none does, the method ends without a change.
        Query q(db, QStringLiteral("select REFNO,DOVKOD,MIKTAR,DOVKUR from STOKHAR where UREFNO=:UREFNO and GC='G' "
                                   "ORDER BY REFNO"));
        q.bind(QStringLiteral("UREFNO"), bs("UREFNO"));
        q.exec();
        if (!q.next()) return;
        refno = q.value(QStringLiteral("REFNO"));
        dovkod = q.text(QStringLiteral("DOVKOD"));
        miktar = q.value(QStringLiteral("MIKTAR")).toDouble();
        kur = q.value(QStringLiteral("DOVKUR")).toDouble();
    }
    // Guards the division below; a receipt of quantity 0 keeps its prices.
    if (miktar == 0) return;
    // The receipt's unit cost: what the consumed lines cost in all, over the quantity made.
    double tutar = 0;
    // Reads the lines from memory, so it works although they have not been applied yet. Each
    // amount is converted to the receipt's currency at the slip date before it is added, since the
    // lines may carry different currencies.
    for (int r = 0; r < stokharu.rowsAtHand(); ++r) {
        const auto v = [&](const char* a) { return stokharu.rowValue(r, stokharu.FieldByName(QLatin1String(a))); };
        tutar += u4DovizCevir(v("DOVKOD").toString(), dovkod, true, tarih, v("FIYAT").toDouble() * v("MIKTAR").toDouble(),
                              0, 0, 0, 0);
    }
    const double maliyet = tutar / miktar;
    // Without a positive rate the local amounts equal the currency amounts, so a line with no rate
    // is not valued at zero.
    const double tl = kur > 0 ? miktar * maliyet * kur : miktar * maliyet;
    // Written straight to STOKHAR by REFNO, because the receipt line belongs to the input side and
    // not to the output lines being saved.
    db.exec(QStringLiteral("update STOKHAR set FIYAT=:FIYAT,TUTAR=:TUTAR,TUTARTL=:TUTARTL,NETFIYAT=:NETFIYAT,"
                           "NETFIYATD=:NETFIYATD,NETTUTAR=:NETTUTAR,NETTUTARD=:NETTUTARD where REFNO=:REFNO"),
            {{QStringLiteral("FIYAT"), maliyet},
             {QStringLiteral("TUTAR"), miktar * maliyet},
             {QStringLiteral("TUTARTL"), tl},
             {QStringLiteral("NETFIYAT"), kur > 0 ? kur * maliyet : maliyet},
             {QStringLiteral("NETFIYATD"), maliyet},
             {QStringLiteral("NETTUTAR"), tl},
             {QStringLiteral("NETTUTARD"), miktar * maliyet},
             {QStringLiteral("REFNO"), refno}});
}

// --- Postings ---------------------------------------------------------------------------------------

BelgeCariBasligi Turetimhar::cariBasligi() const
{
    // Takes the header as it stands at the call, so the totals must have been recalculated before.
    BelgeCariBasligi b;
    b.FISNO = bs("FISNO");
    b.TARIH = stkfis.FieldByName(QStringLiteral("TARIH")).asDateTime();
    b.FVADE = stkfis.FieldByName(QStringLiteral("FVADE")).asDateTime();
    b.KODU = bm("KODU");
    b.FISTURU = bm("FISTURU");
    b.GC = bm("GC");
    b.DOVKOD = bm("DOVKOD");
    b.OZELKOD = bm("OZELKOD");
    b.EVRAKNO = bm("EVRAKNO");
    b.ACIKLAMA = bm("ACIKLAMA");
    b.KASAKOD = bm("KASAKOD");
    b.GENTOP = bs("GENTOP");
    b.GENTOPC = bs("GENTOPC");
    return b;
}

// Rebuilds the postings from nothing on every save: the old ones are removed by slip number and by
// the stored payment references, then new ones are written from the current header. A changed
// amount, account or payment way therefore leaves no old row to correct.
void Turetimhar::cariharupd()
{
    Database& db = *Baglanti;
    JoinedWrite write(db, QStringLiteral("cariharupd"));
    // The postings of the last save go first.
    db.exec(QStringLiteral("DELETE FROM CARIHAR WHERE FISNO = :FISNO"), {{QStringLiteral("FISNO"), bs("FISNO")}});
    // The old cash movement is found only through KAPCREFNO, so it must go before that field is
    // reset or given a new number below; the same holds for KAPBREFNO and the bank pair.
    if (bs("KAPCREFNO") != 0) u4KasaHareketSil(QStringLiteral("C"), bs("KAPCREFNO"));
    u4BankaCiftiSil(db, bs("KAPBREFNO"));
    // An open invoice has no closing payment.
    const bool kapali = bm("KAPALIFAT") == QLatin1String("E");
    if (!kapali) {
        // Clears what an earlier closed state left behind; otherwise the next save or delete would
        // look for a payment that is already gone.
        bset("KAPALIFAT", QStringLiteral("H"));
        bset("KAPCREFNO", 0);
        bset("KAPBREFNO", 0);
        bset("BKODU", QString());
    }
    // The account movement, and a closed invoice's payment.
    const BelgeCariBasligi b = cariBasligi();
    // The insert stands on the left of the || so that an open invoice gets its account movement
    // too. A result of 0 means there was no movement, and then no payment is written either.
    if (u4BelgeCariHareketEkle(db, b) == 0 || !kapali) {
        write.done();
        return;
    }
    // Paid on the spot, through the bank or the cash box.
    if (!bos(bm("BKODU"))) {
        // The bank takes precedence when BKODU is filled. Each branch sets its own reference and
        // zeroes the other, so a closed invoice points to one payment.
        bset("KAPCREFNO", 0);
        bset("KAPBREFNO", bankaharupd());
    } else {
        // One number joins the payment's account row and its cash row, and KAPCREFNO keeps it so
        // that a later save or delete can find the cash row.
        const double kap = u4NumaraAlBag(QStringLiteral("CREFNO"), QStringLiteral("CARIHAR"), QStringLiteral("CREFNO"), db);
        bset("KAPCREFNO", kap);
        bset("KAPBREFNO", 0);
        const CariHareket o = belgeCariHareketi(b, true, kap);
        u4CariHareketEkle(db, o);
        // Date, amount and texts come from the same object as the account row, so the two rows
        // cannot differ.
        u4KasaHareketEkle(bm("KASAKOD"), QStringLiteral("C"), o.KODU, kap, o.HTARIH, o.BA, o.TUTAR, o.TUTARTL, o.DOVKOD,
                          o.ICINSI, o.CEVRAK, o.CACIKLAMA, QString(), QString(), QString(), o.PRJNO, o.OZELKOD, QString(),
                          bm("YETKIKODU"), QString());
    }
    write.done();
}

// --- Delete -----------------------------------------------------------------------------------------

void Turetimhar::silmeKontrolleri()
{
    // The lock comes first, so the closed flag is tested only once the record is held. It lives in
    // a member and is not released when this method returns.
    if (!m_silmeKilidi.al(stkfis, KilitAlanlari)) Abort();
    // Closed, then the period (the base's), then the ledger slip.
    if (bm("KAPALI") == QLatin1String("E")) uyarVeDur(QStringLiteral("Fiş kapalıdır"));
}

void Turetimhar::silmeSorulari()
{
    // A refusal here ends the delete before the user is asked anything.
    if (!u4MuhFisKontrol(QString(), bs("MHFISNO"))) Abort();
    // An invoice with dispatch notes asks first.
    const QVariant irs = Baglanti->scalar(QStringLiteral("select FISNO from IRSM WHERE FATFISNO=:OLDFATFISNO ORDER BY FISNO"),
                                          {{QStringLiteral("OLDFATFISNO"), bs("FISNO")}});
    // The message names only the note with the lowest FISNO, even if the invoice has more. Any
    // answer but yes stops the delete.
    if (irs.isValid()
        && u4Mesaj(QStringLiteral("Faturanın irsaliyesi vardır. Devam edecek misiniz?") + QStringLiteral("\r\n\r\n")
                       + QStringLiteral("İrs.Ref.No: ") + fisNoMetni(irs.toDouble()),
                   QStringLiteral("Uyarı"), 1)
               != mrYes)
        Abort();
}

// The order of the statements carries the logic. Serial numbers are found through the lines and go
// before them, and deliveries are given back while the lines still carry this slip number. The
// slip's own lines are deleted before the rest are detached. Example: a line with IFISNO 0 or null
// is deleted, while one with IFISNO 40 stays with its serial numbers and gets FISNO 0.
void Turetimhar::belgeyiSil(Database& db, double fisno)
{
    // The lines are deleted here: waybill lines stay waybill lines.
    const Params p{{QStringLiteral("FISNO"), fisno}};
    // Without this test, a slip with no AFIS would clear FATREFNO on every ARZ row whose AFIS is
    // 0.
    if (bs("AFIS") != 0)
        db.exec(QStringLiteral("update ARZ set FATREFNO=:FATREFNO where AFIS=:AFIS"),
                {{QStringLiteral("FATREFNO"), 0}, {QStringLiteral("AFIS"), bs("AFIS")}});
    // The serial numbers of the document's own lines and of its counter lines.
    db.exec(QStringLiteral("DELETE FROM STOKHAR_SNO WHERE STHARREFNO IN (SELECT REFNO FROM STOKHAR WHERE FISNO=:FISNO "
                           "AND COALESCE(IFISNO,0)=0)"),
            p);
    // Orders and requests get back what the invoice delivered.
    teslimleriGuncelle(true, fisno);
    // Its own lines go; its notes are no longer invoiced.
    db.exec(QStringLiteral("DELETE FROM STOKHAR WHERE FISNO=:FISNO and COALESCE(IFISNO,0)=:IFISNO"),
            {{QStringLiteral("FISNO"), fisno}, {QStringLiteral("IFISNO"), 0}});
    // Uses FATFISNO and not the lines, so a note is released even if none of its lines is left on
    // the invoice.
    db.exec(QStringLiteral("UPDATE IRSM SET FATFISNO=:NEWFATFISNO WHERE FATFISNO=:OLDFATFISNO"),
            {{QStringLiteral("NEWFATFISNO"), 0}, {QStringLiteral("OLDFATFISNO"), fisno}});
    // Must follow the delete above: run earlier, it would set the slip's own lines to FISNO 0, and
    // the delete would no longer find them.
    db.exec(QStringLiteral("UPDATE STOKHAR SET FISNO=:NEWFISNO WHERE FISNO=:OLDFISNO"),
            {{QStringLiteral("NEWFISNO"), 0}, {QStringLiteral("OLDFISNO"), fisno}});
    // Its account movement and payment plan.
    db.exec(QStringLiteral("DELETE FROM CARIHAR WHERE FISNO=:FISNO"), p);
    // ODMFISNO is the link from the plan's header to its rows, so it is read before that header is
    // deleted.
    const QVariant odm = db.scalar(QStringLiteral("SELECT ODMFISNO FROM ODEMEPLNM WHERE FATNO=:FATNO"),
                                   {{QStringLiteral("FATNO"), fisno}});
    db.exec(QStringLiteral("DELETE FROM ODEMEPLNM WHERE FATNO=:FATNO"), {{QStringLiteral("FATNO"), fisno}});
    // Without a plan the key falls back to 0.
    db.exec(QStringLiteral("DELETE FROM ODEMEPLNH WHERE ODMFISNO=:ODMFISNO"),
            {{QStringLiteral("ODMFISNO"), odm.isValid() ? odm.toDouble() : 0.0}});
    // The slip it closed opens again.
    if (bs("OFISNO") > 0) {
        // Only a slip made from another one has an OFISNO; that source slip can then be edited and
        // closed again.
        db.exec(QStringLiteral("UPDATE STKFIS SET KAPALI=:KAPALI WHERE FISNO=:FISNO"),
                {{QStringLiteral("KAPALI"), QStringLiteral("H")}, {QStringLiteral("FISNO"), bs("OFISNO")}});
    }
    // The closing payment's cash and bank movements.
    if (bs("KAPCREFNO") != 0) u4KasaHareketSil(QStringLiteral("C"), bs("KAPCREFNO"));
    // The references come from the header, which is still readable here; the payment's account row
    // was covered by the delete on CARIHAR above.
    u4BankaCiftiSil(db, bs("KAPBREFNO"));
    // Kept in a member, so the account code is still known once the header record is gone.
    SilinenCariKodu = bm("KODU");
}

QString Turetimhar::silmeBilgisi() const
{
    // Reads the current header, so it has to be called while the record still exists.
    return QStringLiteral("STKFIS FişTür: ") + bm("FISTURU") + QStringLiteral(",Tarih: ")
           + stkfis.FieldByName(QStringLiteral("TARIH")).displayText() + QStringLiteral(",Müş.K: ") + bm("KODU");
}

} // namespace vx
