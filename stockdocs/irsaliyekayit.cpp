// The save and delete of a waybill: the checks asked before the transaction, the lines,
// serial numbers and transfer counterparts written inside it, and the delete's cascade.
#include "stockdocs/irsaliye.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/recordcycle.h"
#include "core/session.h"
#include "core/u4fiyat.h"
#include "core/u4genel.h"
#include "core/u4kilit.h"
#include "core/u4kontrol.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4takip.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "stock/stokfistip.h"
#include "stock/topluserino.h"
#include "stockdocs/belgeyaris.h"
#include "stockdocs/fathesap.h"
#include "stockdocs/sistemkarti.h"

#include <map>

namespace vx {

namespace {

// STOK.ALISKATSAYI3 as a number; 1 when it is 0 or not a number.
double alisKatsayisi(Database& db, const QString& stokKod)
{
    const QString k =
        db.scalar(QStringLiteral("select ALISKATSAYI3 from STOK where STOKKOD=:STOKKOD"), {{QStringLiteral("STOKKOD"), stokKod}})
            .toString()
            .trimmed();
    bool ok = false;
    const double v = k.toDouble(&ok);
    return ok && v != 0 ? v : 1.0;
}

} // namespace

// --- New header ---------------------------------------------------------------------------------

void Tfirsaliye::dSetNewRecord()
{
    StokBelgeFormu::dSetNewRecord();
    if (IcGuncelleme) return;
    YeniFis = true;
    Database& db = *Baglanti;
    const IcGuncellemeKapsami kapsam(IcGuncelleme, stokhar);
    bset("FISNO", u4NumaraAlBag(QStringLiteral("IRSMREFNO"), QStringLiteral("IRSM"), QStringLiteral("FISNO"), db));
    bset("FATFISNO", 0);
    bset("FISTURU", FisTuruAdi);
    bset("TARIH", session().OturumTarihi);
    yeniBelgeVarsayilanlari(irsm, VarsayilanKdv, db);
    gCal();
    if (m_hazir) detay_refresh();
}

// --- Save: the checks, before the transaction ------------------------------------------------------

bool Tfirsaliye::kontrolEdilsin()
{
    return !IcGuncelleme && !m_kontrolEdildi;
}

void Tfirsaliye::belgeKontrolu()
{
    // Invoiced, barred from dispatch, period, authority.
    ilkDenetimler([this] {
        if (bs("FATFISNO") > 0 && FaturaKilidi) uyarVeDur(QStringLiteral("Bu irsaliye faturalaştırılmış değişiklik yapılamaz"));
    });
    const QString fisturu = bm("FISTURU");
    // Totals; the required fields.
    gCal();
    if (bs("FISNO") == 0 || bos(fisturu) || bos(bm("DEPOKOD")) || irsm.FieldByName(QStringLiteral("TARIH")).isNull()
        || bos(bm("KODU")))
        uyarVeDur(QStringLiteral("Eksik bilgi girdiniz"));
    // Account and depots.
    kodVarOlmali(QStringLiteral("KART"), QStringLiteral("KODU"), bm("KODU"));
    if (bm("DEPOKOD") == bm("DEPOKODK"))
        uyarVeDur(QStringLiteral("Depo kodları aynı olamaz"));
    kodVarOlmali(QStringLiteral("DEPO"), QStringLiteral("DEPOKOD"), bm("DEPOKOD"));
    kodVarOlmali(QStringLiteral("DEPO"), QStringLiteral("DEPOKOD"), bm("DEPOKODK"));
    // Document number and slip kind; each line as it stands, from the first.
    evrakNoDenetimi();
    turDenetimi();
    satirlariDenetle({.bosGecilmez = "IRSHNOTNULL", .haricSutun = "IFISNO"});
    // The account's risk limit for a sale.
    if (fisturu == fisturu::satis() && !u4RiskKontrol(QStringLiteral("I"), bm("KODU"), bs("GENTOP"))) Abort();
}

// --- Save: inside the transaction ---------------------------------------------------------------------

void Tfirsaliye::dSetBeforePost()
{
    StokBelgeFormu::dSetBeforePost();
    if (IcGuncelleme) return;
    Database& db = *Baglanti;
    const double fisno = bs("FISNO");
    // Read again under the item locks: the cumulative balance and the document number.
    yarisKontrolu("IFISNO", true);
    u4LogKaydetBag(QStringLiteral("IRSM"), QStringLiteral("FISNO=") + fisNoMetni(fisno), QString(), QStringLiteral("U"), 0,
                   false, db);
    // The lines take the header's values.
    {
        const IcGuncellemeKapsami kapsam(IcGuncelleme, stokhar);
        const bool alis = bm("FISTURU") == fisturu::alis();
        const bool alisFiyati = alis && u4ParamOku(QStringLiteral("AFIYATDEGIRS")) == QLatin1String("E");
        const bool satisFiyati = alis && u4ParamOku(QStringLiteral("SATFIYATDEGORAN")) == QLatin1String("E");
        const auto s = [this](const char* a) -> Field& { return stokhar.FieldByName(QLatin1String(a)); };
        satirlaraBaslikYaz({"GC", "TARIH", "FISTURU", "KODU", "DEPOKOD", "DEPOKODK", "ADRESKOD"}, [&] {
            s("IFISNO").setValue(fisno);
            s("FISNO").setValue(bs("FATFISNO"));
            s("KAYNAK").setValue(QStringLiteral("I"));
            if (s("FISTURU").asString() == fisturu::alis() && s("FIYAT").asFloat() != 0) {
                const QString kod = s("STOKKOD").asString();
                if (alisFiyati) u4AlisFiyatGuncelle(kod, s("DOVKOD").asString(), s("NETFIYATD").asFloat());
                if (satisFiyati)
                    u4SatisFiyatGuncelle(kod, s("DOVKOD").asString(), s("NETFIYATD").asFloat() * alisKatsayisi(db, kod));
            }
        });
    }
    faturaHesapla();
    if (!topluserinoKaydet(QStringLiteral("REFNO"), tmpTopSerino, stokhar, true, 0)) Abort();
    if (stokhar.CachedUpdates) stokhar.ApplyUpdates();
    // The transfer counterparts: those of an earlier save go, each stored line with a target
    // depot gets its mirror with its serial numbers.
    karsiSatirlariYaz(db, QStringLiteral("IFISNO"), fisno, false);
    kaydinSonu({&kart, &pers, &kartadres});
}

void Tfirsaliye::dSetAfterPost()
{
    StokBelgeFormu::dSetAfterPost();
    faturaIsareti();
}

// --- Delete -----------------------------------------------------------------------------------------

void Tfirsaliye::silmeKontrolleri()
{
    if (!m_silmeKilidi.al(irsm, KilitAlanlari)) Abort();
    // An invoice deleted meanwhile no longer blocks.
    faturaliysaDur();
}

void Tfirsaliye::faturaliysaDur()
{
    Database& db = *Baglanti;
    const double fat = db.scalar(QStringLiteral("select FATFISNO from IRSM where FISNO=:FISNO"),
                                 {{QStringLiteral("FISNO"), bs("FISNO")}})
                           .toDouble();
    if (fat > 0
        && db.scalar(QStringLiteral("select count(*) from STKFIS where FISNO=:FISNO"), {{QStringLiteral("FISNO"), fat}}).toInt()
               > 0)
        uyarVeDur(QStringLiteral("İrsaliye faturalaştırılmış iptal edilemez"));
}

void Tfirsaliye::silmeOncesi()
{
    // The waybill may have been invoiced since the question: read again under the transaction.
    faturaliysaDur();
}

void Tfirsaliye::belgeyiSil(Database& db, double fisno)
{
    const Params p{{QStringLiteral("IFISNO"), fisno}};
    // The serial numbers of the lines and of their counterparts.
    db.exec(QStringLiteral("DELETE FROM STOKHAR_SNO WHERE STHARREFNO IN (SELECT REFNO FROM STOKHAR WHERE IFISNO=:IFISNO)"), p);
    // Orders and requests get back what the note delivered.
    teslimleriGuncelle(true, fisno);
    db.exec(QStringLiteral("DELETE FROM STOKHAR WHERE IFISNO=:IFISNO"), p);
    // The service slip forgets the note.
    db.exec(QStringLiteral("update ARZ set IREFNO=:NEWIREFNO,AKTAR='' where IREFNO=:OLDIREFNO"),
            {{QStringLiteral("NEWIREFNO"), 0}, {QStringLiteral("OLDIREFNO"), fisno}});
}

QString Tfirsaliye::silmeBilgisi() const
{
    return QStringLiteral("FişTür: ") + bm("FISTURU") + QStringLiteral(",Tarih: ")
           + irsm.FieldByName(QStringLiteral("TARIH")).asDateTime().date().toString(QStringLiteral("dd.MM.yyyy"))
           + QStringLiteral(",Müş.K: ") + bm("KODU");
}

void Tfirsaliye::dSetAfterDelete()
{
    StokBelgeFormu::dSetAfterDelete();
    KaydedilenFisNo = 0;
    SahipYenile = true;
    BelgeYazildi = true;
    u4KilitAc(QStringLiteral("IRSM"), irsm, KilitAlanlari);
    m_silmeKilidi.unut();
}

} // namespace vx
