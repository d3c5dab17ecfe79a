// Lines of other documents onto a waybill, and the waybill into an invoice.
#include "stockdocs/irsaliye.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dict/dml.h"
#include "core/dict/tabledef.h"
#include "core/u4belgeaktar.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "stockdocs/fathesap.h"
#include "stock/stokfistip.h"
#include "stockdocs/uretimhar.h"

#include <QScopeGuard>

namespace vx {

namespace {

bool bos(const QString& s)
{
    return s.trimmed().isEmpty();
}

} // namespace

void Tfirsaliye::baslikYaz(const char* alan, const QVariant& v, bool metin)
{
    Field& f = irsm.FieldByName(QLatin1String(alan));
    // Texts compare as the header's trimmed value against the argument unchanged.
    const bool ayni = metin ? f.asString().trimmed() == v.toString()
                            : (!f.isNull() && (v.typeId() == QMetaType::QDateTime ? f.asDateTime() == v.toDateTime()
                                                                                 : f.asFloat() == v.toDouble()));
    if (ayni) return;
    duzenlemeyeAl(irsm);
    f.setValue(v);
}

bool Tfirsaliye::SatirEkleIrsaliye(
    const QString&, const QString& FisTuru, double GorusNo, const QDateTime& Tarih, const QDateTime& SipTarih,
    const QDateTime& FVade, const QDateTime& FTarih, const QDateTime& SevkTar, const QString& EvrakNo, const QString& Kodu,
    const QString& AdresKod, const QString& SipVeren, const QString& TakipRefNo, const QString& Aciklama,
    const QString& PKodu, const QString& OdemeSekli, const QString& FisAcik, double FKdv, double KKdv, double FIskonto,
    double SIskonto, double FIskonto2, double FIskonto3, double FIskonto4, double FIskonto5, int TahKdvPay,
    int TahKdvPayda, int TevKdvPay, int TevKdvPayda, const QString& StokKod, const QString& DepoKod,
    const QString& RafKodu, const QString& StBarkod, const QString& Birim, const QString& DovKod,
    const QString& FisAcik2, double BCarpan, double Miktar, double Fiyat, double DovKur, int Kdv, double Iskonto,
    double Iskonto2, double Iskonto3, const QString& SAciklama, const QString& KdvDah, const QString& OzelKod,
    const QString& Kullanici, double TalepNo, double PrjNo, const QString& SeriNo, const QString& Garanti,
    const QString& StokAcik, const QString& Model, const QString& Urun, const QString& Batarya, const QString& AkuGuc,
    double AkuAdet, const QString& SipNo, const QString& SipHNo)
{
    // The header, column by column; each write runs the header's field rules.
    baslikYaz("GORUSNO", GorusNo, false);
    baslikYaz("FISTURU", FisTuru, true);
    baslikYaz("TARIH", Tarih, false);
    baslikYaz("SIPTARIH", SipTarih, false);
    baslikYaz("FVADE", FVade, false);
    baslikYaz("FTARIH", FTarih, false);
    baslikYaz("SEVKTAR", SevkTar, false);
    baslikYaz("EVRAKNO", EvrakNo, true);
    baslikYaz("SIPNO", SipNo, true);
    baslikYaz("KODU", Kodu, true);
    baslikYaz("ADRESKOD", AdresKod, true);
    baslikYaz("SIPVEREN", SipVeren, true);
    baslikYaz("TAKIPREFNO", TakipRefNo, true);
    baslikYaz("ACIKLAMA", Aciklama, true);
    baslikYaz("PKODU", PKodu, true);
    baslikYaz("ODEMESEKLI", OdemeSekli, true);
    baslikYaz("FISACIK", FisAcik, true);
    const std::pair<const char*, double> sayilar[] = {
        {"FKDV", FKdv},           {"KKDV", KKdv},           {"FISKONTO", FIskonto},   {"SISKONTO", SIskonto},
        {"FISKONTO2", FIskonto2}, {"FISKONTO3", FIskonto3}, {"FISKONTO4", FIskonto4}, {"FISKONTO5", FIskonto5},
        {"TAHKDVPAY", TahKdvPay}, {"TAHKDVPAYDA", TahKdvPayda}, {"TEVKDVPAY", TevKdvPay}, {"TEVKDVPAYDA", TevKdvPayda}};
    for (const auto& [alan, deger] : sayilar) baslikYaz(alan, deger, false);
    if (bos(bm("DEPOKOD")) && !bos(DepoKod)) baslikYaz("DEPOKOD", DepoKod, true);
    if (bos(bm("FISACIK")) && !bos(FisAcik2)) baslikYaz("FISACIK", FisAcik2, true);

    // The line: appended with its defaults, written through its rules in this order, posted.
    stokhar.Append();
    // The price, currency, unit, description and VAT come from the arguments below.
    const bool eskiFiyat = kurallar.FiyatYazilacak;
    kurallar.FiyatYazilacak = true;
    const auto geri = qScopeGuard([&] { kurallar.FiyatYazilacak = eskiFiyat; });
    const auto yaz = [this](const char* alan, const QVariant& v) { stokhar.FieldByName(QLatin1String(alan)).setValue(v); };
    yaz("STOKKOD", StokKod);
    yaz("STBARKOD", StBarkod);
    yaz("RAFKODU", RafKodu);
    yaz("DEPOKOD", DepoKod);
    yaz("BIRIM", Birim);
    yaz("DOVKOD", DovKod);
    yaz("BCARPAN", BCarpan);
    yaz("MIKTAR", Miktar);
    yaz("FIYAT", Fiyat);
    yaz("DOVKUR", DovKur);
    yaz("KDV", Kdv);
    yaz("ISKONTO", Iskonto);
    yaz("ISKONTO2", Iskonto2);
    yaz("ISKONTO3", Iskonto3);
    yaz("ACIKLAMA", SAciklama);
    yaz("KDVDAH", KdvDah);
    yaz("OZELKOD", OzelKod);
    yaz("KULLANICI", Kullanici);
    yaz("TALEPNO", TalepNo);
    if (PrjNo > 0) yaz("PRJNO", PrjNo);
    yaz("SERINO", SeriNo);
    yaz("GARANTI", Garanti);
    yaz("STOKACIK", StokAcik);
    yaz("MODEL", Model);
    yaz("URUN", Urun);
    yaz("BATARYA", Batarya);
    yaz("AKUGUC", AkuGuc);
    yaz("AKUADET", AkuAdet);
    bool sayi = false;
    const double siphno = SipHNo.trimmed().toDouble(&sayi);
    yaz("SIPHNO", sayi ? QVariant(siphno) : QVariant());
    kurallar.FiyatYazilacak = eskiFiyat;
    stokhar.Post();
    return true;
}

// --- Invoicing ---------------------------------------------------------------------------------

bool Tfirsaliye::FaturaGecis1Click()
{
    if (!irsm.Active() || irsm.IsEmpty()) return false;
    if (!bos(bm("DEPOKOD")) && !bos(bm("DEPOKODK"))) {
        u4Uyari(QStringLiteral("Depolar arası hareket faturalaştırılamaz"));
        return false;
    }
    if (bs("FATFISNO") > 0) {
        u4Uyari(QStringLiteral("Bu irsaliye faturalaştırılmış"));
        return false;
    }
    if (irsm.State() == DataSetState::Edit || irsm.State() == DataSetState::Insert) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return false;
    }
    const StokFisTipi* faturaTipi = stokFisTipiKod(irsaliyeFaturaKodu(bm("FISTURU")));
    if (!u4BelgeEklemeYetkisi(faturaTipi ? faturaTipi->modulKodu : QString())) return false;
    if (u4Mesaj(QStringLiteral("Faturalaştırmak istediğinize emin misiniz"), QStringLiteral("Uyarı"), 1) != mrYes)
        return false;

