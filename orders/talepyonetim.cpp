/*
 * The request board: it lists TALEP rows page by page, with their stock and order sums, and lets
 * the user tick, approve, cancel and print them. The query builders come first; liste_refresh puts
 * them to work and replaces the whole data set, and the actions that change a request end there.
 * Ticks live in m_secili by REFNO, apart from the rows, so they outlast a refresh. The printouts
 * do not use the visible list: SeciliTalepler reads the ticked requests into m_talep for them. The
 * query and caller's filters must be set before mastershow, which loads the first list.
 */
#include "orders/talepyonetim.h"
#include "orders/sayfaliliste.h"

#include "core/dataset/dbdataset.h"
#include "core/dataset/keysetrows.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/worddocument.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4dosya.h"
#include "core/u4genel.h"
#include "core/u4log.h"
#include "core/u4yetki.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/u4pencere.h"
#include "framework/reportform.h"
#include "messaging/worddokum.h"
#include "orders/satirortak.h"
#include "orders/talepgiris.h"
#include "reporting/exceldokum.h"
#include "reporting/formyazdir.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// These texts are stored in TALEPONAY and also choose the column's picture, so a changed wording
// would no longer match the rows already saved.
const QString kOneri = QStringLiteral("Öneri");
const QString kOnaylandi = QStringLiteral("Onaylandı");

// Letter and caption of each fulfilment type, shared by karsilamaTuruAdi and the CASE in
// talepSutunlari. The captions go into that SQL between single quotes as they are, so none may
// contain a quote.
const QList<std::pair<const char*, const char*>>& karsilamaTurleri()
{
    static const QList<std::pair<const char*, const char*>> t{{"T", "Talep"},
                                                              {"S", "Satın Alma Siparisi"},
                                                              {"U", "Üretim Emri"},
                                                              {"D", "Depo Transfer Fişi"},
                                                              {"I", "Depo Teslim(İrsaliye)"},
                                                              {"F", "Depo Teslim(Fatura)"}};
    return t;
}

QString sayiMetni(double n)
{
    // Goes through an integer because the default format of a double turns 1234567 into
    // "1.23457e+06", which is useless in a condition. A fraction would be cut off.
    return QString::number(qint64(n));
}

} // namespace

// "D" gives "Depo Transfer Fişi"; a letter not in the table comes back unchanged.
QString karsilamaTuruAdi(const QString& Tur)
{
    for (const auto& [k, ad] : karsilamaTurleri())
        if (Tur == QLatin1String(k)) return QString::fromUtf8(ad);
    return Tur;
}

namespace {

// TALEP's conditions: the open or the completed requests and the caller's further ones.
QStringList talepKosullari(bool Acik, const QStringList& Kosul)
{
    // Everything but "E" is open: "H", "K", blank and NULL. Without COALESCE a NULL state would
    // fail the comparison and the row would be in neither list.
    QStringList kosul{Acik ? QStringLiteral("COALESCE(KAPALI,'')<>'E'") : QStringLiteral("KAPALI='E'")};
    // Blank conditions are skipped, so callers may pass filters that are not set. The brackets
    // keep an OR inside one condition from reaching over the AND that joins them.
    for (const QString& k : Kosul)
        if (!k.trimmed().isEmpty()) kosul << u'(' + k + u')';
    return kosul;
}

// The listed columns: the names, the remaining quantity, the state's caption and every TALEP
// column, the fulfilment type by its caption with its letter beside it.
QString talepSutunlari(Database& db)
{
    // Builds the SELECT part only; the caller's FROM must supply the aliases T for TALEP, KA for
    // KART and ST for STOK. KALAN treats NULL as 0: 10 requested, 4 fulfilled and 1 cancelled
    // leave 5.
    QStringList sutunlar;
    // The columns come from the table's definition, so a column added to TALEP is listed without a
    // change here.
    for (const QString& a : readTableDef(db, QStringLiteral("TALEP")).fieldNames()) {
        if (a.compare(QLatin1String("KARSILAMATURU"), Qt::CaseInsensitive) != 0) {
            sutunlar << QStringLiteral("T.") + a;
            continue;
        }
        QString durum = QStringLiteral("CASE T.KARSILAMATURU");
        for (const auto& [k, ad] : karsilamaTurleri())
            durum += QStringLiteral(" WHEN '%1' THEN '%2'").arg(QLatin1String(k), QString::fromUtf8(ad));
        // The caption takes over the column's own name for display. Code that has to compare types
        // reads the letter from KARTURU, as SeciliTalepler does.
        sutunlar << durum + QStringLiteral(" ELSE T.KARSILAMATURU END AS KARSILAMATURU")
                 << QStringLiteral("T.KARSILAMATURU AS KARTURU");
    }
    return QStringLiteral("SELECT KA.FIRMA AS XFIRMA, ST.CINSI AS XSTOKADI, "
                          "COALESCE(T.MIKTAR,0)-COALESCE(T.KARSILANAN,0)-COALESCE(T.IPTALEDILEN,0) AS KALAN, "
                          "CASE T.KAPALI WHEN 'H' THEN 'Açık' WHEN 'E' THEN 'Kapalı' WHEN 'K' THEN 'Kısmi teslimat' "
                          "ELSE '' END AS TDURUM, ")
           + sutunlar.join(QStringLiteral(", "));
}

QString limitMetni(int Top)
{
    // Zero or a negative number means no limit.
    return Top > 0 ? QStringLiteral(" LIMIT %1").arg(Top) : QString();
}

} // namespace

