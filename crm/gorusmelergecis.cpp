// The activity's products into a quotation, an order or a waybill, and the e-mail it came from.
#include "crm/gorusmeler.h"

#include "core/u4yetki.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4takip.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/menu.h"
#include "messaging/mailcenter.h"
#include "orders/siparis.h"
#include "quotations/teklif.h"
#include "stockdocs/irsaliye.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace vx {

namespace {

// Fixed notation without decimals, for a key pasted into a filter: 1234567 stays 1234567, where
// the default format of QString::number would give 1.23457e+06.
QString sayi(double v)
{
    return QString::number(v, 'f', 0);
}

// The product rows a conversion takes: quantity above 0, in grid order.
struct Urun {
    QString kod;
    double adet = 0;
};

// A product as the line of a quotation or an order.
FieldMap urunSatiri(const Urun& u)
{
    return {{QStringLiteral("STOKKOD"), u.kod}, {QStringLiteral("MIKTAR"), u.adet}};
}

// A product as a waybill line, on the depot, currency, VAT rate and project given.
FieldMap irsaliyeSatiri(const Urun& u, const QString& depo, const QString& dovkod, int kdv, double prj)
{
    return {{QStringLiteral("STOKKOD"), u.kod},     {QStringLiteral("DEPOKOD"), depo},
            {QStringLiteral("BIRIM"), QStringLiteral("ADET")}, {QStringLiteral("DOVKOD"), dovkod},
            {QStringLiteral("BCARPAN"), 1.0},       {QStringLiteral("MIKTAR"), u.adet},
            {QStringLiteral("DOVKUR"), 1.0},        {QStringLiteral("KDV"), kdv},
            {QStringLiteral("KDVDAH"), QStringLiteral("H")}, {QStringLiteral("PRJNO"), prj},
            {QStringLiteral("GARANTI"), QStringLiteral("H")}};
}

// Reads the rows by number from a const dataset, so the row the user stands on in the grid is not
// moved. Quantities 2, 0 and 1 give two products, in that order; an empty quantity reads as 0 and
// is dropped too.
QList<Urun> gecenUrunler(const DataSet& promosyon)
{
    QList<Urun> out;
    const int urun = promosyon.FieldByName(QStringLiteral("URUN")).index();
    const int adet = promosyon.FieldByName(QStringLiteral("ADET")).index();
    for (int r = 0; r < promosyon.RecordCount(); ++r) {
        const double a = promosyon.rowValue(r, adet).toDouble();
        if (a > 0) out.push_back({promosyon.rowValue(r, urun).toString(), a});
    }
    return out;
}

// A failure while a document is built leaves what was built on its form; the user is told.
void hataGoster(std::exception_ptr e)
{
    if (!e) return;
    try {
        std::rethrow_exception(e);
    } catch (const SilentAbort&) { // refused with its own message
        return;
    } catch (...) {
    }
    u4Uyari(exceptionMessage(e));
}

// The mail window open among the main window's children (the top-level windows without one).
TfMailCenter* acikMailMerkezi()
{
    if (fmenu && fmenu->mdiArea) {
        // With an MDI area only its windows count: none found there is the final answer, and the
        // top-level windows are not tried.
        for (QMdiSubWindow* s : fmenu->mdiArea->subWindowList())
            if (auto* m = qobject_cast<TfMailCenter*>(s->widget())) return m;
        return nullptr;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<TfMailCenter*>(w)) return m;
    return nullptr;
}

} // namespace

// Table and key names are pasted into the SQL, so they must be fixed names from the code; only the
// activity number is bound. With several documents the lowest key is taken: 15 and 12 give 12. A
// table the database does not have counts as no document. No row comes back as null and becomes 0,
// which is why the callers test for a number above 0.
double Tfgorusmeler::belgeNo(const char* table, const char* key) const
{
    if (!Baglanti->tableExists(QLatin1String(table))) return 0;
    const QVariant v = Baglanti->scalar(QStringLiteral("select ") + QLatin1String(key) + QStringLiteral(" from ")
                                            + QLatin1String(table)
                                            + QStringLiteral(" where GORUSNO=:GORUSNO order by ") + QLatin1String(key)
                                            + QStringLiteral(" LIMIT 1"),
                                        {{QStringLiteral("GORUSNO"), number("GORUSNO")}});
    return v.isNull() ? 0 : v.toDouble();
}

