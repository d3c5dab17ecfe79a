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

bool bos(const QString& s)
{
    return s.trimmed().isEmpty();
}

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
    irsmKontrol();
}

void Tfirsaliye::irsmKontrol()
{
    Database& db = *Baglanti;
    if (stokhar.Active() && (stokhar.State() == DataSetState::Edit || stokhar.State() == DataSetState::Insert))
        stokhar.Post();
    const QString fisturu = bm("FISTURU");
    const QDateTime tarih = irsm.FieldByName(QStringLiteral("TARIH")).asDateTime();
    // Invoiced, barred from dispatch, period, authority.
    if (bs("FATFISNO") > 0 && FaturaKilidi) uyarVeDur(QStringLiteral("Bu irsaliye faturalaştırılmış değişiklik yapılamaz"));
    if (YeniFis && fisturu == fisturu::satis() && u4SevkEngelKontrol(bm("KODU"))) Abort();
    if (!u4DonemKontrol(tarih)) Abort();
    if (!u4YetkiKontrol(bm("YETKIKODU"), true)) Abort();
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
    // Document number and slip kind.
    if (u4EvrakNoKontrol(db, bm("EVRAKNO"), fisturu, QStringLiteral("IRSM"), QStringLiteral("FISNO"), bs("FISNO")))
        uyarVeDur(QStringLiteral("Aynı evrak no mevcut"));
    if (bos(u4DegerOkuBag(QStringLiteral("STKFISTIP"), QStringLiteral("FISKOD"),
                          QStringLiteral("FISKOD=") + db.dialect().quoteLiteral(fisturu), db)))
        uyarVeDur(QStringLiteral("Fiş türünü düzeltiniz"));
    if (!stokhar.Active() || stokhar.rowsAtHand() == 0) uyarVeDur(QStringLiteral("Hareket girilmemiş"));

    // Each line as it stands, from the first.
    const QStringList bosGecilmez = bosGecilmezSatirSutunlari(db, QStringLiteral("IRSHNOTNULL"), stokhar);
    const QString gc = bm("GC");
    const QString depo = bm("DEPOKOD");
    const double fisno = bs("FISNO");
    // The exit lines of one item and shelf count together against the balance stored
    // without this waybill.
    std::map<std::pair<QString, QString>, double> toplam;
    // The lines' item codes looked up at once; a code not found so is checked alone.
    QSet<QString> stoklar;
    {
        const Field& sk = stokhar.FieldByName(QStringLiteral("STOKKOD"));
        QStringList kodlar;
        QSet<QString> gorulen;
        for (int r = 0; r < stokhar.rowsAtHand(); ++r) {
            const QString k = stokhar.rowValue(r, sk).toString();
            if (!k.trimmed().isEmpty() && !gorulen.contains(k)) {
                gorulen.insert(k);
                kodlar << k;
            }
        }
        kodlarlaOku(db, QStringLiteral("SELECT STOKKOD FROM STOK WHERE STOKKOD IN ("), kodlar, {},
                    [&stoklar](const Query& q) { stoklar.insert(q.value(0).toString()); });
    }
    for (int r = 0; r < stokhar.rowsAtHand(); ++r) {
        const auto v = [&](const char* a) { return stokhar.rowValue(r, stokhar.FieldByName(QLatin1String(a))); };
        const auto t = [&](const char* a) { return v(a).toString(); };
        const auto d = [&](const char* a) { return v(a).toDouble(); };
        const QString stokKod = t("STOKKOD");
        if (bos(stokKod) || d("MIKTAR") == 0 || bos(t("DOVKOD")))
            uyarVeDur(QStringLiteral("Stok hareket bilgilerinde eksik var"));
        if (!stoklar.contains(stokKod)) kodVarOlmali(QStringLiteral("STOK"), QStringLiteral("STOKKOD"), stokKod);
        const double taban = d("MIKTAR") * d("BCARPAN");
        double& birikim = toplam[{stokKod.trimmed().toUpper(), t("RAFKODU")}];
        birikim += taban;
        if (!u4StokBakiyeKontrolFis(stokKod, depo, t("RAFKODU"), fisno, birikim, gc, true, "IFISNO")) Abort();
        if (!u4DipFiyatKontrol(stokKod, t("DOVKOD"), gc, d("NETFIYAT"), d("NETFIYATD"), d("DOVKUR"), tarih)) Abort();
        kodVarOlmali(QStringLiteral("STOKLOT"), QStringLiteral("LOTNO"), t("LOTNO"), QStringLiteral("STOKKOD=:STOKKOD"),
                     stokKod);
        if (!u4LotKontrol(fisturu, t("LOTNO"), stokKod, tarih, taban, d("REFNO"))) Abort();
        kodVarOlmali(QStringLiteral("STOKRAF"), QStringLiteral("RAFKODU"), t("RAFKODU"));
        if (!u4ProjeNoKontrol(d("PRJNO"))) Abort();
        for (const QString& ad : bosGecilmez)
            if (bos(stokhar.rowValue(r, stokhar.FieldByName(ad)).toString()))
                uyarVeDur(u'"' + stokhar.FieldByName(ad).DisplayLabel + u'"' + QStringLiteral(" alanı boş geçilemez.")
                          + QStringLiteral("\r\n") + QStringLiteral("İşleme devam edemezsiniz."));
    }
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
        for (stokhar.First(); !stokhar.Eof(); stokhar.Next()) {
            stokhar.Edit();
            const auto s = [this](const char* a) -> Field& { return stokhar.FieldByName(QLatin1String(a)); };
            for (const char* a : {"GC", "TARIH", "FISTURU", "KODU", "DEPOKOD", "DEPOKODK", "ADRESKOD"})
                s(a).setValue(irsm.FieldByName(QLatin1String(a)).value());
            s("IFISNO").setValue(fisno);
            s("FISNO").setValue(bs("FATFISNO"));
            s("KAYNAK").setValue(QStringLiteral("I"));
            if (s("FISTURU").asString() == fisturu::alis() && s("FIYAT").asFloat() != 0) {
                const QString kod = s("STOKKOD").asString();
                if (alisFiyati) u4AlisFiyatGuncelle(kod, s("DOVKOD").asString(), s("NETFIYATD").asFloat());
                if (satisFiyati)
                    u4SatisFiyatGuncelle(kod, s("DOVKOD").asString(), s("NETFIYATD").asFloat() * alisKatsayisi(db, kod));
            }
            if (bos(s("LOTNO").asString()) && !bos(bm("LOTNO"))) s("LOTNO").setValue(bm("LOTNO"));
            stokhar.Post();
        }
        stokhar.First();
    }
    faturaHesapla();
    if (!topluserinoKaydet(QStringLiteral("REFNO"), tmpTopSerino, stokhar, true, 0)) Abort();
    if (stokhar.CachedUpdates) stokhar.ApplyUpdates();
    karsiharupd();
    kaydinSonu({&kart, &pers, &kartadres});
}

void Tfirsaliye::karsiharupd()
{
    karsiSatirlariYaz(*Baglanti, QStringLiteral("IFISNO"), bs("FISNO"), false);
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
    u4SiparisTeslimGuncelle(QStringLiteral("IFISNO"), true, fisno);
    u4TalepKarsilamaGuncelle(QStringLiteral("IFISNO"), true, fisno);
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