// The plain list without sums, used to reread chosen requests. Sadece null means no restriction by
// number; an empty list means no rows at all. Top limits the newest rows, and with Sadece it
// counts among the given numbers only.
TalepListeSorgusu talepListeSorgusu(bool Acik, const QStringList& Kosul, int Top, const QList<double>* Sadece)
{
    Database& db = dbDeri().connection();
    Params p;
    QStringList kosul = talepKosullari(Acik, Kosul);
    if (Sadece) {
        QStringList adlar;
        for (double n : *Sadece) {
            // The name is made from the size before the parameter is added, so text and parameter
            // agree: two numbers give "REFNO IN (:R0,:R1)" with R0 and R1.
            adlar << QStringLiteral(":R%1").arg(p.size());
            p.emplace_back(QStringLiteral("R%1").arg(p.size()), n);
        }
        // An empty IN list is not valid SQL, so an empty selection becomes a condition that is
        // never true.
        kosul << (adlar.isEmpty() ? QStringLiteral("1=0") : QStringLiteral("REFNO IN (") + adlar.join(u',') + u')');
    }
    // The conditions name TALEP's own columns: they hold inside the derived table.
    const QString sql = talepSutunlari(db) + QStringLiteral(" FROM (SELECT * FROM TALEP WHERE ")
                        + kosul.join(QStringLiteral(" AND "))
                        + QStringLiteral(") T LEFT JOIN KART KA ON KA.KODU=T.KODU LEFT JOIN STOK ST ON ST.STOKKOD=T.STOKKOD "
                                         "ORDER BY T.TARIH DESC, T.REFNO DESC")
                        + limitMetni(Top);
    return {sql, p};
}

// The board's own query. It first cuts one page of requests, then works out stock balance and
// ordered quantities for that page alone. Movements marked "G" add and "C" subtract, each times
// BCARPAN: 10 x 2 in and 5 x 1 out give 15. Each item is summed once per page, however many
// requests name it.
TalepPanoSorgusu talepPanoSorgusu(bool Acik, const QStringList& Kosul, int Top)
{
    Database& db = dbDeri().connection();
    // REFNO as second key gives requests of the same date a fixed order; without it a row could
    // show up on two pages or on none.
    const QString secim = QStringLiteral("SELECT REFNO, STOKKOD, TARIH FROM TALEP WHERE ")
                          + talepKosullari(Acik, Kosul).join(QStringLiteral(" AND "))
                          + QStringLiteral(" ORDER BY TARIH DESC, REFNO DESC");
    // A page adds its own LIMIT and OFFSET, so the user's limit has to sit one level deeper. With
    // Top 100 the pages run through the 100 newest requests and end there.
    const QString parca = Top > 0 ? QStringLiteral("SELECT REFNO, STOKKOD, TARIH FROM (") + secim + limitMetni(Top)
                                        + QStringLiteral(") TT ORDER BY TARIH DESC, REFNO DESC")
                                  : secim;
    // The chunk's requests first; the sums read only their items (each item's movements
    // through its index) and their order lines.
    const QString sql =
        QStringLiteral("WITH tl AS (") + parca
        + QStringLiteral(" LIMIT :VX_N OFFSET :VX_O), "
                         "bakiye AS (SELECT K.STOKKOD, (SELECT SUM(CASE WHEN S.GC='G' THEN S.MIKTAR*S.BCARPAN WHEN "
                         "S.GC='C' THEN -(S.MIKTAR*S.BCARPAN) ELSE 0 END) FROM STOKHAR S WHERE S.STOKKOD=K.STOKKOD) AS BAKIYE "
                         "FROM (SELECT DISTINCT STOKKOD FROM tl) K), "
                         "siparis AS (SELECT H.TALEPNO, SUM(H.MIKTAR) AS EDILEN, SUM(H.TESLIMEDILEN) AS TESLIM FROM SIPH H "
                         "WHERE H.TALEPNO IN (SELECT REFNO FROM tl) GROUP BY H.TALEPNO) ")
        + talepSutunlari(db)
        + QStringLiteral(", COALESCE(B.BAKIYE,0) AS XSTOKBAKIYE, COALESCE(P.EDILEN,0) AS SIPARISEDILEN, "
                         "COALESCE(P.TESLIM,0) AS SIPARISTESLIM FROM tl L JOIN TALEP T ON T.REFNO=L.REFNO "
                         "LEFT JOIN KART KA ON KA.KODU=T.KODU LEFT JOIN STOK ST ON ST.STOKKOD=T.STOKKOD "
                         "LEFT JOIN bakiye B ON B.STOKKOD=T.STOKKOD LEFT JOIN siparis P ON P.TALEPNO=T.REFNO "
                         "ORDER BY L.TARIH DESC, L.REFNO DESC");
    // Every join meets one row at most: the requests alone give the count.
    const QString sayim = Top > 0 ? secim + limitMetni(Top)
                                  : QStringLiteral("SELECT REFNO FROM TALEP WHERE ")
                                        + talepKosullari(Acik, Kosul).join(QStringLiteral(" AND "));
    // No parameters of its own are returned: VX_N and VX_O stay open for the list that pages, and
    // the caller's are added by cagiranlaBirlikte.
    return {sql, {}, sayim};
}