void Tfgorusmeler::degismeyenDuzenlemeyiBirak()
{
    // A new record is in Insert, not Edit, so it stays as it is and gecisOnKontrol then refuses
    // it.
    if (gorusmeler.State() == DataSetState::Edit && !unsavedChanges()) gorusmeler.Cancel();
}

// Gate of the three conversions. The unchanged edit has to go first, because the test after it
// accepts the Browse state only. An edit with changes or a new record is refused, since a document
// would otherwise refer to an activity whose content is not stored.
bool Tfgorusmeler::gecisOnKontrol()
{
    degismeyenDuzenlemeyiBirak();
    if (!gorusmeler.Active() || gorusmeler.IsEmpty() || gorusmeler.State() != DataSetState::Browse) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return false;
    }
    if (promosyon.RecordCount() == 0) {
        u4Uyari(QStringLiteral("Hareket girilmemiş"));
        return false;
    }
    return true;
}

bool Tfgorusmeler::Aktivite_GecisKontrol(const QChar& Tur)
{
    // The two other kinds, in the order they are looked for; the text of the one found
    // shown by the kinds' priority: waybill, order, quotation.
    const bool teklif = Tur != u'T' && belgeNo("TEKLIF", "FISNO") > 0;
    // A lookup is skipped once an earlier one has hit, so at most one of the three flags is true.
    // Asked with 'I', a quotation that is found leaves the two others false without a query, and
    // its text is shown even if an order exists too. For 'T' the order is looked for before the
    // waybill.
    const bool siparis = Tur != u'S' && !(Tur == u'I' && teklif) && belgeNo("SIPM", "SIPNO") > 0;
    const bool irsaliye = Tur != u'I' && !(Tur == u'S' && teklif) && !(Tur == u'T' && siparis)
                          && belgeNo("IRSM", "FISNO") > 0;
    QString metin;
    if (irsaliye) metin = QStringLiteral("İrsaliye geçişi yapılmış");
    else if (siparis) metin = QStringLiteral("Sipariş geçişi yapılmış");
    else if (teklif) metin = QStringLiteral("Teklif geçişi yapılmış");
    if (metin.isEmpty()) return false;
    u4Uyari(metin);
    return true;
}

// A quotation that already carries the activity is opened instead of a second one being made, and
// that path does not ask for the right to add. Otherwise the right and the other two kinds are
// checked before the empty form opens, so a refusal leaves no window behind. The other two
// conversions keep the same order.
void Tfgorusmeler::Teklif_Ekle()
{
    if (!gecisOnKontrol()) return;
    const QDateTime tarih = session().OturumTarihi;
    if (const double fisno = belgeNo("TEKLIF", "FISNO"); fisno > 0) {
        teklifAc(false, false, QStringLiteral("FISNO=") + sayi(fisno), 0, QStringLiteral("1"), QString(), tarih, this,
                 QStringLiteral("Verilen"));
        return;
    }
    if (!u4BelgeEklemeYetkisi(QStringLiteral("M_TEKLIF")) || Aktivite_GecisKontrol(u'T')) return;
    Tfteklif* t = teklifAc(false, true, QString(), 0, QString(), QString(), tarih, this, QStringLiteral("Verilen"));
    if (!t) return;
    const double no = number("GORUSNO");
    const QString kodu = text("KODU");
    std::exception_ptr hata;
    try {
        // The header fields go along with each line. GORUSNO among them is the link that belgeNo
        // searches for at a later conversion.
        for (const Urun& u : gecenUrunler(promosyon))
            t->SatirEkleTeklif({{{QStringLiteral("FISTURU"), QStringLiteral("Verilen")}, {QStringLiteral("TARIH"), tarih},
                                 {QStringLiteral("KODU"), kodu}, {QStringLiteral("GORUSNO"), no}},
                                urunSatiri(u)});
    } catch (...) {
        // Kept for later, so that the recalculation below still runs. With three products and a
        // failure at the second, the first line stays on the form and is calculated before the
        // user sees the message.
        hata = std::current_exception();
    }
    t->faturaHesapla();
    hataGoster(hata);
}

