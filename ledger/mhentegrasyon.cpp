/*
 * Lets the user list one source's movements for a date range, tick them and turn them into ledger
 * vouchers. IntegrationRun does the work; the window passes it the choices and shows what comes
 * back. mhEntegrasyonAc builds the window and calls mastershow, after which mhListe_Refresh must
 * have opened a list before btnfisolusturClick does anything. The list grid is bound straight to
 * the run's qchM and is released whenever that set is reopened or closed, while messages, warnings
 * and voucher rows are copied into the window's own sets by calismaGoster.
 */
#include "ledger/mhentegrasyon.h"

#include "accounts/cariharekr.h"
#include "framework/ortala.h"
#include "framework/plainform.h"
#include "core/dataset/field.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "finance/bnkh01.h"
#include "finance/cek.h"
#include "framework/formregistry.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/menu.h"
#include "framework/u4pencere.h"
#include "framework/unboundedits.h"
#include "framework/reportform.h"

#include <QComboBox>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// Messages and warnings share this one text field, which is why the message grid also reads its
// column from UYARI.
void addTextFields(DataSet& d)
{
    d.addField(QStringLiteral("UYARI"), u'V', 200);
}

} // namespace

TfmhEntegrasyon::TfmhEntegrasyon(int kaynak, QWidget* parent)
    : ReportForm("TfmhEntegrasyon", QStringLiteral("Muhasebe Entegrasyon"), Shape::Flush, parent),
      m_run(std::make_unique<IntegrationRun>(dbDeri().connection(), kaynak))
{
    setToolBar({ReportButton::own("ToolButton5", QStringLiteral("Tümünü Seç"), QStyle::SP_DialogApplyButton,
                                  [this] { ToolButton5Click(); })
                    .into(&ToolButton5),
                ReportButton::own("ToolButton3", QStringLiteral("Tümünü Kaldır"), QStyle::SP_DialogResetButton,
                                  [this] { ToolButton3Click(); })
                    .into(&ToolButton3),
                ReportButton::own("ToolButton7", QStringLiteral("   Excel (Liste)  "), QStyle::SP_DialogSaveButton,
                                  [this] { ToolButton7Click(); })
                    .into(&ToolButton7),
                ReportButton::own("ToolButton1", QStringLiteral("Excel (Uyarı)"), QStyle::SP_DialogSaveButton,
                                  [this] { ToolButton1Click(); })
                    .into(&ToolButton1),
                ReportButton::own("ToolButton6", QStringLiteral("Excel (Mesaj)"), QStyle::SP_DialogSaveButton,
                                  [this] { ToolButton6Click(); })
                    .into(&ToolButton6),
                ReportButton::cikis("ToolButton8", QStringLiteral("        Çıkış        "))
                    .afterSeparator()
                    .runs([this] { ToolButton8Click(); })
                    .into(&ToolButton8)});

    auto* Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* g = new QGridLayout;
    const auto label = [&](const QString& t, int row, int col) {
        auto* l = new QLabel(t, Panel1);
        g->addWidget(l, row, col);
        return l;
    };
    label(QStringLiteral("Entegrasyona Girecek İşlem"), 0, 0);
    Label5 = new QLabel(Panel1);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
    g->addWidget(Label5, 0, 1, 1, 3);
    label(QStringLiteral("Başlangıç Tarihi"), 1, 0);
    aDateEdit1 = new TaDateEdit(Panel1, "aDateEdit1");
    g->addWidget(aDateEdit1, 1, 1);
    label(QStringLiteral("Bitiş Tarihi"), 1, 2);
    aDateEdit2 = new TaDateEdit(Panel1, "aDateEdit2");
    g->addWidget(aDateEdit2, 1, 3);
    const auto combo = [&](const char* name, const QStringList& items) {
        auto* c = new QComboBox(Panel1);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        return c;
    };
    label(QStringLiteral("Muhasebeleştirme Periyodu"), 2, 0);
    // The position in the list is the value: mhListe_Refresh passes the index on as Grup, 0 for
    // ten-day vouchers, 1 for daily and 2 for one voucher each. Reordering the entries changes
    // what gets posted.
    cmbGrup = combo("cmbGrup", {QStringLiteral("On Günlük Fiş Oluştur"), QStringLiteral("Günlük Fiş Oluştur"),
                                QStringLiteral("Birebir Fiş Oluştur")});
    g->addWidget(cmbGrup, 2, 1, 1, 3);
    label(QStringLiteral("Fiş Satır Birleştirme"), 3, 0);
    cmbSatir = combo("cmbSatir", {QStringLiteral("Evet"), QStringLiteral("Hayır")});
    g->addWidget(cmbSatir, 3, 1);
    label(QStringLiteral("Döviz Gruplaması Yapılsınmı?"), 4, 0);
    // The two yes/no boxes run in opposite order: "Evet" is index 0 in cmbSatir but index 1 here.
    // btnfisolusturClick relies on both positions.
    cmbDoviz = combo("cmbDoviz", {QStringLiteral("Hayır"), QStringLiteral("Evet")});
    g->addWidget(cmbDoviz, 4, 1);
    auto* aciklama = new QLabel(QStringLiteral("Hayır ise; Fiş satır birleştirmede döviz değeri yerine TL değeri baz "
                                               "alınır,\nEvet ise döviz kodu ve kur dikkate alınarak gruplanır"),
                                Panel1);
    g->addWidget(aciklama, 5, 0, 1, 4);
    btnlistele = new QPushButton(QStringLiteral("Listele"), Panel1);
    btnlistele->setObjectName(QStringLiteral("btnlistele"));
    btnfisolustur = new QPushButton(QStringLiteral("Muhasebe Fişlerini Oluştur"), Panel1);
    btnfisolustur->setObjectName(QStringLiteral("btnfisolustur"));
    g->addWidget(btnlistele, 3, 2);
    g->addWidget(btnfisolustur, 3, 3, 2, 1);
    cxGrid3 = new DataGrid(Panel1);
    cxGrid3->setObjectName(QStringLiteral("cxGrid3"));
    auto* ust = new QHBoxLayout(Panel1);
    // The field grid was made without a parent; it becomes part of Panel1 only by being nested
    // here.
    ust->addLayout(g);
    ust->addWidget(cxGrid3, 1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* liste = new QSplitter(Qt::Horizontal);
    liste->setObjectName(QStringLiteral("Liste"));
    cxGrid_Ent = new DataGrid(liste);
    cxGrid_Ent->setObjectName(QStringLiteral("cxGrid_Ent"));
    cxGrid1 = new DataGrid(liste);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    liste->addWidget(cxGrid_Ent);
    liste->addWidget(cxGrid1);
    liste->setStretchFactor(0, 3);
    liste->setStretchFactor(1, 1);
    PageControl1->addTab(liste, QStringLiteral("Liste"));
    auto* fis = new QSplitter(Qt::Vertical);
    fis->setObjectName(QStringLiteral("MuhFis"));
    cxGridm = new DataGrid(fis);
    cxGridm->setObjectName(QStringLiteral("cxGridm"));
    cxGridh = new DataGrid(fis);
    cxGridh->setObjectName(QStringLiteral("cxGridh"));
    fis->addWidget(cxGridm);
    fis->addWidget(cxGridh);
    PageControl1->addTab(fis, QStringLiteral("Muh.Fiş"));
    // The voucher page stays hidden, yet its two grids are bound and filled like the others, so
    // making it visible is enough to inspect the working headers and lines.
    PageControl1->setTabVisible(1, false);

    body()->addWidget(Panel1);
    body()->addWidget(PageControl1, 1);

    addTextFields(tmpMesaj);
    tmpMesaj.Open();
    addTextFields(tmpUyari);
    // The reference is kept as a floating number, so the format drops the decimals on screen and
    // the double-click handler rounds it back to an integer.
    tmpUyari.addField(QStringLiteral("REFNO"), u'F').DisplayFormat = QStringLiteral("0");
    tmpUyari.Open();

    connect(btnlistele, &QPushButton::clicked, this, guarded(this, &TfmhEntegrasyon::btnlisteleClick));
    connect(btnfisolustur, &QPushButton::clicked, this, guarded(this, &TfmhEntegrasyon::btnfisolusturClick));
    // Activating a row in the list flips its tick, while activating one in the warnings opens the
    // document behind it.
    connect(cxGrid_Ent, &DataGrid::activated, this, guarded(this, &TfmhEntegrasyon::cxGrid_EntDBTableView1DblClick));
    connect(cxGrid1, &DataGrid::activated, this, guarded(this, &TfmhEntegrasyon::cxGridDBTableView1DblClick));
}

// The data sets and the run are members and go before the QWidget base deletes its child grids.
// Without letting go first, the grids would outlive the sets they point to.
TfmhEntegrasyon::~TfmhEntegrasyon()
{
    for (DataGrid* grid : {cxGrid3, cxGrid_Ent, cxGrid1, cxGridm, cxGridh}) grid->setDataSet(nullptr);
}

// Prepares the working sets, grids and defaults, and has to run once, after construction. A second
// call would add the XGRUP fields again.
void TfmhEntegrasyon::mastershow()
{
    // Only the grid layout is wanted here; the title and field text that the call also fills are
    // dropped.
    const auto sekil = [](const QString& kod) {
        GridDef d;
        QString baslik, saha;
        u4cxListeSahaYap(&d, nullptr, kod, baslik, saha);
        return d;
    };
    u4AlanlariYap(QStringLiteral("MHFISM"), tmpFism);
    // XGRUP is added by hand after the fields made for MHFISM, and calismaGoster fills it by that
    // name. It ties a working header to its group, as the same field does for the lines.
    tmpFism.addField(QStringLiteral("XGRUP"), u'I').DisplayLabel = QStringLiteral("Grup");
    tmpFism.Open();
    u4AlanlariYap(QStringLiteral("MHFISH"), tmpFish);
    tmpFish.addField(QStringLiteral("XGRUP"), u'I').DisplayLabel = QStringLiteral("Grup");
    tmpFish.Open();
    cxGridm->setGridDef(sekil(QStringLiteral("L_MHFISM")));
    cxGridh->setGridDef(sekil(QStringLiteral("L_MHFISH")));
    cxGridm->setDataSet(&tmpFism);
    cxGridh->setDataSet(&tmpFish);

    GridDef uyari;
    uyari.columns << GridColumnDef{QStringLiteral("Uyarı"), QStringLiteral("UYARI")};
    uyari.columns.back().width = 320;
    uyari.columns << GridColumnDef{QStringLiteral("RefNo"), QStringLiteral("REFNO")};
    cxGrid1->setGridDef(uyari);
    cxGrid1->setDataSet(&tmpUyari);
    GridDef mesaj;
    mesaj.columns << GridColumnDef{QStringLiteral("Mesajlar"), QStringLiteral("UYARI")};
    mesaj.columns.back().width = 300;
    cxGrid3->setGridDef(mesaj);
    cxGrid3->setDataSet(&tmpMesaj);
    // With editing off, a tick changes only through a double-click or the two select-all buttons,
    // so each change goes through the run.
    for (DataGrid* grid : {cxGrid3, cxGrid_Ent, cxGrid1, cxGridm, cxGridh}) grid->setEditable(false);

    Label5->setText(m_run->Kaynak.baslik);
    setListColour(*this);
    const QDate bugun = session().OturumTarihi.date();
    // The default is the whole month before the working date: 15.01.2025 gives 01.12.2024 to
    // 31.12.2024. Starting from the first of the month keeps the result on a first day, and
    // daysInMonth then supplies the last one, leap years included.
    const QDate onceki = QDate(bugun.year(), bugun.month(), 1).addMonths(-1);
    aDateEdit1->setDate(onceki);
    aDateEdit2->setDate(QDate(onceki.year(), onceki.month(), onceki.daysInMonth()));
    cmbGrup->setCurrentIndex(0);
    cmbSatir->setCurrentIndex(0);
    cmbDoviz->setCurrentIndex(0);
    u4FormDiziEkle(&TfmhEntegrasyon::staticMetaObject);
}

void TfmhEntegrasyon::btnlisteleClick()
{
    mhListe_Refresh();
}

void TfmhEntegrasyon::mhListe_Refresh()
{
    IntegrationRun& r = *m_run;
    r.Tarih1 = aDateEdit1->date();
    r.Tarih2 = aDateEdit2->date();
    // The dates and the period reach the run only here. Changing them after listing has no effect
    // on posting until the list is made again, unlike the two merge options, which are read when
    // posting starts.
    r.Grup = cmbGrup->currentIndex();
    // The grid lets go of qchM before the run works on it. If the refresh returns false, the grid
    // simply stays empty.
    cxGrid_Ent->setDataSet(nullptr);
    if (!r.mhListe_Refresh()) return;
    GridDef d;
    // The tick and the group stand first for each source, whatever columns its own layout brings.
    d.columns << GridColumnDef{QStringLiteral("Seçim"), QStringLiteral("SEC")};
    d.columns.back().width = 45;
    d.columns << GridColumnDef{QStringLiteral("Grup"), QStringLiteral("XGRUP")};
    d.columns.back().width = 45;
    entegrasyonListesiGoster(*cxGrid_Ent, r.qchM, r.Kaynak.liste, r.Kaynak.tablo, d);
    // A row shows as ticked when SEC holds "E", the same letter that ToolButton5Click writes for
    // all rows; ToolButton3Click writes "H".
    cxGrid_Ent->model()->setCheckField(QStringLiteral("SEC"), QStringLiteral("E"));
}

// onde is taken by value, so the columns added here do not reach the caller's definition.
void entegrasyonListesiGoster(DataGrid& grid, DataSet& d, const QString& liste, const QString& tablo, GridDef onde)
{
    GridDef kaynak;
    QString baslik, saha;
    u4cxListeSahaYap(&kaynak, nullptr, liste, baslik, saha, tablo);
    if (kaynak.columns.isEmpty()) {
        // Without a stored layout: every column of the statement.
        for (int i = 0; i < d.fieldCount(); ++i) {
            const QString& ad = d.field(i).FieldName;
            // Columns already placed in front are left out, or SEC and XGRUP would appear twice.
            // The names are compared with case.
            const bool var = std::any_of(onde.columns.cbegin(), onde.columns.cend(),
                                         [&](const GridColumnDef& c) { return c.fieldName == ad; });
            if (!var) onde.columns << GridColumnDef{ad, ad};
        }
    } else {
        onde.columns += kaynak.columns;
    }
    // The general formats come first so that the whole-number format for keys, set just after, has
    // the last word. Key fields that a source's statement lacks are passed over.
    u4AlanFormatla(d);
    // Keys and group numbers are whole numbers.
    for (const char* f : {"REFNO", "XGRUP", "BREFNO", "BOREFNO", "FISNO", "MHFISNO", "CFISNO"})
        if (Field* k = d.FindField(QLatin1String(f))) k->DisplayFormat = QStringLiteral("0");
    grid.setGridDef(onde);
    grid.setDataSet(&d);
}

void TfmhEntegrasyon::calismaGoster()
{
    const IntegrationRun& r = *m_run;
    // Refills one set from a list of the run. For each field of the set, deger is asked for the
    // value by field name, and normalize fits it to the field's type, so the fields of the set
    // decide what is shown and not the structure.
    const auto doldur = [](DataSet& d, auto&& satirlar, auto&& deger) {
        // Bound grids are held still while rows are swapped, and the cursor then goes to the first
        // row.
        d.DisableControls();
        d.clearRows();
        for (const auto& s : satirlar) {
            DataSet::Row row(d.fieldCount());
            for (int i = 0; i < d.fieldCount(); ++i) row[i] = d.field(i).normalize(deger(s, d.field(i).FieldName));
            d.appendRow(row);
        }
        d.EnableControls();
        d.First();
    };
    // This set has a single field, so the field name can be ignored.
    doldur(tmpMesaj, r.tmpMesaj, [](const QString& m, const QString&) { return QVariant(m); });
    // The run's outcome (the count, the placeholder's lines) is at the end: show it.
    tmpMesaj.Last();
    doldur(tmpUyari, r.tmpUyari, [](const EntUyari& u, const QString& f) {
        return f == QLatin1String("REFNO") ? QVariant(u.REFNO) : QVariant(u.UYARI);
    });
    // Names are matched one by one, and a field not listed comes out empty. A column newly added
    // to the working headers therefore stays blank until it gets a line here; the voucher lines
    // below follow the same rule.
    doldur(tmpFism, r.tmpFism, [](const EntFisBasligi& h, const QString& f) -> QVariant {
        if (f == QLatin1String("FISTURU")) return h.FISTURU;
        if (f == QLatin1String("FISNO")) return h.FISNO;
        if (f == QLatin1String("EVRAKNO")) return h.EVRAKNO;
        if (f == QLatin1String("DOVKOD")) return h.DOVKOD;
        if (f == QLatin1String("DOVKUR")) return h.DOVKUR;
        if (f == QLatin1String("KAYNAK")) return h.KAYNAK;
        if (f == QLatin1String("XGRUP")) return h.XGRUP;
        if (f == QLatin1String("TARIH")) return h.TARIH;
        if (f == QLatin1String("TBORCTL")) return h.TBORCTL;
        if (f == QLatin1String("TALACAKTL")) return h.TALACAKTL;
        return {};
    });
    doldur(tmpFish, r.tmpFish, [](const EntFisSatiri& s, const QString& f) -> QVariant {
        if (f == QLatin1String("REFNO")) return s.REFNO;
        if (f == QLatin1String("FISNO")) return s.FISNO;
        if (f == QLatin1String("FISTURU")) return s.FISTURU;
        if (f == QLatin1String("TARIH")) return s.TARIH;
        if (f == QLatin1String("HESAPKODU")) return s.HESAPKODU;
        if (f == QLatin1String("MASMERKOD")) return s.MASMERKOD;
        if (f == QLatin1String("ACIKLAMA")) return s.ACIKLAMA;
        if (f == QLatin1String("DOVKOD")) return s.DOVKOD;
        if (f == QLatin1String("DOVKUR")) return s.DOVKUR;
        if (f == QLatin1String("BORC")) return s.BORC;
        if (f == QLatin1String("ALACAK")) return s.ALACAK;
        if (f == QLatin1String("BORCTL")) return s.BORCTL;
        if (f == QLatin1String("ALACAKTL")) return s.ALACAKTL;
        if (f == QLatin1String("BA")) return s.BA;
        if (f == QLatin1String("SATIRNO")) return s.SATIRNO;
        if (f == QLatin1String("MIKTAR")) return s.MIKTAR;
        if (f == QLatin1String("XGRUP")) return s.XGRUP;
        return {};
    });
}

void TfmhEntegrasyon::btnfisolusturClick()
{
    IntegrationRun& r = *m_run;
    // Without an open list there is nothing to post, and the earlier messages stay on screen.
    if (!r.listeAcik()) return;
    r.SatirBirlestir = cmbSatir->currentIndex() == 0;
    r.DovizGrupla = cmbDoviz->currentIndex() == 1;
    r.btnfisolusturClick();
    // The run may close its list while posting; the grid must then drop it. The results are shown
    // either way, so the user also reads the messages of a run that left its list open.
    if (!r.listeAcik()) cxGrid_Ent->setDataSet(nullptr);
    calismaGoster();
}

void TfmhEntegrasyon::cxGrid_EntDBTableView1DblClick()
{
    IntegrationRun& r = *m_run;
    if (!r.listeAcik() || r.qchM.IsEmpty()) return;
    // RecNo counts from 1 and secimDegistir from 0, so the first row is passed as 0.
    r.secimDegistir(r.qchM.RecNo() - 1);
}

void TfmhEntegrasyon::TopluSec(const QString& sec)
{
    m_run->TopluSec(sec);
}

// Opens the document that a warning is about. The reference alone does not tell which kind it is,
// so the run's source picks both the form and the key field.
void TfmhEntegrasyon::cxGridDBTableView1DblClick()
{
    if (tmpUyari.IsEmpty()) return;
    const qint64 refNo = qRound64(tmpUyari.FieldByName(QStringLiteral("REFNO")).asFloat());
    switch (m_run->Kaynak.no) {
    case 0:
        cariharAc(byField(QStringLiteral("CREFNO"), refNo, {.owner = this}));
        break;
    case 1: bnkh01Ac(byField(QStringLiteral("BREFNO"), refNo)); break;
    // Sources 2 and 6 both lead to the cheque form by BOREFNO. Sources 4 and 5 have no form here,
    // and a double-click does nothing for them.
    case 2:
    case 6: cekAc(byField(QStringLiteral("BOREFNO"), refNo)); break;
    case 3: openDeclaredForm(QStringLiteral("Tfkredik"), byField(QStringLiteral("REFNO"), refNo)); break;
    default: break;
    }
}

// All three export buttons pass through here, so this one permission check governs them; without
// the right, no grid is exported.
void TfmhEntegrasyon::excel(DataGrid* grid)
{
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    formSeams().cxGridExcelAc(grid);
}

void TfmhEntegrasyon::ToolButton7Click()
{
    excel(cxGrid_Ent);
}

void TfmhEntegrasyon::ToolButton1Click()
{
    excel(cxGrid1);
}

void TfmhEntegrasyon::ToolButton6Click()
{
    excel(cxGrid3);
}

void TfmhEntegrasyon::ToolButton8Click()
{
    closeForm(*this);
}

void TfmhEntegrasyon::keyPressEvent(QKeyEvent* e)
{
    // A key that formKey does not take goes straight to QWidget, passing over the ReportForm
    // handler.
    if (!formKey(e, {}, [this] { ToolButton8Click(); })) QWidget::keyPressEvent(e);
}

TfmhEntegrasyon* mhEntegrasyonAc(int Kaynak)
{
    auto* f = new TfmhEntegrasyon(Kaynak);
    // The grids and defaults are ready before the window appears.
    f->mastershow();
    // With a main menu the form becomes one of its child windows at a fixed starting size; without
    // one it opens as a window of its own. Centring comes last, when the form has its place and
    // size.
    if (fmenu) {
        fmenu->addMdiChild(f)->resize(1100, 640);
    } else {
        f->show();
    }
    ortala(*f);
    return f;
}

} // namespace vx