// --- The form ----------------------------------------------------------------------------

Tftalepyonetim::Tftalepyonetim(QWidget* parent)
    : SiphListeFormu(parent, "ftalepyonetim", QStringLiteral("L_TALEPYONETIM"), QStringLiteral("Talep Yönetim"))
{
    RaporBasligi = QStringLiteral("Talep Yönetim");
    setWindowTitle(QStringLiteral("Talep Yönetim"));

    // The tool bar: after the base's outputs, the entry, the refresh, the printouts and the
    // conversions (each a menu under its button) and the filter; "Çıkış" last.
    const auto altinda = [](QToolButton* b, QMenu* m) { m->popup(b->mapToGlobal(QPoint(0, b->height()))); };
    insertButton("ToolButton8", ReportButton::own("btnTalepGirisi", QStringLiteral("Talep Girişi"), QStyle::SP_FileIcon,
                                                  [this] { TalepGirisiClick(); })
                                    .afterSeparator()
                                    .into(&btnTalepGirisi));
    insertButton("ToolButton8", ReportButton::own("btnYenile", QStringLiteral("Yenile"), QStyle::SP_BrowserReload,
                                                  [this] { liste_refresh(); })
                                    .into(&btnYenile));
    // The menu pointer is read at the click, not here; ppDokum itself is created further down.
    insertButton("ToolButton8", ReportButton::own("btnDokum", QStringLiteral("Döküm"), QStyle::SP_FileDialogDetailedView,
                                                  [this, altinda] { altinda(btnDokum, ppDokum); })
                                    .into(&btnDokum));
    insertButton("ToolButton8", ReportButton::own("btnGecis", QStringLiteral("Geçiş"), QStyle::SP_ArrowForward,
                                                  [this, altinda] { altinda(btnGecis, ppGecis); })
                                    .into(&btnGecis));
    cmbFiltre = new QComboBox(ToolBar1);
    cmbFiltre->setObjectName(QStringLiteral("cmbFiltre"));
    // The order matters: liste_refresh and SeciliTalepler take the first entry for open requests
    // and the other for completed ones.
    cmbFiltre->addItems({QStringLiteral("Açık Talepler"), QStringLiteral("Tamamlanmış Talepler")});
    cmbFiltre->setMinimumWidth(160);
    insertWidget("ToolButton8", cmbFiltre);

    ppDokum = new QMenu(this);
    ppDokum->setObjectName(QStringLiteral("ppDokum"));
    // Makes a menu entry whose action runs through guarded, under an object name of its own.
    const auto oge = [this](QMenu* m, const char* ad, const QString& baslik, std::function<void()> is) {
        auto* a = m->addAction(baslik);
        a->setObjectName(QLatin1String(ad));
        connect(a, &QAction::triggered, this, guarded(std::move(is)));
        return a;
    };
    YaziciDokumu1 = oge(ppDokum, "YaziciDokumu1", QStringLiteral("Yazıcı Dökümü"), [this] { YaziciDokumu1Click(); });
    ExcelDokumu1 = oge(ppDokum, "ExcelDokumu1", QStringLiteral("Excel Dökümü"), [this] { ExcelDokumu1Click(); });
    WordDokumu1 = oge(ppDokum, "WordDokumu1", QStringLiteral("Word Dökümü"), [this] { WordDokumu1Click(); });
    ppGecis = new QMenu(this);
    ppGecis->setObjectName(QStringLiteral("ppGecis"));
    TeklifOlustur1 = oge(ppGecis, "TeklifOlustur1", QStringLiteral("Teklif Oluştur"), [this] { TeklifOlustur1Click(); });
    SiparisOlustur1 = oge(ppGecis, "SiparisOlustur1", QStringLiteral("Sipariş Oluştur"), [this] { SiparisOlustur1Click(); });
    DepoTransfer1 = oge(ppGecis, "DepoTransfer1", QStringLiteral("Depo Transfer Fişi Oluştur"), [this] { DepoTransfer1Click(); });
    DepoTeslimIrsaliye1 =
        oge(ppGecis, "DepoTeslimIrsaliye1", QStringLiteral("Depo Teslim (İrsaliye)"), [this] { DepoTeslimIrsaliye1Click(); });
    DepoTeslimFatura1 =
        oge(ppGecis, "DepoTeslimFatura1", QStringLiteral("Depo Teslim (Fatura)"), [this] { DepoTeslimFatura1Click(); });
    IsEmri1 = ppGecis->addAction(QStringLiteral("İş Emri Oluştur"));
    IsEmri1->setObjectName(QStringLiteral("IsEmri1"));
    IsEmri1->setVisible(false);
    // Connected only after the entries are in, because the first entry added to an empty combo box
    // already changes the index and would load the list too early.
    connect(cmbFiltre, &QComboBox::currentIndexChanged, this, guarded([this](int) { liste_refresh(); }));

    TalepOnay1 = menuOgesi("TalepOnay1", QStringLiteral("Talep Onay"), QKeySequence(Qt::Key_F3), [this] { TalepOnay1Click(); });
    ppMenu->addSeparator();
    CariKart1 = menuOgesi("CariKart1", QStringLiteral("Cari Kart"), QKeySequence(Qt::Key_F5), [this] { CariKart2Click(); });
    StokBilgi1 = menuOgesi("StokBilgi1", QStringLiteral("Stok Bilgi"), QKeySequence(Qt::Key_F8), [this] { StokKart1Click(); });
    ppMenu->addSeparator();
    IptalEkle1 = menuOgesi("IptalEkle1", QStringLiteral("İptal Edilen Miktar Ekle"), QKeySequence(), [this] { IptalEkle1Click(); });
    IptalSifirla1 =
        menuOgesi("IptalSifirla1", QStringLiteral("İptal Edilen Miktarı Sıfırla"), QKeySequence(), [this] { IptalSifirla1Click(); });

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* sayfa = new QWidget(PageControl1);
    sayfa->setObjectName(QStringLiteral("TabSheet1"));
    auto* sl = new QVBoxLayout(sayfa);
    sl->setContentsMargins(2, 2, 2, 2);
    // Adding the base's grid to this layout moves it onto the tab page.
    sl->addWidget(grid, 1);
    grid->setObjectName(QStringLiteral("cxGrid1"));
    PageControl1->addTab(sayfa, cmbFiltre->currentText());
    lblDurum = new QLabel(this);
    lblDurum->setObjectName(QStringLiteral("StatusBar1"));
    lblDurum->setFrameShape(QFrame::StyledPanel);
    // Relies on the base having given the form a vertical layout; the cast does not check it.
    auto* ana = static_cast<QVBoxLayout*>(layout());
    ana->addWidget(PageControl1, 1);
    ana->addWidget(lblDurum);

    connect(grid, &DataGrid::activated, this, guarded([this] { satirAc(); }));
    // Both need the filter, since key presses arrive at the view and mouse presses at its
    // viewport.
    grid->view()->installEventFilter(this);
    grid->view()->viewport()->installEventFilter(this);
}

