// The request board's conversions: the ticked, approved requests into a purchase quotation,
// a given order, a depot transfer, or a delivery on a sales invoice or waybill. The target
// form opens on a new record filled with the requests; the user saves it there.
#include "core/dataset/dbdataset.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/u4teklifpaket.h"
#include "framework/formregistry.h"
#include "core/u4yetki.h"
#include "core/ui/u4fmsg.h"
#include "orders/siparis.h"
#include "orders/talepyonetim.h"
#include "stock/stokfistip.h"
#include "stockdocs/irsaliye.h"
#include "stockdocs/uretimhar.h"

namespace vx {

namespace {

// One selected request as the conversions read it.
struct TalepSatiri {
    // miktar is the full quantity and kalan what is left of it: the quotation takes the first, the
    // other conversions the second.
    double refno = 0, miktar = 0, kalan = 0;
    // depokodk is used by the depot transfer alone, as the second depot of its header.
    QString stokkod, birim, aciklama, kodu, depokod, depokodk;
};

// Copies the rows into plain values before the target form opens, so filling it doesn't depend on
// m_talep any more. Null numbers become 0 and null texts empty.
QList<TalepSatiri> talepSatirlari(QueryDataSet& t)
{
    QList<TalepSatiri> out;
    const auto f = [&t](const char* a) -> const Field& { return t.FieldByName(QLatin1String(a)); };
    for (int r = 0; r < t.RecordCount(); ++r) {
        TalepSatiri s;
        s.refno = t.rowValue(r, f("REFNO")).toDouble();
        s.miktar = t.rowValue(r, f("MIKTAR")).toDouble();
        s.kalan = t.rowValue(r, f("KALAN")).toDouble();
        s.stokkod = t.rowValue(r, f("STOKKOD")).toString();
        s.birim = t.rowValue(r, f("BIRIM")).toString();
        s.aciklama = t.rowValue(r, f("ACIKLAMA")).toString();
        s.kodu = t.rowValue(r, f("KODU")).toString();
        s.depokod = t.rowValue(r, f("DEPOKOD")).toString();
        s.depokodk = t.rowValue(r, f("DEPOKODK")).toString();
        out << s;
    }
    return out;
}

// The depot of a stock document made from requests: the first request's, else STK_DEPO.
QString ilkDepo(const QList<TalepSatiri>& s)
{
    // A depot of spaces counts as none. Only the first request is looked at: if its depot is
    // blank, STK_DEPO is taken even when a later request names one.
    const QString d = s.isEmpty() ? QString() : s.first().depokod;
    return d.trimmed().isEmpty() ? u4ParamOku(QStringLiteral("STK_DEPO")) : d;
}

// A missing unit, a null factor and a factor of 0 all give 1, so a quantity multiplied by the
// result is never wiped out.
double birimCarpani(const QString& StokKod, const QString& Birim)
{
    const QVariant v = dbDeri().connection().scalar(
        QStringLiteral("SELECT BCARPAN FROM STOKBIRIM WHERE STOKKOD=:S AND BIRIM=:B"),
        {{QStringLiteral("S"), StokKod}, {QStringLiteral("B"), Birim}});
    return v.isNull() || v.toDouble() == 0 ? 1 : v.toDouble();
}

// Enters edit mode only from Browse. On a record already being inserted or edited, several calls
// in a row write into that same record, and none of them posts it.
void yaz(DataSet& d, const char* alan, const QVariant& v)
{
    if (d.State() == DataSetState::Browse) d.Edit();
    d.FieldByName(QLatin1String(alan)).setValue(v);
}

// A conversion lands whole or not at all: a failure while the target is filled drops the
// half-filled document unsaved and is shown (a refusal that showed its own text stays quiet).
template <class F>
void doldur(TfBaseFormDBM* Hedef, F&& Is)
{
    try {
        Is();
    } catch (...) {
        // Hedef is null when the form was not a TfBaseFormDBM; there is then nothing to cancel,
        // and the error is still passed on.
        if (Hedef) {
            // Cancelling comes before closing, so the form has no half-filled record left when it
            // closes. A second failure here is swallowed so that the throw below passes on the
            // first one, which tells the real cause.
            try {
                Hedef->btncancelClick();
                Hedef->close();
            } catch (...) {
            }
        }
        throw;
    }
}

// The insert right of the stock-document kind a conversion opens.
bool stokBelgesiYetkisi(const QString& Kod)
{
    // An unknown kind is checked with an empty module code.
    const StokFisTipi* t = stokFisTipiKod(Kod);
    return u4BelgeEklemeYetkisi(t ? t->modulKodu : QString());
}

} // namespace

// Must run before talepSatirlari, as both work on the rows SeciliTalepler has put in m_talep. One
// request that is not "Onaylandı" refuses the whole selection; nothing is converted in part.
bool Tftalepyonetim::onayliSecim()
{
    if (!SeciliTalepler()) return false;
    const Field& onay = m_talep->FieldByName(QStringLiteral("TALEPONAY"));
    for (int r = 0; r < m_talep->RecordCount(); ++r)
        if (m_talep->rowValue(r, onay).toString() != QStringLiteral("Onaylandı")) {
            u4Uyari(QStringLiteral("\"Onaylanmış Talepler\" seçilmeli"));
            return false;
        }
    return true;
}

// Reaches the quotation form by its registered name and fills it through the functions that
// quotationFormOf hands back. The right is checked before the form opens, so a refusal leaves no
// empty document behind.
void Tftalepyonetim::TeklifOlustur1Click()
{
    if (!onayliSecim() || !u4BelgeEklemeYetkisi(QStringLiteral("M_TEKLIF_ALINAN"))) return;
    const QList<TalepSatiri> satirlar = talepSatirlari(*m_talep);
    const QDateTime tarih = session().OturumTarihi;
    const QuotationForm t = quotationFormOf(openDeclaredForm(
        QStringLiteral("Tfteklif"),
        {.yeni = true, .owner = this, .tur = QStringLiteral("Alınan"), .ek = {{QStringLiteral("Tarih"), tarih}}}));
    // Without the form or its row function there is nothing to fill; faturaHesapla may be absent
    // and is tested separately.
    if (!t.teklif || !t.SatirEkleTeklif) return;
    doldur(qobject_cast<TfBaseFormDBM*>(t.form), [&] {
        // Every request with its full quantity: a quotation asks the price of it all.
        for (const TalepSatiri& s : satirlar)
            t.SatirEkleTeklif({{{QStringLiteral("FISTURU"), QStringLiteral("Alınan")}, {QStringLiteral("TARIH"), tarih},
                               {QStringLiteral("KODU"), s.kodu}},
                              {{QStringLiteral("STOKKOD"), s.stokkod}, {QStringLiteral("ACIKLAMA"), s.aciklama},
                               {QStringLiteral("MIKTAR"), s.miktar}}});
        if (t.faturaHesapla) t.faturaHesapla();
    });
}

// Makes one given order from all the requests, with lines for what is still left of each.
void Tftalepyonetim::SiparisOlustur1Click()
{
    const SiparisTuruBilgi* verilen = siparisTuru(QStringLiteral("Verilen"));
    if (!onayliSecim() || !u4BelgeEklemeYetkisi(verilen ? verilen->modul : QString())) return;
    const QList<TalepSatiri> satirlar = talepSatirlari(*m_talep);
    Tfsiparis* sip = siparisAc(true, false, false, 0, QString(), this, 0, QStringLiteral("Verilen"), false);
    if (!sip) return;
    doldur(sip, [&] {
        // The order has a single account, taken from the first request; the accounts of the others
        // are not looked at.
        yaz(sip->sipm, "KODU", satirlar.first().kodu);
        yaz(sip->sipm, "TARIH", session().OturumTarihi);
        for (const TalepSatiri& s : satirlar) {
            // A request with nothing left gets no line: remainders of 5, 0 and 2 make two lines.
            if (s.kalan <= 0) continue;
            sip->siph.Append();
            sip->siph.FieldByName(QStringLiteral("STOKKOD")).setValue(s.stokkod);
            sip->siph.FieldByName(QStringLiteral("MIKTAR")).setValue(s.kalan);
            sip->siph.FieldByName(QStringLiteral("BIRIM")).setValue(s.birim);
            // Carries the request's number on the line, the link from the order back to the
            // request.
            sip->siph.FieldByName(QStringLiteral("TALEPNO")).setValue(s.refno);
            sip->siph.Post();
        }
        // Runs once after the last line is posted, so it takes in all of them.
        sip->sipHesapla();
    });
}

// Fills either kind of stock form. The forms name their header and line sets differently, so two
// pointers are chosen first and the rest of the code is shared.
void Tftalepyonetim::stokBelgesiDoldur(QWidget* Form, const QString& Tur)
{
    const QList<TalepSatiri> satirlar = talepSatirlari(*m_talep);
    // Every Tur except "14" is treated as an issue, including the empty one that
    // DepoTeslimFatura1Click passes.
    const bool cikis = Tur != QLatin1String("14");
    DataSet* baslik = nullptr;
    DataSet* hareket = nullptr;
    if (auto* f = qobject_cast<Turetimhar*>(Form)) {
        baslik = &f->stkfis;
        hareket = &f->stokharu;
    } else if (auto* i = qobject_cast<Tfirsaliye*>(Form)) {
        baslik = &i->irsm;
        hareket = &i->stokhar;
    }
    // A form of neither type is left untouched.
    if (!baslik) return;
    doldur(qobject_cast<TfBaseFormDBM*>(Form), [&] {
        yaz(*baslik, "DEPOKOD", ilkDepo(satirlar));
        // A transfer gets a second depot and no account; an issue gets the first request's account
        // and the direction "C", which is repeated on each line below.
        if (!cikis) {
            yaz(*baslik, "DEPOKODK", satirlar.first().depokodk);
        } else {
            yaz(*baslik, "KODU", satirlar.first().kodu);
            yaz(*baslik, "GC", QStringLiteral("C"));
            if (qobject_cast<Tfirsaliye*>(Form)) yaz(*baslik, "TARIH", session().OturumTarihi);
        }
        for (const TalepSatiri& s : satirlar) {
            if (s.kalan <= 0) continue;
            hareket->Append();
            hareket->FieldByName(QStringLiteral("STOKKOD")).setValue(s.stokkod);
            hareket->FieldByName(QStringLiteral("MIKTAR")).setValue(s.kalan);
            hareket->FieldByName(QStringLiteral("BIRIM")).setValue(s.birim);
            hareket->FieldByName(QStringLiteral("TALEPNO")).setValue(s.refno);
            // The factor belongs to the pair of item and unit, so it is looked up for each line.
            hareket->FieldByName(QStringLiteral("BCARPAN")).setValue(birimCarpani(s.stokkod, s.birim));
            if (cikis) hareket->FieldByName(QStringLiteral("GC")).setValue(QStringLiteral("C"));
            hareket->Post();
        }
        if (auto* i = qobject_cast<Tfirsaliye*>(Form)) i->faturaHesapla();
    });
}

void Tftalepyonetim::DepoTransfer1Click()
{
    if (!onayliSecim() || !stokBelgesiYetkisi(QStringLiteral("14"))) return;
    Turetimhar* f = furetimharAc(QStringLiteral("14"), QStringLiteral("0048"), true, 0, QString(), false, this);
    if (!f) return;
    stokBelgesiDoldur(f, QStringLiteral("14"));
}

// The right is checked for kind "04", while the form and stokBelgesiDoldur get an empty kind,
// which leads to the issue branch.
void Tftalepyonetim::DepoTeslimFatura1Click()
{
    if (!onayliSecim() || !stokBelgesiYetkisi(QStringLiteral("04"))) return;
    Turetimhar* f = furetimharAc(QString(), QStringLiteral("0050"), true, 0, QString(), false, this);
    if (!f) return;
    stokBelgesiDoldur(f, QString());
}

// "Satış" differs from "14", so the waybill is filled as an issue. It stays open and is not posted
// here, unlike the one made in the transfer window.
void Tftalepyonetim::DepoTeslimIrsaliye1Click()
{
    if (!onayliSecim() || !u4BelgeEklemeYetkisi(QStringLiteral("M_IRSALIYE"))) return;
    Tfirsaliye* i = irsaliyeAc(QStringLiteral("Satış"), true, false, QString(), QString(), this);
    if (!i) return;
    stokBelgesiDoldur(i, QStringLiteral("Satış"));
}

} // namespace vx
