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

bool Tfirsaliye::SatirEkleIrsaliye(const ConvertedLine& Satir)
{
    const FieldMap& b = Satir.header;
    const FieldMap& l = Satir.line;
    // The header, column by column in this order; each write runs the header's field rules.
    static const std::pair<const char*, QChar> baslik[] = {
        {"GORUSNO", u'F'},    {"FISTURU", u'V'},    {"TARIH", u'D'},     {"SIPTARIH", u'D'},   {"FVADE", u'D'},
        {"FTARIH", u'D'},     {"SEVKTAR", u'D'},    {"EVRAKNO", u'V'},   {"SIPNO", u'V'},      {"KODU", u'V'},
        {"ADRESKOD", u'V'},   {"SIPVEREN", u'V'},   {"TAKIPREFNO", u'V'}, {"ACIKLAMA", u'V'},  {"PKODU", u'V'},
        {"ODEMESEKLI", u'V'}, {"FISACIK", u'V'},    {"FKDV", u'F'},      {"KKDV", u'F'},       {"FISKONTO", u'F'},
        {"SISKONTO", u'F'},   {"FISKONTO2", u'F'},  {"FISKONTO3", u'F'}, {"FISKONTO4", u'F'},  {"FISKONTO5", u'F'},
        {"TAHKDVPAY", u'I'},  {"TAHKDVPAYDA", u'I'}, {"TEVKDVPAY", u'I'}, {"TEVKDVPAYDA", u'I'}};
    baslikHizala(b, baslik, l, false);

    // The line: appended with its defaults, written through its rules in this order, posted.
    stokhar.Append();
    // The price, currency, unit, description and VAT come from the line's values.
    const bool eskiFiyat = kurallar.FiyatYazilacak;
    kurallar.FiyatYazilacak = true;
    const auto geri = qScopeGuard([&] { kurallar.FiyatYazilacak = eskiFiyat; });
    satirDegerleriniYaz(l);
    const auto yaz = [this](const char* alan, const QVariant& v) { stokhar.FieldByName(QLatin1String(alan)).setValue(v); };
    const auto m = [&l](const char* a) { return l.text(QLatin1String(a)); };
    for (const char* a : {"MODEL", "URUN", "BATARYA", "AKUGUC"}) yaz(a, m(a));
    yaz("AKUADET", l.number(QStringLiteral("AKUADET")));
    bool sayi = false;
    const double siphno = m("SIPHNO").trimmed().toDouble(&sayi);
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
        belgeKontrolu();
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