Tftalepyonetim::~Tftalepyonetim()
{
    // The list is a member and goes before the grid, a child widget, is deleted; the grid must let
    // go of it first.
    grid->setDataSet(nullptr);
}

// Sets up columns, pictures and buttons, then loads the list. The columns have to be there first,
// since the approval pictures are set only if the column is found.
void Tftalepyonetim::mastershow()
{
    PageControl1->setCurrentIndex(0);
    sutunlariKur();
    grid->groupPanel()->show();
    if (grid->columnOf(QStringLiteral("TALEPONAY")) >= 0)
        grid->setColumnImages(QStringLiteral("TALEPONAY"), {{kOnaylandi, {85, QStyle::SP_DialogApplyButton}},
                                                            {kOneri, {87, QStyle::SP_FileDialogInfoView}}});
    // In a QToolBar a widget is shown or hidden through its action, so the button's action is
    // looked up first.
    const auto goster = [this](QToolButton* b, bool g) {
        for (QAction* a : ToolBar1->actions())
            if (ToolBar1->widgetForAction(a) == b) a->setVisible(g);
    };
    goster(btnTalepGirisi, u4AltYetkiKontrol(ModulKodu, QStringLiteral("INS"), false));
    goster(ToolButton7, u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), false));
    goster(ToolButton5, u4ModulYetkiKontrol(QStringLiteral("M_TNM_LISTDIZ"), false));
    goster(btnGecis, u4AltYetkiKontrol(ModulKodu, QStringLiteral("ONAY"), false));
    liste_refresh();
}

QueryDataSet* Tftalepyonetim::taleplist() const
{
    // Valid only until the next liste_refresh, which replaces the object; callers should not keep
    // it.
    return m_liste.get();
}

