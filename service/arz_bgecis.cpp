// The documents made from a service slip: invoice, waybill, order and quotation. Each is
// made once; the conversion runs inside the save that stores its number in the slip, so a
// refused or failed save leaves neither a document nor a counter step behind.
#include "service/arz_b.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dict/tabledef.h"
#include "core/recordcycle.h"
#include "core/session.h"
#include "core/u4belgeaktar.h"
#include "core/u4genel.h"
#include "core/u4teklifpaket.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/openform.h"
#include "orders/siparis.h"
#include "stock/stokfistip.h"
#include "stockdocs/irsaliye.h"
#include "stockdocs/uretimhar.h"

#include <QPointer>
#include <QScopeGuard>

namespace vx {

namespace {

// The stored document still exists.
bool belgeVar(Database& db, const char* table, const char* key, double no)
{
    if (no < 1) return false;
    return db.scalar(QStringLiteral("select count(*) from ") + QLatin1String(table) + QStringLiteral(" where ")
                         + QLatin1String(key) + QStringLiteral("=:NO"),
                     {{QStringLiteral("NO"), no}})
               .toInt()
           > 0;
}

} // namespace

bool Tfarz_b::kullanilanMalzemeVar()
{
    return Baglanti->scalar(QStringLiteral("select count(*) from STOKHAR_ARZ where AFIS=:AFIS"),
                            {{QStringLiteral("AFIS"), number("AFIS")}})
               .toInt()
           > 0;
}

double Tfarz_b::gecisKaydet(const char* Alan, int Tur)
{
    m_gecis = {QLatin1String(Alan), Tur};
    const auto temizle = qScopeGuard([this] { m_gecis = {}; });
    dSet.Edit();
    try {
        btnpostClick();
    } catch (const SilentAbort&) {
    }
    if (dSet.State() != DataSetState::Browse) {
        // The save said why; the slip goes back to what is stored.
        dSet.Cancel();
        return -1;
    }
    return number(Alan);
}

// Inside the save's transaction, after the lines: the document and its number in the slip.
void Tfarz_b::gecisBelgesiYap()
{
    if (m_gecis.tur == 0) return;
    const double yeni = u4BelgeAktar(m_gecis.tur, number("AFIS"));
    if (yeni < 1)
        throw SaveRefused(m_gecis.tur == 14 ? QStringLiteral("Sipariş geçişi yapılamadı") : QStringLiteral("İşlem yapılamadı"));
    if (m_gecis.tur == 13) tekharstokacik_update(yeni);
    dSet.FieldByName(m_gecis.alan).setValue(yeni);
}

void Tfarz_b::FaturaGecis1Click()
{
    if (FaturaAcik) {
        u4Uyari(QStringLiteral("Fatura ekranı açık"));
        return;
    }
    if (!kayitliFis()) return;
    if (number("IREFNO") > 0) {
        u4Uyari(QStringLiteral("İrsaliyesi oluşturulmuş"));
        return;
    }
    const std::pair<bool, const char*> kontroller[] = {
        {text("KODU").trimmed().isEmpty(), "Müşteri kodu girilmemiş"},
        {dSet.FieldByName(QStringLiteral("BTARIH")).isNull(), "Tarih girilmemiş"},
        {dSet.FieldByName(QStringLiteral("GTARIH")).isNull(), "Servis tarihi girilmemiş"},
        {text("NETICE").trimmed().isEmpty(), "Sonuç girilmemiş"},
    };
    for (const auto& [eksik, mesaj] : kontroller)
        if (eksik) {
            u4Uyari(QString::fromUtf8(mesaj));
            return;
        }
    // The invoice made once, when parts were used.
    double fatura = number("FATREFNO");
    const StokFisTipi* satis = stokFisTipiKod(QStringLiteral("04"));
    if (fatura == 0 && !u4BelgeEklemeYetkisi(satis ? satis->modulKodu : QString())) return;
    if (fatura == 0 && kullanilanMalzemeVar()) {
        fatura = gecisKaydet("FATREFNO", 12);
        if (fatura < 1) return;
    }
    // The form of sales invoices, within the user's own authority; the slip's first invoice
    // opens new on the slip's account and service date.
    const double afis = number("AFIS");
    const bool yeni = fatura == 0
                      && Baglanti->scalar(QStringLiteral("select count(*) as CNT from STKFIS where AFIS=:AFIS"),
                                          {{QStringLiteral("AFIS"), afis}})
                                 .toInt()
                             < 2;
    QPointer<Turetimhar> acilan;
    try {
        furetimharAc(
            {.yeni = yeni, .owner = this, .tur = QStringLiteral("04"), .ekran = QStringLiteral("0050"), .no = fatura},
            [&](Turetimhar& f) {
                acilan = &f;
                FaturaAcik = true;
                f.ServisFisNo = afis;
                f.ServisSistemNo = text("SISNO");
                if (!yeni) return;
                f.ServisCariKodu = text("KODU");
                f.ServisTarihi = dSet.FieldByName(QStringLiteral("GTARIH")).asDateTime();
            });
    } catch (...) {
        FaturaAcik = false;
        if (acilan) acilan->close();
        throw;
    }
}

void Tfarz_b::IrsaliyeGecis1Click()
{
    if (!kayitliFis()) return;
    if (number("FATREFNO") > 0) {
        u4Uyari(QStringLiteral("Faturası oluşturulmuş"));
        return;
    }
    if (dSet.FieldByName(QStringLiteral("GTARIH")).isNull()) {
        u4Uyari(QStringLiteral("Servis tarihi girilmemiş"));
        return;
    }
    // The dispatch note made once, when parts were used.
    double irsaliye = number("IREFNO");
    if (irsaliye == 0 && !u4BelgeEklemeYetkisi(QStringLiteral("M_IRSALIYE"))) return;
    if (irsaliye == 0 && kullanilanMalzemeVar()) {
        irsaliye = gecisKaydet("IREFNO", 11);
        if (irsaliye < 1) return;
    }
    // It opens: the dispatch note alone when there is one, else a new one on the slip's
    // account and service date.
    const double afis = number("AFIS");
    const double no = irsaliye > 0 ? irsaliye : 0;
    irsaliyeAc({.yeni = no == 0, .owner = this, .tur = QStringLiteral("Satış"), .no = no}, [&](Tfirsaliye& f) {
        f.ServisFisNo = afis;
        if (no > 0) return;
        f.ServisCariKodu = text("KODU");
        f.ServisTarihi = dSet.FieldByName(QStringLiteral("GTARIH")).asDateTime();
    });
}

void Tfarz_b::SiparisGecis1Click()
{
    if (!kayitliFis()) return;
    if (!kullanilanMalzemeVar()) {
        u4Uyari(QStringLiteral("Malzeme giriniz"));
        return;
    }
    // A stored number counts while its order exists
    double siparis = number("SIPREFNO");
    if (!belgeVar(*Baglanti, "SIPM", "SIPNO", siparis)) {
        // The slip becomes a received order.
        const SiparisTuruBilgi* alinan = siparisTuru(QStringLiteral("Alınan"));
        if (!u4BelgeEklemeYetkisi(alinan ? alinan->modul : QString())) return;
        siparis = gecisKaydet("SIPREFNO", 14);
        if (siparis < 1) return;
    }
    // The order opens alone, with its own kind.
    const QString tur = Baglanti->scalar(QStringLiteral("select FISTURU from SIPM where SIPNO=:SIPNO"),
                                         {{QStringLiteral("SIPNO"), siparis}})
                            .toString();
    const double afis = number("AFIS");
    siparisAc(oneRecord(QStringLiteral("SIPNO"), siparis, {.owner = this,
               .no = siparis}),
              [&](Tfsiparis& f) {
                  f.SiparisTuru = tur;
                  f.VarsayilanAfis = afis;
              });
}

void Tfarz_b::TeklifGecis1Click()
{
    if (!kayitliFis()) return;
    // A stored number counts while its quotation exists
    double teklif = number("TEKREFNO");
    if (!belgeVar(*Baglanti, "TEKLIF", "FISNO", teklif)) {
        if (!u4BelgeEklemeYetkisi(QStringLiteral("M_TEKLIF"))) return;
        teklif = gecisKaydet("TEKREFNO", 13);
        if (teklif < 1) return;
    }
    // The quotation alone, with its own kind
    const QString tur = Baglanti->scalar(QStringLiteral("select FISTURU from TEKLIF where FISNO=:FISNO"),
                                         {{QStringLiteral("FISNO"), teklif}})
                            .toString();
    openDeclaredForm(QStringLiteral("Tfteklif"), oneRecord(QStringLiteral("FISNO"), teklif, {.owner = this, .tur = tur}));
}

// The stock card's column named by TEKHARSTOKACIK into the lines of a new quotation; a name
// that is no column of STOK in the dictionary changes nothing.
void Tfarz_b::tekharstokacik_update(double TeklifNo)
{
    const QString kolon = u4ParamOku(QStringLiteral("TEKHARSTOKACIK")).trimmed();
    if (kolon.isEmpty()) return;
    Database& db = *Baglanti;
    const TableDef stok = readTableDef(db, QStringLiteral("STOK"));
    const FieldDef* alan = stok.field(kolon);
    if (!alan) return;
    const QString okuma = QStringLiteral("SELECT ") + db.dialect().quoteIdent(alan->name)
                          + QStringLiteral(" from STOK where STOKKOD=:STOKKOD");
    Query satirlar(db, QStringLiteral("select FISNO,REFNO,STOKKOD from TEKHAR where FISNO=:FISNO"));
    satirlar.bind(QStringLiteral("FISNO"), TeklifNo);
    satirlar.exec();
    QList<std::pair<QVariant, QString>> yazilacak;
    while (satirlar.next()) {
        Query q(db, okuma);
        q.bind(QStringLiteral("STOKKOD"), satirlar.value(QStringLiteral("STOKKOD")));
        q.exec();
        if (!q.next()) continue;
        const QString deger = q.value(0).toString();
        if (!deger.trimmed().isEmpty()) yazilacak.append({satirlar.value(QStringLiteral("REFNO")), deger});
    }
    for (const auto& [refno, deger] : yazilacak)
        db.exec(QStringLiteral("update TEKHAR set STOKACIK = :STOKACIK where REFNO=:REFNO"),
                {{QStringLiteral("STOKACIK"), deger}, {QStringLiteral("REFNO"), refno}});
}

} // namespace vx