void Tfgorusmeler::Siparis_Ekle()
{
    if (!gecisOnKontrol()) return;
    if (const double sipno = belgeNo("SIPM", "SIPNO"); sipno > 0) {
        siparisAc(false, false, false, sipno, QString(), this, 0, QStringLiteral("Verilen"), false);
        return;
    }
    const SiparisTuruBilgi* verilen = siparisTuru(QStringLiteral("Verilen"));
    // An unknown kind gives a null pointer, and the right is then asked for an empty module code.
    if (!u4BelgeEklemeYetkisi(verilen ? verilen->modul : QString()) || Aktivite_GecisKontrol(u'S')) return;
    Tfsiparis* s = siparisAc(true, false, false, 0, QString(), this, 0, QStringLiteral("Verilen"), false);
    if (!s) return;
    const QString kodu = text("KODU");
    const QString takip = u4TakipRefNo(kodu);
    const double no = number("GORUSNO");
    std::exception_ptr hata;
    try {
        for (const Urun& u : gecenUrunler(promosyon))
            s->SatirEkleSiparis({{{QStringLiteral("FISTURU"), QStringLiteral("Verilen")},
                                  {QStringLiteral("TARIH"), session().OturumTarihi},
                                  {QStringLiteral("TAKIPREFNO"), takip}, {QStringLiteral("KODU"), kodu},
                                  {QStringLiteral("GORUSNO"), no}},
                                 urunSatiri(u).set(QStringLiteral("KULLANICI"), kodu)});
    } catch (...) {
        hata = std::current_exception();
    }
    s->sipHesapla();
    hataGoster(hata);
}

// Unlike the quotation and the order, no exception is caught here: one thrown while the lines are
// added leaves the method before faturaHesapla and btnpostClick, so a half-filled waybill is not
// posted by it.
void Tfgorusmeler::irsaliye_ekle(const QString& FisTuru)
{
    if (!gecisOnKontrol()) return;
    Database& db = *Baglanti;
    if (const double fisno = belgeNo("IRSM", "FISNO"); fisno > 0) {
        // The waybill found may be of another kind than FisTuru, so its own kind is read and
        // handed to the form.
        const QString tur = db.scalar(QStringLiteral("select FISTURU from IRSM where FISNO=:FISNO"),
                                      {{QStringLiteral("FISNO"), fisno}})
                                .toString();
        irsaliyeAc(tur, false, false, QStringLiteral("FISNO=") + sayi(fisno), QStringLiteral("1"), this);
        return;
    }
    // The consignment waybill is a waybill too: its form's right holds.
    if (!u4BelgeEklemeYetkisi(QStringLiteral("M_IRSALIYE")) || Aktivite_GecisKontrol(u'I')) return;
    const QString kodu = text("KODU");
    const QString takip = u4TakipRefNo(kodu);
    const QString depo = u4ParamOku(QStringLiteral("STK_DEPO"));
    u4Uyari(QStringLiteral("Dikkat\r\n\r\nOluşan irsaliyeyi kaydetmeden çıkmayınız"));
    Tfirsaliye* i = irsaliyeAc(FisTuru, true, false, QString(), QString(), this);
    if (!i) return;
    const QDateTime t = session().OturumTarihi;
    const double prj = number("PRJNO");
    const QString dovkod = session().DovizKodlari[0];
    FieldMap baslik{{QStringLiteral("GORUSNO"), number("GORUSNO")}, {QStringLiteral("FISTURU"), FisTuru},
                    {QStringLiteral("KODU"), kodu}, {QStringLiteral("TAKIPREFNO"), takip}};
    for (const char* a : {"TARIH", "SIPTARIH", "FVADE", "FTARIH", "SEVKTAR"}) baslik.set(QLatin1String(a), t);
    for (const Urun& u : gecenUrunler(promosyon)) {
        // The item's own rate, else the waybill's default.
        const QVariant kdv = db.scalar(QStringLiteral("select KDV from STOK where STOKKOD=:STOKKOD"),
                                       {{QStringLiteral("STOKKOD"), u.kod}});
        // Null covers an item that is not in STOK as well as one with no rate. A stored 0 is a
        // rate and stays 0; it does not fall back to the default.
        const int oran = kdv.isNull() ? i->VarsayilanKdv : kdv.toInt();
        i->SatirEkleIrsaliye({baslik, irsaliyeSatiri(u, depo, dovkod, oran, prj > 0 ? prj : 0)});
    }
    i->faturaHesapla();
    // The waybill is posted here at once, whereas the two other conversions leave their document
    // on its form without a post.
    i->btnpostClick();
    promosyon.First();
}