// Rebuilds the list from the combo box and the filters. The order is fixed: remember the row,
// detach the grid, prune the ticks, build and open the new set, then attach it and restore the
// row.
void Tftalepyonetim::liste_refresh()
{
    const bool acik = cmbFiltre->currentIndex() <= 0;
    // The current row, and the ticks of the rows still listed.
    const int hatirla = m_liste && m_liste->Active() && m_liste->rowsAtHand() >= 2 ? m_liste->RecNo() : 0;
    // The old list is destroyed further down, so the grid must not point to it any more.
    grid->setDataSet(nullptr);
    const QStringList kosul{u4YetkiFiltre(QString()), SorguFiltre, CagiranFiltre};
    const int top = SorguTop.trimmed().toInt();
    // Asks which ticked requests still meet the conditions and keeps only those. With 5 and 8
    // ticked, a switch to the completed ones where only 8 is closed leaves 8.
    if (!m_secili.isEmpty()) {
        const QList<double> onceki(m_secili.begin(), m_secili.end());
        const TalepListeSorgusu q = talepListeSorgusu(acik, kosul, top, &onceki);
        QueryDataSet kalan(&dbDeri().connection(), q.sql);
        kalan.Parameters = cagiranlaBirlikte(q.params);
        kalan.Open();
        m_secili.clear();
        const Field& no = kalan.FieldByName(QStringLiteral("REFNO"));
        for (int r = 0; r < kalan.RecordCount(); ++r) m_secili.insert(kalan.rowValue(r, no).toDouble());
    }
    // Each chunk of rows comes with its sums.
    const TalepPanoSorgusu q = talepPanoSorgusu(acik, kosul, top);
    auto liste = std::make_unique<SayfaliListe>(&dbDeri().connection(), q.sql);
    // The caller's filter is part of the conditions, so its parameters have to come along here, as
    // in the query for the ticks above.
    liste->Parameters = cagiranlaBirlikte(q.params);
    liste->CountSQL = q.sayim;
    // A screenful a chunk: each chunk sums its own items' movements.
    liste->ChunkSize = kTalepParca;
    // SEC is no column of the query; OnCalcFields works it out for each row from m_secili.
    Field& sec = liste->addCalcField(QStringLiteral("SEC"), u'V', 1);
    sec.DisplayLabel = QStringLiteral("Seç");
    const struct {
        const char *ad, *baslik;
    } toplamKolonlari[] = {{"XSTOKBAKIYE", "Stok Bakiye"}, {"SIPARISEDILEN", "Sipariş Edilen"}, {"SIPARISTESLIM", "Sipariş Teslim"}};
    for (const auto& t : toplamKolonlari) liste->addField(QLatin1String(t.ad), u'F').DisplayLabel = QString::fromUtf8(t.baslik);
    tarihAlanlari(*liste);
    for (const char* a : {"ONAYTARIH", "TESLIMTAR", "ISTENENTARIH"})
        liste->addField(QLatin1String(a), u'D').DisplayFormat = QStringLiteral("dd.MM.yyyy");
    liste->OnCalcFields = [this](DataSet& d) {
        const bool var = m_secili.contains(d.FieldByName(QStringLiteral("REFNO")).asFloat());
        d.FieldByName(QStringLiteral("SEC")).setValue(var ? QStringLiteral("E") : QStringLiteral("H"));
    };
    liste->Open();
    u4AlanFormatla(*liste);
    // Set after u4AlanFormatla, so that these plain number formats are the ones that stay.
    for (const char* a : {"REFNO", "AFIS", "PRJNO"})
        if (Field* k = liste->FindField(QLatin1String(a))) k->DisplayFormat = QStringLiteral("0");
    // Frees the previous list; from here on the row actions work on the new one.
    m_liste = std::move(liste);
    grid->setDataSet(m_liste.get());
    grid->model()->setCheckField(QStringLiteral("SEC"), QStringLiteral("E"));
    m_liste->First();
    // The list's entries by its filter and the user's sub-rights.
    PageControl1->setTabText(0, cmbFiltre->currentText());
    const bool onay = u4AltYetkiKontrol(ModulKodu, QStringLiteral("ONAY"), false);
    const bool miktar = u4AltYetkiKontrol(ModulKodu, QStringLiteral("MIKTAR_ISLEM"), false);
    // Approving and adding a cancelled quantity make sense for open requests only. Resetting the
    // cancelled quantity is offered in both lists, as it can open a completed request again.
    ogeGoster(TalepOnay1, acik && onay);
    ogeGoster(IptalEkle1, acik && miktar);
    ogeGoster(IptalSifirla1, miktar);
    // Over the whole table.
    Query sayi(dbDeri().connection(), QStringLiteral("SELECT SUM(CASE WHEN COALESCE(KAPALI,'')<>'E' THEN 1 ELSE 0 END), "
                                                     "SUM(CASE WHEN KAPALI='E' THEN 1 ELSE 0 END) FROM TALEP"));
    sayi.exec();
    sayi.next();
    lblDurum->setText(QStringLiteral("Açık talep sayısı : %1   Kapalı talep sayısı : %2")
                          .arg(qint64(sayi.value(0).toDouble()))
                          .arg(qint64(sayi.value(1).toDouble())));
    // Back to the row the user was on.
    if (hatirla > 1) {
        // The remembered value is a position, not a request, so another request may stand there
        // now. If the list has become shorter and the move fails, the first row stays current.
        try {
            m_liste->setRecNo(hatirla);
        } catch (...) {
        }
    }
}

