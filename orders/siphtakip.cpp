/*
 * Lists the order lines of one order kind, lets the user filter and tick them, approves or rejects
 * their orders and opens the follow-up windows. siphtakipAc sets the kind and order number, then
 * mastershow applies the user's rights, builds the columns and runs the first query. SorguAc turns
 * the filter fields into SQL, opens a new paged set and binds it to the grid; an approval ends
 * with the same reload. Ticks are held by row and by line number in two containers that change
 * together, and a reload empties both.
 */
#include "orders/siphtakip.h"
#include "orders/sayfaliliste.h"

#include "core/dataset/dbdataset.h"
#include "core/dataset/keysetrows.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/u4kilit.h"
#include "core/u4yetki.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"
#include "framework/u4pencere.h"
#include "orders/siparis.h"
#include "orders/siphtakip2.h"
#include "orders/siphtakip3.h"
#include "orders/siphtakip4.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>

namespace vx {

namespace {

// These texts are data as well as labels: the query binds them, TmpSec and onayDegistir compare
// them with SIPONAY, and the approval writes them. A changed spelling would no longer match the
// stored rows.
const QString kOnayBekliyor = QStringLiteral("Onay Bekliyor");
const QString kSevkedilebilir = QStringLiteral("Sevkedilebilir");
const QString kSevkedilemez = QStringLiteral("Sevkedilemez");

} // namespace

const QStringList& siphTakipSecenekleri()
{
    // The position in this list is the Secim value that siphTakipSorgusu switches on: 0 open, 1
    // waiting, 2 rejected, 3 approved, 4 all. A new entry in the middle would shift the cases
    // there.
    static const QStringList s{QStringLiteral("Tüm Açık Siparişler"), QStringLiteral("Onay Bekleyen Siparişler"),
                               QStringLiteral("Onaylanmayan Siparişler"), QStringLiteral("Onaylanan Siparişler"),
                               QStringLiteral("Tüm Siparişler")};
    return s;
}

QString siphTakipSekmeBasligi(int Secim)
{
    if (Secim == 1) return QStringLiteral("Onay Beleyen Siparişler");
    // QStringList::value gives an empty string for an index outside the list, so an unknown choice
    // leads to an empty title and not to an invalid access.
    return siphTakipSecenekleri().value(Secim);
}

// Builds the page query and the count query for one filter. XKULBAKIYE is the stock balance less
// what open reservations still hold. With 100 in and 30 out the balance is 70; a reserved line of
// 50 with 20 delivered holds 30, so 40 remain. Movements count as MIKTAR times BCARPAN, so 10 with
// a factor of 12 adds 120.
SiphTakipSorgusu siphTakipSorgusu(const SiphTakipFiltre& f)
{
    Params p{{QStringLiteral("TUR"), f.Tur}};
    // Each added condition brings its parameter along, so text and values stay in step. Choice 1
    // with only account 120 filled in gives H.FISTURU=:TUR AND M.SIPONAY=:SIPONAY AND
    // H.KODU=:KODU.
    QString kosul = QStringLiteral("H.FISTURU=:TUR");
    switch (f.Secim) {
    // COALESCE keeps lines whose KAPALI is null; a plain <> would drop them, since a comparison
    // with null is not true.
    case 0: kosul += QStringLiteral(" AND COALESCE(H.KAPALI,'')<>'E'"); break;
    case 1:
    case 2:
    case 3:
        // SIPONAY belongs to the order header. A line without a SIPM row has null here and drops
        // out of choices 1 to 3.
        kosul += QStringLiteral(" AND M.SIPONAY=:SIPONAY");
        p.emplace_back(QStringLiteral("SIPONAY"),
                       f.Secim == 1 ? kOnayBekliyor : f.Secim == 2 ? kSevkedilemez : kSevkedilebilir);
        break;
    // Choice 4 adds no condition, so closed lines appear too.
    default: break;
    }
    // The column and parameter names go into the SQL text itself and must stay fixed names from
    // this code; the typed value is only bound. Blank input adds no condition, and surrounding
    // spaces are cut off.
    const auto metin = [&](const QString& v, const char* kol, const char* ad) {
        if (v.trimmed().isEmpty()) return;
        kosul += QStringLiteral(" AND %1=:%2").arg(QLatin1String(kol), QLatin1String(ad));
        p.emplace_back(QLatin1String(ad), v.trimmed());
    };
    metin(f.Kodu, "H.KODU", "KODU");
    metin(f.StokKod, "H.STOKKOD", "STOKKOD");
    metin(f.EvrakNo, "M.EVRAKNO", "EVRAKNO");
    metin(f.SipDurum, "M.SIPDURUM", "SIPDURUM");
    if (f.Tarih1.isValid()) {
        kosul += QStringLiteral(" AND H.TARIH>=:TARIH1");
        p.emplace_back(QStringLiteral("TARIH1"), QDateTime(f.Tarih1, QTime(0, 0)));
    }
    if (f.Tarih2.isValid()) {
        // The upper bound is the start of the following day. With 31 May as the last date the test
        // is before 1 June 00:00, so lines with a time during 31 May still count.
        kosul += QStringLiteral(" AND H.TARIH<:TARIH2");
        p.emplace_back(QStringLiteral("TARIH2"), QDateTime(f.Tarih2.addDays(1), QTime(0, 0)));
    }
    // Zero means no particular order; a positive number narrows the list to that order.
    if (f.SipNo > 0) {
        kosul += QStringLiteral(" AND H.SIPNO=:SIPNO");
        p.emplace_back(QStringLiteral("SIPNO"), f.SipNo);
    }
    // The warehouse does not filter the order lines. It only limits the movements summed in
    // bakiye, so the same lines appear with the stock of that warehouse.
    QString depo;
    if (!f.DepoKod.trimmed().isEmpty()) {
        depo = QStringLiteral(" AND S.DEPOKOD=:DEPOKOD");
        p.emplace_back(QStringLiteral("DEPOKOD"), f.DepoKod.trimmed());
    }
    // The lines of the chunk first; the sums below read only their items and lines.
    const QString satirlar = QStringLiteral(" FROM SIPH H LEFT JOIN SIPM M ON M.SIPNO=H.SIPNO WHERE ") + kosul;
    // VX_N and VX_O are not among the parameters filled here; the paged set has to supply them.
    // SIPHNO ends the sort so that lines with equal SIPNO and SIRANO keep a fixed order from one
    // chunk to the next. The outer ORDER BY repeats the sort because joining sl gives no order by
    // itself. In sonadim, MAX reduces several steps sharing the highest ISLEMSIRA to one name,
    // which keeps one row per line.
    const QString sql =
        QStringLiteral("WITH sl AS (SELECT H.SIPHNO, H.STOKKOD, H.SIPNO, H.SIRANO") + satirlar
        + QStringLiteral(
            " ORDER BY H.SIPNO, H.SIRANO, H.SIPHNO LIMIT :VX_N OFFSET :VX_O), "
            "bakiye AS (SELECT S.STOKKOD, SUM(CASE WHEN S.GC='G' THEN S.MIKTAR*S.BCARPAN WHEN S.GC='C' THEN "
            "-(S.MIKTAR*S.BCARPAN) ELSE 0 END) AS BAKIYE FROM STOKHAR S WHERE S.STOKKOD IN (SELECT STOKKOD FROM sl)")
        + depo
        + QStringLiteral(
            " GROUP BY S.STOKKOD), "
            "rezerve AS (SELECT R.STOKKOD, SUM(R.MIKTAR-COALESCE(R.TESLIMEDILEN,0)) AS REZERVE FROM SIPH R WHERE "
            "R.FISTURU='Alınan' AND R.REZERVE='E' AND R.KAPALI<>'E' AND R.STOKKOD IN (SELECT STOKKOD FROM sl) "
            "GROUP BY R.STOKKOD), "
            "karsi AS (SELECT C.KSIPHNO, SUM(C.MIKTAR) AS KSMIKTAR FROM SIPH C WHERE C.KSIPHNO IN (SELECT SIPHNO FROM sl) AND "
            "C.FISTURU<>:TUR GROUP BY C.KSIPHNO), "
            "adim AS (SELECT A.SIPHNO, SUM(A.ISLEMYZD) AS ISLEMYZD, MAX(A.ISLEMSIRA) AS ISLEMSIRA FROM SIPTAKIPH A WHERE "
            "A.SIPHNO IN (SELECT SIPHNO FROM sl) GROUP BY A.SIPHNO), "
            "sonadim AS (SELECT A.SIPHNO, MAX(A.ISLEMADI) AS SONISLEM FROM adim T JOIN SIPTAKIPH A ON A.SIPHNO=T.SIPHNO AND "
            "A.ISLEMSIRA=T.ISLEMSIRA WHERE A.SIPHNO IN (SELECT SIPHNO FROM sl) GROUP BY A.SIPHNO) "
            "SELECT H.*, COALESCE(B.BAKIYE,0)-COALESCE(R.REZERVE,0) AS XKULBAKIYE, COALESCE(B.BAKIYE,0) AS XSTOKBAKIYE, "
            "COALESCE(R.REZERVE,0) AS XTOPREZERVE, H.MIKTAR-COALESCE(H.TESLIMEDILEN,0) AS KALAN, TS.SONISLEM AS SONISLEM, "
            "T.ISLEMYZD AS ISLEMYZD, KA.FIRMA AS XFIRMA, KU.FIRMA AS XKULLANICIADI, ST.CINSI AS XSTOKADI, "
            "ST.SATFIYAT AS XSATFIYAT, ST.SATICIKOD AS SATICIKOD, ST.UGRUBU AS ISLEMTIPI, ST.UKODU AS XUKODU, "
            "ST.USTOKKOD AS XUSTOKKOD, ST.MARKA AS XMARKA, M.SIPONAY AS SIPONAY, M.EVRAKNO AS SIPEVRAKNO, "
            "M.KEVRAKNO AS XKEVRAKNO, M.FATNO AS SIPFATNO, M.ACIKLAMA AS SIPACIKLAMA, M.SIPDURUM AS SIPDURUM, "
            "CASE COALESCE(H.KAPALI,'')||COALESCE(H.DURUM,'') WHEN 'HS' THEN 'Sipariş onay bekliyor' "
            "WHEN 'ES' THEN 'Sipariş onaylanmadı' WHEN 'HD' THEN 'Sipariş sevkiyatı onaylandı' "
            "WHEN 'ED' THEN 'Sipariş sevkiyatı onaylandı' WHEN 'EY' THEN 'Sipariş kargoya verildi' "
            "WHEN 'HY' THEN 'Kısmi teslimat' WHEN 'KY' THEN 'Kısmi teslimat' WHEN 'KD' THEN 'Kısmi teslimat' "
            "ELSE '' END AS SDURUM, P.PRJKOD AS XPRJKOD, K.KSMIKTAR AS KSMIKTAR, KH.KODU AS XKKODU, KK.FIRMA AS XKFIRMA "
            "FROM sl L JOIN SIPH H ON H.SIPHNO=L.SIPHNO "
            "LEFT JOIN SIPM M ON M.SIPNO=H.SIPNO "
            "LEFT JOIN STOK ST ON ST.STOKKOD=H.STOKKOD "
            "LEFT JOIN bakiye B ON B.STOKKOD=H.STOKKOD "
            "LEFT JOIN rezerve R ON R.STOKKOD=H.STOKKOD "
            "LEFT JOIN karsi K ON K.KSIPHNO=H.SIPHNO "
            "LEFT JOIN adim T ON T.SIPHNO=H.SIPHNO "
            "LEFT JOIN sonadim TS ON TS.SIPHNO=H.SIPHNO "
            "LEFT JOIN KART KA ON KA.KODU=H.KODU "
            "LEFT JOIN KART KU ON KU.KODU=H.KULLANICI "
            "LEFT JOIN TEKPROJE P ON P.PRJNO=H.PRJNO "
            "LEFT JOIN SIPH KH ON KH.SIPHNO=H.KSIPHNO AND H.KSIPHNO>0 "
            "LEFT JOIN KART KK ON KK.KODU=KH.KODU "
            "ORDER BY L.SIPNO, L.SIRANO, L.SIPHNO");
    // Every join above meets one row at most: the lines alone give the count.
    const QString sayim = QStringLiteral("SELECT H.*, H.MIKTAR-COALESCE(H.TESLIMEDILEN,0) AS KALAN") + satirlar;
    // Both statements use the same satirlar text, so the count and the pages follow one filter.
    // The count keeps the SIPM join because conditions may name M.
    return {sql, p, sayim};
}

// Reads the lines that a caller's condition selects, without paging. Kosul goes into the text as
// it is, must not be empty and may name only the alias H, the one table in sl; its values belong
// in P. Stock is summed over all warehouses. karsi compares with the kind of the line itself and
// not with a parameter, so one call can mix order kinds.
SiphTakipSorgusu siphSatirlariSorgusu(const QString& Kosul, const Params& P)
{
    const QString sql =
        QStringLiteral("WITH sl AS (SELECT H.SIPHNO, H.STOKKOD, H.FISTURU FROM SIPH H WHERE ") + Kosul
        + QStringLiteral(
            "), "
            "bakiye AS (SELECT S.STOKKOD, SUM(CASE WHEN S.GC='G' THEN S.MIKTAR*S.BCARPAN WHEN S.GC='C' THEN "
            "-(S.MIKTAR*S.BCARPAN) ELSE 0 END) AS BAKIYE FROM STOKHAR S WHERE S.STOKKOD IN (SELECT STOKKOD FROM sl) "
            "GROUP BY S.STOKKOD), "
            "karsi AS (SELECT L.SIPHNO, SUM(C.MIKTAR) AS KSMIKTAR FROM sl L JOIN SIPH C ON C.KSIPHNO=L.SIPHNO AND "
            "C.FISTURU<>L.FISTURU GROUP BY L.SIPHNO) "
            "SELECT H.*, KA.FIRMA AS XFIRMA, ST.CINSI AS XSTOKADI, COALESCE(B.BAKIYE,0) AS XSTOKBAKIYE, "
            "H.MIKTAR-COALESCE(H.TESLIMEDILEN,0) AS KALAN, ST.UGRUBU AS ISLEMTIPI, M.SIPONAY AS SIPONAY, "
            "M.EVRAKNO AS SIPEVRAKNO, M.FATNO AS SIPFATNO, M.ACIKLAMA AS SIPACIKLAMA, P.PRJKOD AS XPRJKOD, "
            "K.KSMIKTAR AS KSMIKTAR "
            "FROM sl L JOIN SIPH H ON H.SIPHNO=L.SIPHNO "
            "LEFT JOIN SIPM M ON M.SIPNO=H.SIPNO "
            "LEFT JOIN STOK ST ON ST.STOKKOD=H.STOKKOD "
            "LEFT JOIN bakiye B ON B.STOKKOD=H.STOKKOD "
            "LEFT JOIN karsi K ON K.SIPHNO=H.SIPHNO "
            "LEFT JOIN KART KA ON KA.KODU=H.KODU "
            "LEFT JOIN TEKPROJE P ON P.PRJNO=H.PRJNO "
            "ORDER BY H.SIPNO, H.SIRANO, H.SIPHNO");
    return {sql, P};
}

// --- The form ----------------------------------------------------------------------------

Tfsiphtakip::Tfsiphtakip(QWidget* parent)
    : SiphListeFormu(parent, "fsiphtakip", QStringLiteral("L_SIPDET3"), QStringLiteral("Sipariş Takibi"))
{
    // A fixed report title; without it the printout would take the window caption, which starts
    // with the order kind.
    RaporBasligi = QStringLiteral("Sipariş Takibi");

    auto* ust = new QWidget(this);
    ust->setObjectName(QStringLiteral("Panel1"));
    auto* sol = new QueryPanel(ust);
    edtKodu = sol->addCode(QStringLiteral("C.H.Kodu"), "edtKodu",
                           {.field = {}, .table = QStringLiteral("KART"), .key = QStringLiteral("KODU"),
                            .filter = QStringLiteral("CKP IN ('K','B','S')")});
    // The index chosen here goes unchanged into Secim, so the box must show the list in its own
    // order.
    cmbOnay = sol->addChoice(QStringLiteral("Onay Durumu"), "cmbOnay", siphTakipSecenekleri());
    std::tie(edtTarih1, edtTarih2) = sol->addDates(QStringLiteral("Sipariş Tarihi"), "edtTarih1", "edtTarih2");
    auto* sag = new QueryPanel(ust);
    edtStokKod = sag->addCode(QStringLiteral("Stok Kodu"), "edtStokKod",
                              {.field = {}, .table = QStringLiteral("STOK"), .key = QStringLiteral("STOKKOD"), .filter = {}});
    edtDepoKod = sag->addCode(QStringLiteral("Depo Kodu"), "edtDepoKod",
                              {.field = {}, .table = QStringLiteral("DEPO"), .key = QStringLiteral("DEPOKOD"), .filter = {}});
    edtEvrakNo = new QLineEdit(ust);
    edtEvrakNo->setObjectName(QStringLiteral("edtEvrakNo"));
    sag->addRow(QStringLiteral("Sip.Evrakno"), edtEvrakNo);
    edtSipDurum = sag->addCode(QStringLiteral("Sip.Durum Kodu"), "edtSipDurum",
                               {.field = {}, .table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"),
                                .filter = QStringLiteral("falan='SIPDURUM'")});
    BitBtn3 = new QPushButton(QStringLiteral("Sipariş &Listele"), ust);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setDefault(true);
    BitBtn3->setAutoDefault(true);
    BitBtn3->setMinimumSize(120, 40);
    auto* ul = new QHBoxLayout(ust);
    ul->setContentsMargins(4, 2, 4, 2);
    ul->addWidget(sol);
    ul->addWidget(sag);
    ul->addWidget(BitBtn3, 0, Qt::AlignBottom);
    ul->addStretch(1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* sayfa = new QWidget(PageControl1);
    sayfa->setObjectName(QStringLiteral("TabSheet1"));
    auto* sl = new QVBoxLayout(sayfa);
    sl->setContentsMargins(2, 2, 2, 2);
    // The layout moves the grid from the form to the tab page; the base class keeps using the same
    // pointer.
    sl->addWidget(grid, 1);
    lblKayitSayisi = new QLabel(sayfa);
    lblKayitSayisi->setObjectName(QStringLiteral("lblKayitSayisi"));
    sl->addWidget(lblKayitSayisi);
    PageControl1->addTab(sayfa, siphTakipSekmeBasligi(0));
    // Replaces the name the base constructor gave, so a search by object name must use this one.
    grid->setObjectName(QStringLiteral("cxGrid_Siph"));

    // The cast is not checked: it needs the base form's top layout to be a vertical box.
    auto* ana = static_cast<QVBoxLayout*>(layout());
    ana->addWidget(ust);
    ana->addWidget(PageControl1, 1);

    // The order of these calls is the order in the menu, and the separators fall between them.
    // mastershow later hides some entries by order kind and right.
    SipariOnay1 = menuOgesi("SipariOnay1", QStringLiteral("Sipariş Onay"), QKeySequence(Qt::Key_F3),
                            [this] { SipariOnay1Click(); });
    SipariRed1 = menuOgesi("SipariRed1", QStringLiteral("Sipariş Red"), QKeySequence(), [this] { SipariRed1Click(); });
    ppMenu->addSeparator();
    VerilenSiparis1 = menuOgesi("VerilenSiparis1", QStringLiteral("Verilen Sipariş Oluştur"), QKeySequence(),
                                [this] { VerilenSiparisClick(); });
    SatisIrsaliyesi1 = menuOgesi("SatisIrsaliyesi1", QStringLiteral("Satış İrsaliyesi Oluştur"), QKeySequence(),
                                 [this] { SatisIrsaliyesiClick(); });
    AlisIrsaliyesi1 = menuOgesi("AlisIrsaliyesi1", QStringLiteral("Alış İrsaliyesi Oluştur"), QKeySequence(),
                                [this] { AlisIrsaliyesiClick(); });
    KarsilananSip1 = menuOgesi("KarsilananSip1", QStringLiteral("Karşı Sipariş Listesi"), QKeySequence(),
                               [this] { KarsilananSipClick(); });
    ppMenu->addSeparator();
    SipariBilgileri1 = menuOgesi("SipariBilgileri1", QStringLiteral("Sipariş Fişi"), QKeySequence(Qt::Key_F9),
                                 [this] { SipariBilgileri1Click(); });
    CariKart2 = menuOgesi("CariKart2", QStringLiteral("Cari Kart"), QKeySequence(Qt::Key_F5), [this] { CariKart2Click(); });
    StokKart1 = menuOgesi("StokKart1", QStringLiteral("Stok Bilgi"), QKeySequence(Qt::Key_F8), [this] { StokKart1Click(); });
    Sipari1 = menuOgesi("Sipari1", QStringLiteral("Sipariş İşlem Takibi"), QKeySequence(), [this] { Sipari1Click(); });

    connect(BitBtn3, &QPushButton::clicked, this, guarded([this] { BitBtn3Click(); }));
    connect(grid, &DataGrid::activated, this, guarded([this] { cxGrid_SiphDBTableView1DblClick(); }));
    // The filter sees keys before the view does, which lets Space tick a row.
    grid->view()->installEventFilter(this);
}

Tfsiphtakip::~Tfsiphtakip()
{
    // m_liste is destroyed right after this body, before the base destructor runs. The detach
    // there would come too late, and the grid would still point to a deleted set.
    grid->setDataSet(nullptr);
}

// Prepares the window for its order kind. Tur and SipNo must be set before the call, because the
// rights, the caption and the first query read them.
void Tfsiphtakip::mastershow()
{
    u4FormDiziEkle(&Tfsiphtakip::staticMetaObject);
    // The approval entries need the approval sub-right of the order kind.
    const bool alinan = Tur == QStringLiteral("Alınan");
    // Each kind has its own module for the approval right; a Tur other than "Alınan" is checked
    // against M_SIPARIS_TAK22.
    const QString onayModulu = alinan ? QStringLiteral("M_SIPARIS_TAK21") : QStringLiteral("M_SIPARIS_TAK22");
    const bool onay = u4AltYetkiKontrol(onayModulu, QStringLiteral("SIP_ONAY"), false);
    ogeGoster(SipariOnay1, onay);
    ogeGoster(SipariRed1, onay);
    // The kind is tested first, so the right is looked up only where the entry applies. A received
    // order can lead to a placed order or a sales delivery note, a placed order to a purchase
    // delivery note.
    ogeGoster(VerilenSiparis1, alinan && u4AltYetkiKontrol(QStringLiteral("M_SIP_ESKIA"), QStringLiteral("INS"), false));
    ogeGoster(SatisIrsaliyesi1, alinan && u4AltYetkiKontrol(QStringLiteral("M_IRSALIYE"), QStringLiteral("INS"), false));
    ogeGoster(AlisIrsaliyesi1, Tur == QLatin1String("Verilen")
                                   && u4AltYetkiKontrol(QStringLiteral("M_IRSALIYE"), QStringLiteral("INS"), false));
    ogeGoster(KarsilananSip1, alinan);
    PageControl1->setCurrentIndex(0);
    // The columns must exist before the lookup of SIPONAY below, since the layout decides whether
    // that column is there at all.
    sutunlariKur();
    grid->groupPanel()->show();
    if (grid->columnOf(QStringLiteral("SIPONAY")) >= 0)
        grid->setColumnImages(QStringLiteral("SIPONAY"), {{QStringLiteral("Yeni Kayıt"), {87, QStyle::SP_FileIcon}},
                                                          {kOnayBekliyor, {90, QStyle::SP_MessageBoxQuestion}},
                                                          {kSevkedilebilir, {85, QStyle::SP_DialogApplyButton}},
                                                          {kSevkedilemez, {86, QStyle::SP_DialogCancelButton}}});
    setWindowTitle(Tur + QStringLiteral(" Sipariş İşlemleri"));
    // Set before the first query, so the window starts with the open orders.
    cmbOnay->setCurrentIndex(0);
    SorguAc();
}

SiphTakipFiltre Tfsiphtakip::filtre() const
{
    SiphTakipFiltre f;
    f.Tur = Tur;
    f.SipNo = SipNo;
    // A combo box without a selection reports -1, which becomes 0 and so means the open orders.
    f.Secim = std::max(0, cmbOnay->currentIndex());
    f.Kodu = edtKodu->text();
    f.StokKod = edtStokKod->text();
    f.DepoKod = edtDepoKod->text();
    f.EvrakNo = edtEvrakNo->text();
    f.SipDurum = edtSipDurum->text();
    f.Tarih1 = edtTarih1->date();
    f.Tarih2 = edtTarih2->date();
    return f;
}

void Tfsiphtakip::SorguAc()
{
    const SiphTakipFiltre f = filtre();
    const SiphTakipSorgusu q = siphTakipSorgusu(f);
    // The grid lets go of the old set before m_liste replaces and deletes it further down. The
    // ticks go as well, because their row indexes belong to the old result.
    grid->setDataSet(nullptr);
    m_isaretler.clear();
    m_isaretliNolar.clear();
    // The set stays local until it is open and formatted, so the grid is never bound to a
    // half-prepared one.
    auto liste = std::make_unique<SayfaliListe>(&dbDeri().connection(), q.sql);
    liste->Parameters = q.params;
    liste->CountSQL = q.countSql;
    Field& sec = liste->addCalcField(QStringLiteral("SEC"), u'V', 1);
    sec.DisplayLabel = QStringLiteral("Seçim");
    tarihAlanlari(*liste);
    // The tick is looked up by line number and not by position, so a row's value does not depend
    // on where it stands in the list.
    liste->OnCalcFields = [this](DataSet& d) {
        const bool var = m_isaretliNolar.contains(d.FieldByName(QStringLiteral("SIPHNO")).asFloat());
        d.FieldByName(QStringLiteral("SEC")).setValue(var ? QStringLiteral("E") : QStringLiteral("H"));
    };
    liste->Open();
    u4AlanFormatla(*liste);
    // Number fields used as keys are shown without decimals. This follows u4AlanFormatla so that
    // these formats are the ones that remain.
    for (const char* a : {"SIPNO", "SIPHNO", "SIRANO", "KSIPHNO", "TALEPNO", "PRJNO"})
        if (Field* k = liste->FindField(QLatin1String(a))) k->DisplayFormat = QStringLiteral("0");
    m_liste = std::move(liste);
    grid->setDataSet(m_liste.get());
    // Shows SEC as a check box that is ticked when the value is "E", the value the calculation
    // above gives to marked lines.
    grid->model()->setCheckField(QStringLiteral("SEC"), QStringLiteral("E"));
    lblKayitSayisi->setText(QStringLiteral("Kayıt sayısı : ") + QString::number(m_liste->RecordCount()));
    PageControl1->setTabText(0, siphTakipSekmeBasligi(f.Secim));
}

bool Tfsiphtakip::isaretli(int Satir) const
{
    // Satir counts from 0, as TmpSec stores it.
    return m_isaretler.contains(Satir);
}

QList<double> Tfsiphtakip::isaretliSatirlar() const
{
    // The result holds the SIPHNO values of the ticked lines, not their row indexes.
    return m_isaretler.values();
}

// Ticks the current line or takes its tick away. Only a line of an approved order gets that far;
// others end in a warning.
void Tfsiphtakip::TmpSec()
{
    if (!m_liste || !m_liste->Active() || m_liste->IsEmpty()) return;
    if (satirDegeri("SIPONAY") != kSevkedilebilir) {
        u4Uyari(QStringLiteral("Sipariş onaylı değil"));
        return;
    }
    // RecNo counts from 1 and the tick map from 0, so record 5 is stored under 4.
    const int satir = m_liste->RecNo() - 1;
    const double siphno = satirDegeri("SIPHNO").toDouble();
    // Both containers must change together: isaretli asks the one keyed by row, the calculated SEC
    // field the one keyed by line number.
    if (m_isaretler.contains(satir)) {
        m_isaretler.remove(satir);
        m_isaretliNolar.remove(siphno);
    } else {
        m_isaretler.insert(satir, siphno);
        m_isaretliNolar.insert(siphno);
    }
    // Comes after the containers have changed, so that SEC is worked out from the new state.
    m_liste->rowChanged(satir);
}

void Tfsiphtakip::BitBtn3Click()
{
    SorguAc();
}

void Tfsiphtakip::cxGrid_SiphDBTableView1DblClick()
{
    TmpSec();
}

bool Tfsiphtakip::cxGrid_SiphDBTableView1KeyDown(int Tus)
{
    // The result tells eventFilter whether the key was used; false lets the view handle it as
    // usual.
    if (Tus != Qt::Key_Space) return false;
    TmpSec();
    return true;
}

bool Tfsiphtakip::eventFilter(QObject* o, QEvent* e)
{
    if (o == grid->view() && e->type() == QEvent::KeyPress) {
        bool yapildi = false;
        const int tus = static_cast<QKeyEvent*>(e)->key();
        // The answer comes back through the captured reference. It starts as false, so a key that
        // is not reported as used goes on to the base class.
        guarded([this, tus, &yapildi] { yapildi = cxGrid_SiphDBTableView1KeyDown(tus); })();
        if (yapildi) return true;
    }
    return SiphListeFormu::eventFilter(o, e);
}

// Moves the order of the current line from waiting to YeniDurum. The state is stored in SIPM, so
// the answer covers every line of that order. Bildir asks for the notice after a successful
// change.
void Tfsiphtakip::onayDegistir(const QString& YeniDurum, bool Bildir)
{
    if (!m_liste || !m_liste->Active() || m_liste->IsEmpty()) return;
    // This tests the loaded row, which may be out of date. It spares a needless lock; the UPDATE
    // below makes the real decision.
    if (satirDegeri("SIPONAY") != kOnayBekliyor) {
        u4Uyari(QStringLiteral("Sipariş onay bekliyor konumunda değil"));
        return;
    }
    // The row to come back to.
    const int sayi = m_liste->RecordCount();
    // Zero means there is no position to restore, as with a single row.
    const int hatirla = sayi >= 2 ? m_liste->RecNo() : 0;
    // Under the order's lock, and only while it still waits (another user may have
    // answered it meanwhile).
    const double sipno = satirDegeri("SIPNO").toDouble();
    const QStringList anahtar{QStringLiteral("SIPNO")};
    if (!u4KayitKilitle(QStringLiteral("SIPM"), *m_liste, anahtar)) return;
    Database& db = dbDeri().connection();
    int yazilan = 0;
    try {
        Transaction t(db);
        // The old state in the WHERE clause makes test and change one statement. If two users
        // answer the same order, the second UPDATE finds no waiting row and returns 0.
        yazilan = db.exec(QStringLiteral("UPDATE SIPM SET SIPONAY=:YENI WHERE SIPNO=:SIPNO AND SIPONAY=:ESKI"),
                          {{QStringLiteral("YENI"), YeniDurum},
                           {QStringLiteral("SIPNO"), sipno},
                           {QStringLiteral("ESKI"), kOnayBekliyor}});
        t.commit();
    } catch (...) {
        // The lock is given back on this path too, and the exception goes on to the caller. The
        // transaction object has already ended when this block starts.
        u4KilitAc(QStringLiteral("SIPM"), *m_liste, anahtar);
        throw;
    }
    // The key is read from the current row of m_liste, so the unlock has to come before SorguAc
    // replaces that set.
    u4KilitAc(QStringLiteral("SIPM"), *m_liste, anahtar);
    // No row changed: the order was no longer waiting. The reload shows its present state.
    if (yazilan == 0) {
        u4Uyari(QStringLiteral("Sipariş onay bekliyor konumunda değil"));
        SorguAc();
        return;
    }
    // After the commit; an approval stays even when the notice fails.
    if (Bildir) {
        try {
            // Only database errors are dropped here; other exceptions pass on to the caller.
            SiparisOnayMail(this, sipno, 1);
        } catch (const DbError&) {
        }
    }
    SorguAc();
    // The position is restored, not the record. Under the waiting filter the answered order leaves
    // the list: from row 12 of 12 with one line gone, 11 remain, and the cursor stays where
    // opening put it.
    if (hatirla > 0 && hatirla <= m_liste->RecordCount()) m_liste->setRecNo(hatirla);
}

void Tfsiphtakip::SipariOnay1Click()
{
    onayDegistir(kSevkedilebilir, true);
}

void Tfsiphtakip::SipariRed1Click()
{
    // A rejection sends no notice, unlike an approval.
    onayDegistir(kSevkedilemez, false);
}

void Tfsiphtakip::SipariBilgileri1Click()
{
    siparisFisiAc(Tur);
}

void Tfsiphtakip::Sipari1Click()
{
    if (!m_liste || !m_liste->Active() || m_liste->IsEmpty()) return;
    siphtakip3Ac(satirDegeri("ISLEMTIPI"), satirDegeri("STOKKOD"), satirDegeri("SIPHNO").toDouble(),
                 satirDegeri("SIPNO").toDouble());
    // SONISLEM and ISLEMYZD come from the step table, so the list is read again once the step
    // window's call returns. This also clears the ticks.
    SorguAc();
}

void Tfsiphtakip::gecisAc(QAction* Oge, int Mod)
{
    QString baslik = Oge->text();
    // Qt marks a shortcut letter in menu text with an ampersand, which does not belong in a window
    // title.
    baslik.remove(u'&');
    siphtakip2Ac(this, Mod, baslik);
}

void Tfsiphtakip::VerilenSiparisClick()
{
    // The number selects the kind of transfer: 0 placed order, 1 sales delivery note, 2 purchase
    // delivery note.
    gecisAc(VerilenSiparis1, 0);
}

void Tfsiphtakip::SatisIrsaliyesiClick()
{
    gecisAc(SatisIrsaliyesi1, 1);
}

void Tfsiphtakip::AlisIrsaliyesiClick()
{
    gecisAc(AlisIrsaliyesi1, 2);
}

void Tfsiphtakip::KarsilananSipClick()
{
    // Without a current row there is no line number to pass on.
    if (!m_liste || !m_liste->Active() || m_liste->IsEmpty()) return;
    siphtakip4Ac(satirDegeri("SIPHNO"));
}

Tfsiphtakip* siphtakipAc(QWidget*, const QString& Tur, double SipNo)
{
    // The form is created without a parent, and the widget argument is not used. Kind and number
    // are set before mastershow reads them, and the list is already loaded when pencereyeAl places
    // the window.
    auto* f = new Tfsiphtakip;
    f->Tur = Tur;
    f->SipNo = SipNo;
    f->mastershow();
    f->pencereyeAl(1000);
    return f;
}

} // namespace vx