// --- E-mail -------------------------------------------------------------------------------

void Tfgorusmeler::EPostaGoruntule1Click()
{
    // Shows the mail by driving the open mail window the way a user would: choose the folder in
    // the tree, let the window react, stand on the message, open it. A missing link, a deleted
    // mail, a closed window, a deleted folder and an empty list each end the method with their own
    // text.
    const double mailid = number("MAILID");
    if (mailid <= 0) {
        u4Uyari(QStringLiteral("Bu aktiviteye ilişik bir e-posta bulunmamaktadır."));
        return;
    }
    // The mail account and folder of the message.
    QString hesap;
    double klasor = 0;
    {
        Query q(*Baglanti, QStringLiteral("select * from MAILMESSAGE where MAILID=:MAILID"));
        q.bind(QStringLiteral("MAILID"), mailid);
        q.exec();
        if (!q.next()) {
            u4Uyari(QStringLiteral("Bu aktiviteye ilişik mail silinmiş."));
            return;
        }
        hesap = q.text(QStringLiteral("MAILACCOUNT"));
        klasor = q.value(QStringLiteral("FOLDERID")).toDouble();
    }
    TfMailCenter* m = acikMailMerkezi();
    if (!m) {
        u4Uyari(QStringLiteral("E-Postayı görüntülemek için \"Mail\" ekranı açık olmalı"));
        return;
    }
    // The folder chosen with the tree's change event detached, then run once for it
    DataSet& agac = m->dbtreedata;
    agac.Locate(QStringLiteral("mailaccount;mailfolderid"), {hesap, klasor});
    // Whether Locate found the folder is not tested here; the comparison of account and folder
    // after the tree change catches a miss. An empty tree gives -1.
    const int id = agac.Active() && !agac.IsEmpty() ? agac.FieldByName(QStringLiteral("id")).asInteger() : -1;
    {
        const QSignalBlocker ayrik(m->dbtree);
        for (QTreeWidgetItemIterator it(m->dbtree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == id) {
                m->dbtree->setCurrentItem(*it);
                break;
            }
    }
    m->dbtreeChange();
    m->dbtree->scrollToTop();
    m->dbtree->horizontalScrollBar()->setValue(0);
    if (m->dugum(id, QStringLiteral("mailaccount")).toString() != hesap
        || m->dugum(id, QStringLiteral("mailfolderid")).toDouble() != klasor) {
        u4Uyari(QStringLiteral("E-Postanın bulunduğu dizin silinmiş"));
        return;
    }
    DataSet& liste = m->tmpMail();
    if (!liste.Active() || liste.IsEmpty()) {
        u4Uyari(QStringLiteral("E-Posta bulunamadı"));
        return;
    }
    // The double-click handler is given no row, so the list has to stand on the message before it
    // runs.
    liste.Locate(QStringLiteral("MAILID"), mailid);
    m->gridHeadersDBTableView1DblClick();
}

} // namespace vx