bool Tftalepyonetim::satirVar() const
{
    return m_liste && m_liste->Active() && !m_liste->IsEmpty();
}

double Tftalepyonetim::satirNo() const
{
    // Returns 0 without a current row; the actions test satirVar before they use the number.
    return satirVar() ? m_liste->FieldByName(QStringLiteral("REFNO")).asFloat() : 0;
}

// Toggles the tick of the current row. The set is changed before the row is reported, since the
// SEC value is worked out from it.
void Tftalepyonetim::SecDegistir()
{
    if (!satirVar()) return;
    const double no = satirNo();
    // remove answers false when the number was not in the set, and only then is it inserted.
    if (!m_secili.remove(no)) m_secili.insert(no);
    // RecNo counts from 1 and rowChanged from 0: record 3 is row 2.
    m_liste->rowChanged(m_liste->RecNo() - 1);
}

// Space toggles the tick only in the SEC column; Enter opens the request from any column.
// Returning true keeps the grid from handling the same event as well.
bool Tftalepyonetim::eventFilter(QObject* o, QEvent* e)
{
    if (o == grid->view() && e->type() == QEvent::KeyPress) {
        const int tus = static_cast<QKeyEvent*>(e)->key();
        const int sutun = grid->view()->currentIndex().column();
        if (tus == Qt::Key_Space && sutun == grid->columnOf(QStringLiteral("SEC"))) {
            guarded([this] { SecDegistir(); })();
            return true;
        }
        if (tus == Qt::Key_Return || tus == Qt::Key_Enter) {
            guarded([this] { satirAc(); })();
            return true;
        }
    }
    if (o == grid->view()->viewport() && e->type() == QEvent::MouseButtonPress) {
        const QModelIndex i = grid->view()->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        if (i.isValid() && i.column() == grid->columnOf(QStringLiteral("SEC"))) {
            // The clicked row must be current first, because SecDegistir acts on the current row
            // and not on the mouse position.
            grid->view()->setCurrentIndex(i);
            guarded([this] { SecDegistir(); })();
            return true;
        }
    }
    return SiphListeFormu::eventFilter(o, e);
}

// Reads the ticked requests afresh into m_talep and answers whether they can be used together. No
// tick gives an empty result and a warning. On false the user has already been told, so callers
// just return.
bool Tftalepyonetim::SeciliTalepler()
{
    const QList<double> secim(m_secili.begin(), m_secili.end());
    const TalepListeSorgusu q = talepListeSorgusu(cmbFiltre->currentIndex() <= 0,
                                                  {u4YetkiFiltre(QString()), SorguFiltre, CagiranFiltre},
                                                  SorguTop.trimmed().toInt(), &secim);
    m_talep = std::make_unique<QueryDataSet>(&dbDeri().connection(), q.sql);
    m_talep->Parameters = cagiranlaBirlikte(q.params);
    m_talep->Open();
    u4AlanFormatla(*m_talep);
    if (m_talep->IsEmpty()) {
        u4Uyari(QStringLiteral("Önce kayıt seçmelisiniz"));
        return false;
    }
    // Compares the letter, not the caption. Every row is held against the first, so one differing
    // type is enough to refuse the selection.
    const Field& tur = m_talep->FieldByName(QStringLiteral("KARTURU"));
    for (int r = 1; r < m_talep->RecordCount(); ++r)
        if (m_talep->rowValue(r, tur).toString() != m_talep->rowValue(0, tur).toString()) {
            u4Uyari(QStringLiteral("Farklı karşılama türlerini birlikte kullanamazsınız"));
            return false;
        }
    m_talep->First();
    return true;
}

void Tftalepyonetim::TalepGirisiClick()
{
    // Opens in new-record mode with the list hidden. The board passes itself as owner, which is
    // what lets the form refresh it on closing.
    talepgirisAc(true, false, QString(), QStringLiteral("1"), this);
}

// The one place where the board changes a request: log entry and update run before a single
// commit. Set is the SQL text after SET, with its values in P; the name REFNO is added here, so P
// must not use it.
void Tftalepyonetim::talepYaz(double RefNo, const QString& Set, const Params& P)
{
    Database& db = dbDeri().connection();
    Transaction t(db);
    u4LogKaydet(QStringLiteral("TALEP"), QStringLiteral("REFNO=") + sayiMetni(RefNo), QString(), QStringLiteral("U"));
    Params p = P;
    p.emplace_back(QStringLiteral("REFNO"), RefNo);
    db.exec(QStringLiteral("UPDATE TALEP SET ") + Set + QStringLiteral(" WHERE REFNO=:REFNO"), p);
    t.commit();
}