    Database& db = *Baglanti;
    const double fisno = bs("FISNO");
    const QString fisturu = bm("FISTURU");
    // The invoice lock stays off no longer than the link's save, whatever happens.
    FaturaKilidi = false;
    struct Kilit {
        Tfirsaliye& f;
        ~Kilit()
        {
            f.FaturaKilidi = true;
            f.m_kontrolEdildi = false;
        }
    } kilit{*this};
    // The link's save checks the waybill before any transaction opens; the header is held
    // (its record lock) from here to the save.
    irsm.Edit();
    const auto vazgec = [this] {
        if (irsm.State() == DataSetState::Edit) irsm.Cancel();
    };
    try {
        irsmKontrol();
    } catch (const SilentAbort&) {
        vazgec();
        return false;
    }
    double fatura = 0;
    {
        Transaction tx(db);
        // Another user may have invoiced it meanwhile: its row is held and read again.
        const TableDef def = readTableDef(db, QStringLiteral("IRSM"));
        dml::RowValues r(def.fields.size());
        r[def.indexOf(QStringLiteral("FISNO"))] = fisno;
        dml::run(db, dml::touchRow(db.dialect(), def, r));
        const double simdiki =
            db.scalar(QStringLiteral("select FATFISNO from IRSM where FISNO=:FISNO"), {{QStringLiteral("FISNO"), fisno}})
                .toDouble();
        if (simdiki > 0) {
            tx.rollback();
            vazgec();
            u4Uyari(QStringLiteral("Bu irsaliye faturalaştırılmış"));
            return false;
        }
        // The invoice made from the note.
        fatura = u4BelgeAktar(7, fisno);
        if (fatura <= 0) {
            tx.rollback();
            vazgec();
            u4Uyari(QStringLiteral("İşlem yapılamadı"));
            return false;
        }
        // The link, written by the waybill's own save in this transaction.
        QVariant faturaNo, evrakNo, tarih;
        {
            Query q(db, QStringLiteral("select FISNO,EVRAKNO,TARIH from STKFIS where FISNO=:FISNO"));
            q.bind(QStringLiteral("FISNO"), fatura);
            q.exec();
            if (q.next()) {
                faturaNo = q.value(QStringLiteral("FISNO"));
                evrakNo = q.value(QStringLiteral("EVRAKNO"));
                tarih = q.value(QStringLiteral("TARIH"));
            }
        }
        // The lines as they stand now: the conversion gave them the invoice's number.
        detay_refresh();
        bset("FATFISNO", faturaNo);
        bset("FATURANO", evrakNo);
        bset("FTARIH", tarih);
        m_kontrolEdildi = true;
        btnpostClick();
        m_kontrolEdildi = false;
        if (lastSave() != RecordCycle::Result::Done) {
            // A refused link leaves no invoice: the transaction goes back whole.
            if (db.inTransaction()) tx.rollback();
            vazgec();
            detay_refresh();
            return false;
        }
        tx.commit();
    }
    // The invoice form opens after the commit, on the kind's own code.
    furetimharAc(irsaliyeFaturaKodu(fisturu), QStringLiteral("0050"), false, fatura, QString(), false, this);
    return true;
}

} // namespace vx