void Tftalepyonetim::TalepOnay1Click()
{
    if (!satirVar()) return;
    const double no = satirNo();
    // Works as a switch: a proposed request becomes approved with approver and session date, while
    // one with another value goes back to proposed and loses both.
    if (m_liste->FieldByName(QStringLiteral("TALEPONAY")).asString() == kOneri) {
        QString pkodu;
        u4PersKodu(pkodu);
        talepYaz(no, QStringLiteral("TALEPONAY=:ONAY, ONAYLAYAN=:KIM, ONAYTARIH=:TARIH"),
                 {{QStringLiteral("ONAY"), kOnaylandi}, {QStringLiteral("KIM"), pkodu},
                  {QStringLiteral("TARIH"), session().OturumTarihi}});
    } else {
        talepYaz(no, QStringLiteral("TALEPONAY=:ONAY, ONAYLAYAN=:KIM, ONAYTARIH=NULL"),
                 {{QStringLiteral("ONAY"), kOneri}, {QStringLiteral("KIM"), QString()}});
    }
    liste_refresh();
}

// Stores state and quantities of one request and answers whether it was written. RefNo has to be
// the current row of the list, because the suggested receiver is read from there.
bool Tftalepyonetim::talepdurum(const QString& Kapali, double Iptal, double Karsilanan, double RefNo)
{
    QString alan;
    if (Kapali == QLatin1String("E")) {
        // The receiver is asked before anything is written.
        QString deger = Karsilanan > 0 ? m_liste->FieldByName(QStringLiteral("TALEPEDEN")).asString() : QString();
        u4InputBoxTip(QStringLiteral("Teslim Alan"), QStringLiteral("Teslim alan personel kodunu giriniz"), deger,
                      QStringLiteral("L"), QStringLiteral("PERS"), QString(), QStringLiteral("PKODU"), true, alan);
        // A blank answer counts as giving up: nothing is written and the caller skips its refresh.
        if (alan.trimmed().isEmpty()) {
            u4Uyari(QStringLiteral("İşlem iptal edildi"));
            return false;
        }
    }
    Params p{{QStringLiteral("KAPALI"), Kapali}, {QStringLiteral("KARSILANAN"), Karsilanan}, {QStringLiteral("IPTAL"), Iptal}};
    QString set = QStringLiteral("KAPALI=:KAPALI, KARSILANAN=:KARSILANAN, IPTALEDILEN=:IPTAL");
    if (Kapali == QLatin1String("E")) {
        QString pkodu;
        u4PersKodu(pkodu);
        // Only closing fills the delivery fields; the other states clear the delivery date.
        set += QStringLiteral(", TESLIMTAR=:TARIH, TESLIMEDEN=:EDEN, TESLIMALAN=:ALAN");
        p.emplace_back(QStringLiteral("TARIH"), session().OturumTarihi);
        p.emplace_back(QStringLiteral("EDEN"), pkodu);
        p.emplace_back(QStringLiteral("ALAN"), alan.trimmed());
    } else {
        set += QStringLiteral(", TESLIMTAR=NULL");
    }
    talepYaz(RefNo, set, p);
    return true;
}

// Adds to the cancelled quantity of an approved request. With 10 requested, 4 fulfilled and 1
// cancelled, entering 5 makes 10 and closes it, 2 makes 7 and leaves it partly done, and 6 makes
// 11 and is refused.
void Tftalepyonetim::IptalEkle1Click()
{
    if (!satirVar()) return;
    const auto sayi = [this](const char* a) { return m_liste->FieldByName(QLatin1String(a)).asFloat(); };
    if (m_liste->FieldByName(QStringLiteral("TALEPONAY")).asString() == kOneri) {
        u4Uyari(QStringLiteral("Talep onaylanmamıştır"));
        return;
    }
    QString deger, sonuc;
    u4InputBox(QStringLiteral("Miktar"), QStringLiteral("İptal edilen miktar"), deger, false, true, sonuc);
    if (sonuc.isEmpty()) return;
    bool ok = false;
    // A decimal comma is accepted: "2,5" becomes 2.5. Text that is no number becomes 0 and meets
    // the same warning as a quantity of 0.
    double miktar = sonuc.trimmed().replace(u',', u'.').toDouble(&ok);
    if (!ok) miktar = 0;
    if (miktar <= 0) {
        u4Uyari(QStringLiteral("Lütfen \"0\"dan büyük değer giriniz"));
        return;
    }
    const double toplam = miktar + sayi("IPTALEDILEN") + sayi("KARSILANAN");
    if (toplam > sayi("MIKTAR")) {
        u4Uyari(QStringLiteral("Karşılanan ve iptal edilen miktarların toplamı sipariş miktarından fazladır"));
        return;
    }
    // Closed when all is fulfilled or cancelled, else partly.
    const QString durum = toplam == sayi("MIKTAR") ? QStringLiteral("E") : QStringLiteral("K");
    // The new sum of cancelled quantities is passed, not just the amount entered. If the
    // receiver's question is given up, the list stays as it is.
    if (talepdurum(durum, sayi("IPTALEDILEN") + miktar, sayi("KARSILANAN"), satirNo())) liste_refresh();
}

void Tftalepyonetim::IptalSifirla1Click()
{
    if (!satirVar()) return;
    if (u4Mesaj(QStringLiteral("İptal edilen miktarı sıfırlamak istediğinize emin misiniz?"), QStringLiteral("Uyarı"), 1) != 6)
        return;
    const double karsilanan = m_liste->FieldByName(QStringLiteral("KARSILANAN")).asFloat();
    // Without its cancelled part the request is partly done if something was fulfilled, otherwise
    // open. Neither state asks for a receiver.
    if (talepdurum(karsilanan > 0 ? QStringLiteral("K") : QStringLiteral("H"), 0, karsilanan, satirNo())) liste_refresh();
}

void Tftalepyonetim::satirAc()
{
    if (!satirVar()) return;
    // The request is named by its number, and the form opened for it refreshes this board when it
    // closes.
    talepgiristekAc(QStringLiteral("REFNO=") + sayiMetni(satirNo()), this);
}

void Tftalepyonetim::belgeKapandi(double, bool)
{
    // Which document closed, and how, plays no part; the list is read again in either case.
    liste_refresh();
}

// --- Outputs of the selection -------------------------------------------------------------

namespace {

// The account and mail of the last selected row (list order).
struct SonSatir {
    QString kodu, takip, mail;
};
// Needs at least one row, which SeciliTalepler ensures for its callers. As the list runs from the
// newest date down, the last row is the oldest of the selection. The account code is quoted by the
// database's dialect before it enters the condition.
SonSatir sonSatir(QueryDataSet& t)
{
    SonSatir s;
    const int son = t.RecordCount() - 1;
    s.kodu = t.rowValue(son, t.FieldByName(QStringLiteral("KODU"))).toString();
    s.takip = t.rowValue(son, t.FieldByName(QStringLiteral("TAKIPREFNO"))).toString();
    s.mail = u4DegerOku(QStringLiteral("KART"), QStringLiteral("EMAIL"),
                        QStringLiteral("KODU=") + dbDeri().connection().dialect().quoteLiteral(s.kodu));
    return s;
}

} // namespace

// The printouts share one pattern: read the selection, take the account from its last row, pass
// m_talep both as header and as lines. They differ in the output function and in whether file name
// and mail go along.
void Tftalepyonetim::YaziciDokumu1Click()
{
    if (!SeciliTalepler()) return;
    const SonSatir s = sonSatir(*m_talep);
    PrintOwner owner{this, {{QStringLiteral("TALEP"), m_talep.get()}}};
    FormYazdir(QStringLiteral("F_TALEP"), QString(), m_talep.get(), m_talep.get(), nullptr, QStringLiteral("KODU"), s.kodu,
               &owner, QString(), 0);
}

void Tftalepyonetim::ExcelDokumu1Click()
{
    if (!SeciliTalepler()) return;
    const SonSatir s = sonSatir(*m_talep);
    PrintOwner owner{this, {{QStringLiteral("TALEP"), m_talep.get()}}};
    // The workbook is named after the tracking reference, made fit for a file name.
    ExcelDokumAl(QStringLiteral("F_TALEPXLS"), QString(), m_talep.get(), m_talep.get(), nullptr, QStringLiteral("KODU"),
                 s.kodu, guvenliDosyaAdi(s.takip), 0, 0, &owner, s.mail);
}

void Tftalepyonetim::WordDokumu1Click()
{
    if (!SeciliTalepler()) return;
    const SonSatir s = sonSatir(*m_talep);
    // Here the reference goes along twice, as file name and unchanged as the document's number.
    WordDokumAlSeam()(m_talep.get(), m_talep.get(), nullptr, QStringLiteral("KODU"), s.kodu, guvenliDosyaAdi(s.takip),
                      QVariant(s.takip), 0, this, nullptr, QString(), false, s.mail);
}

// Works on its own copy, so the query's parameters stay untouched. The caller's names must not
// clash with R0, R1 and so on.
Params Tftalepyonetim::cagiranlaBirlikte(Params p) const
{
    p.insert(p.end(), CagiranParametreler.begin(), CagiranParametreler.end());
    return p;
}

Tftalepyonetim* talepyonetimAc(const QString& Filtre, bool SorguModu)
{
    // Passes no parameters along, so Filtre has to carry its values in its text.
    return talepyonetimAc({.sorgu = SorguModu, .filtre = Filtre});
}

// Returns null when the query dialog is left without a go-ahead, so callers must test the result.
// Without the dialog the condition and the limit stay empty, and the list is bound only by the
// caller's filter and the user's authority.
Tftalepyonetim* talepyonetimAc(const FormOptions& Options)
{
    QString where, top;
    if (Options.sorgu && !u4SorguEkrani(QStringLiteral("TALEP"), QStringLiteral("Talep Yönetimi"), where, top))
        return nullptr;
    auto* f = new Tftalepyonetim;
    f->SorguFiltre = where;
    f->SorguTop = top;
    f->CagiranFiltre = Options.filtre;
    f->CagiranParametreler = Options.parametreler;
    // Loads the list, so all four filter members have to be set before it.
    f->mastershow();
    f->pencereyeAl(1100);
    return f;
}

} // namespace vx
