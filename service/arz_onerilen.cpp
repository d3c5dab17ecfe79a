#include "service/arz_onerilen.h"

#include "core/db/query.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/u4teklifpaket.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/formopen.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "reporting/u4export.h"
#include "reporting/ultimdbreport.h"
#include "service/serviceseams.h"
#include "service/servicewindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

const QString kREFNO = QStringLiteral("REFNO");
const QString kSEC = QStringLiteral("SEC");
const QString kHTIP = QStringLiteral("HTIP");
const QString kOneri = QStringLiteral("Öneri");
const QString kListe = QStringLiteral("L_STOKHAR_ARZO2");
const QString kBaslik = QStringLiteral("Önerilen Malzemeler");

} // namespace

OnerilenSorgu arz_onerilenSorgusu(const QString& Kodu, const QString& SisNo)
{
    const bool sistemli = !SisNo.trimmed().isEmpty();
    const QString kosul = QStringLiteral(" WHERE KODU=:KODU") + (sistemli ? QStringLiteral(" AND SISNO=:SISNO") : QString());
    const QString satir = QStringLiteral(" REFNO, AFIS, KODU, SISNO, TARIH, STOKKOD, MIKTAR, BIRIM, FIYAT, TUTAR FROM ");
    // The balance of each item listed, read once for the item however many lines it has; the
    // highest reading of the system on each visit's day under a reading of the customer.
    const QString sql =
        QStringLiteral("WITH sl AS (SELECT 'Öneri' AS HTIP,") + satir + QStringLiteral("STOKHAR_ARZO") + kosul
        + QStringLiteral(" UNION ALL SELECT 'Kullanım' AS HTIP,") + satir + QStringLiteral("STOKHAR_ARZ") + kosul
        + QStringLiteral(
            "), kalem AS (SELECT DISTINCT STOKKOD FROM sl), "
            "bakiye AS MATERIALIZED (SELECT K.STOKKOD, (SELECT SUM(CASE WHEN S.GC='G' THEN S.MIKTAR*S.BCARPAN WHEN S.GC='C' THEN "
            "-(S.MIKTAR*S.BCARPAN) ELSE 0 END) FROM STOKHAR S WHERE S.STOKKOD=K.STOKKOD) AS BAKIYE FROM kalem K), "
            "ziyaret AS (SELECT DISTINCT AFIS, SISNO FROM sl), "
            "sayac AS MATERIALIZED (SELECT Z.AFIS, Z.SISNO, (SELECT MAX(H.NUM1) FROM NUMARATORM M JOIN NUMARATORH H ON "
            "H.FISNO=M.FISNO WHERE M.KODU=:KODU AND M.TARIH=A.GTARIH AND H.SISNO=Z.SISNO AND H.NUM1>0) AS NUMSON2 "
            "FROM ziyaret Z JOIN ARZ A ON A.AFIS=Z.AFIS) "
            "SELECT L.HTIP, KA.FIRMA AS XFIRMA, ST.CINSI AS XSTOKADI, COALESCE(B.BAKIYE,0) AS XSTOKBAKIYE, "
            "T.SISTEM, T.UKODU, T.MARKA, T.MOD, A.BTARIH, L.AFIS, L.KODU, L.SISNO, A.NUM1, "
            "L.TARIH, L.STOKKOD, L.MIKTAR, L.BIRIM, L.FIYAT, L.TUTAR, L.REFNO, N.NUMSON2 "
            "FROM sl L "
            "LEFT JOIN KART KA ON KA.KODU=L.KODU "
            "LEFT JOIN STOK ST ON ST.STOKKOD=L.STOKKOD "
            "LEFT JOIN bakiye B ON B.STOKKOD=L.STOKKOD "
            "LEFT JOIN TEKNIKT T ON T.KODU=L.KODU AND T.SISNO=L.SISNO "
            "LEFT JOIN ARZ A ON A.AFIS=L.AFIS "
            "LEFT JOIN sayac N ON N.AFIS=L.AFIS AND N.SISNO=L.SISNO "
            "ORDER BY L.TARIH DESC, L.HTIP, L.REFNO DESC");
    Params p{{QStringLiteral("KODU"), Kodu}};
    if (sistemli) p.emplace_back(QStringLiteral("SISNO"), SisNo);
    return {sql, p};
}

TfArz_OnerilenLst::TfArz_OnerilenLst(QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* l = nullptr;
    ToolBar1 = serviceWindowBar(this, "TfArz_OnerilenLst", QSize(1000, 520), l);
    setWindowTitle(kBaslik);
    const auto dugme = [this](const char* name, const char* caption, QStyle::StandardPixmap icon,
                              void (TfArz_OnerilenLst::*handler)()) {
        QToolButton* b = ToolBar1->addBarButton(name, QString::fromUtf8(caption), icon);
        connect(b, &QToolButton::clicked, this, guarded([this, handler] { (this->*handler)(); }));
        return b;
    };
    btnRapor = dugme("btnRapor", "    Rapor    ", QStyle::SP_FileDialogDetailedView, &TfArz_OnerilenLst::btnRaporClick);
    btnExcel = dugme("btnExcel", "Excel", QStyle::SP_DialogSaveButton, &TfArz_OnerilenLst::btnExcelClick);
    btnListDiz = dugme("btnListDiz", "Liste Dizaynı", QStyle::SP_FileDialogListView, &TfArz_OnerilenLst::btnListDizClick);
    btnCikis = ToolBar1->addBarButton("btnCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);
    connect(btnCikis, &QToolButton::clicked, this, guarded([this] { close(); }));

    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    l->addWidget(cxGrid1, 1);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    TeklifOlustur1 = PopupMenu1->addAction(QStringLiteral("Teklif Oluştur"));
    TeklifOlustur1->setObjectName(QStringLiteral("TeklifOlustur1"));
    TeklifOlustur1->setShortcut(QKeySequence(Qt::Key_F9));
    TeklifOlustur1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(TeklifOlustur1);
    connect(TeklifOlustur1, &QAction::triggered, this, guarded([this] { TeklifOlusturClick(); }));
    cxGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid1, &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& p) { PopupMenu1->popup(cxGrid1->mapToGlobal(p)); }));
    connect(cxGrid1, &DataGrid::activated, this, guarded([this] { TmpSec(); }));
    cxGrid1->installEventFilter(this);
    for (QObject* o : cxGrid1->findChildren<QWidget*>()) o->installEventFilter(this);
}

TfArz_OnerilenLst::~TfArz_OnerilenLst()
{
    cxGrid1->setDataSet(nullptr);
}

void TfArz_OnerilenLst::mastershow()
{
    setWindowTitle(windowTitle() + QStringLiteral(" (") + Kodu + QStringLiteral(")"));
    kolonlariKur();
    TmpCreate();
    SorguAc();
}

void TfArz_OnerilenLst::kolonlariKur()
{
    GridDef kolonlar;
    QString baslik, alanlar;
    u4cxListeSahaYapBag(&kolonlar, nullptr, kListe, baslik, alanlar, dbDeri().connection());
    cxGrid1->setGridDef(kolonlar);
    cxGrid1->setEditable(false);
}

std::unique_ptr<QueryDataSet> arz_onerilenListesi(Database& db, const QString& Kodu, const QString& SisNo,
                                                 const QSet<double>* Secilenler)
{
    const OnerilenSorgu q = arz_onerilenSorgusu(Kodu, SisNo);
    auto liste = std::make_unique<QueryDataSet>(&db, q.sql);
    liste->Parameters = q.params;
    // One statement for the whole list: read in chunks, each chunk would compute every balance again.
    liste->ChunkSize = 100000;
    // The fields of the statement's columns alone: the list reads every row at once.
    const TableDef satir = readTableDef(db, QStringLiteral("STOKHAR_ARZO"));
    for (const char* a : {"REFNO", "AFIS", "KODU", "SISNO", "TARIH", "STOKKOD", "MIKTAR", "BIRIM", "FIYAT", "TUTAR"})
        if (const FieldDef* f = satir.field(QLatin1String(a))) liste->addField(f->name, f->type(), f->width).DisplayLabel = f->label();
    for (const char* a : {"XFIRMA", "XSTOKADI", "SISTEM", "UKODU", "MARKA", "MOD"}) liste->addField(QLatin1String(a), u'V', 100);
    liste->addField(kHTIP, u'V', 10);
    liste->addField(QStringLiteral("XSTOKBAKIYE"), u'F');
    liste->addField(QStringLiteral("BTARIH"), u'D');
    for (const char* a : {"NUM1", "NUMSON2"}) liste->addField(QLatin1String(a), u'I');
    Field& sec = liste->addCalcField(kSEC, u'V', 1);
    sec.DisplayLabel = QStringLiteral("Seçim");
    liste->OnCalcFields = [Secilenler](DataSet& d) {
        const bool secili = Secilenler && d.FieldByName(kHTIP).asString() == kOneri
                            && Secilenler->contains(d.FieldByName(kREFNO).asFloat());
        d.FieldByName(kSEC).setValue(secili ? QStringLiteral("E") : QStringLiteral("H"));
    };
    liste->Open();
    u4AlanFormatla(*liste);
    wholeNumbers(liste.get(), {"REFNO", "AFIS"});
    return liste;
}

void TfArz_OnerilenLst::SorguAc()
{
    const int hatirla = qry && qry->Active() && qry->RecordCount() >= 2 ? qry->RecNo() : 0;
    cxGrid1->setDataSet(nullptr);
    qry = arz_onerilenListesi(dbDeri().connection(), Kodu, SisNo, &Secilenler);
    cxGrid1->setDataSet(qry.get());
    cxGrid1->model()->setCheckField(kSEC, QStringLiteral("E"));
    if (hatirla > 0 && hatirla <= qry->RecordCount()) qry->setRecNo(hatirla);
}

void TfArz_OnerilenLst::TmpCreate()
{
    Secilenler.clear();
}

void TfArz_OnerilenLst::TmpDelete()
{
    Secilenler.clear();
}

void TfArz_OnerilenLst::TmpSec()
{
    if (!qry || !qry->Active() || qry->IsEmpty()) return;
    // 1
    if (qry->FieldByName(kHTIP).asString() != kOneri) {
        u4Uyari(QStringLiteral("Önerilen seçiniz"));
        return;
    }
    // 2, 3
    const double refno = qry->FieldByName(kREFNO).asFloat();
    if (Secilenler.contains(refno)) Secilenler.remove(refno);
    else Secilenler.insert(refno);
    // 4
    SorguAc();
}

void TfArz_OnerilenLst::TeklifOlusturClick()
{
    const QDateTime tarih = session().OturumTarihi;
    // 1
    const QuotationForm teklif =
        teklifAcSeam()(false, true, QString(), 0, QString(), QString(), tarih, this, QStringLiteral("Verilen"));
    if (!teklif.form || !teklif.SatirEkleTeklif) return;
    // 2-3: what was added stays in the open quotation; an error on the way is shown.
    try {
        Database& db = dbDeri().connection();
        Query oneri(db, QStringLiteral("select * from STOKHAR_ARZO where REFNO=:REFNO"));
        const DataSet& d = *qry;
        const Field &sec = d.FieldByName(kSEC), &miktar = d.FieldByName(QStringLiteral("MIKTAR")),
                    &refno = d.FieldByName(kREFNO), &ad = d.FieldByName(QStringLiteral("XSTOKADI"));
        for (int r = 0; r < d.RecordCount(); ++r) {
            if (d.rowValue(r, sec).toString() != QLatin1String("E") || d.rowValue(r, miktar).toDouble() <= 0) continue;
            oneri.bind(kREFNO, d.rowValue(r, refno));
            oneri.exec();
            if (!oneri.next()) continue;
            if (!teklif.SatirEkleTeklif(QStringLiteral("Verilen"), QString(), tarih, Kodu, QString(),
                                        oneri.text(QStringLiteral("STOKKOD")), d.rowValue(r, ad).toString(), QString(),
                                        QString(), QString(), oneri.value(QStringLiteral("MIKTAR")).toDouble(),
                                        oneri.value(QStringLiteral("FIYAT")).toDouble(), 0))
                break;
        }
        if (teklif.faturaHesapla) teklif.faturaHesapla();
    } catch (const SilentAbort&) {
        // its message was shown
    } catch (...) {
        u4Uyari(exceptionMessage(std::current_exception()));
    }
}

void TfArz_OnerilenLst::btnRaporClick()
{
    cxGridYazdir(cxGrid1, windowTitle(), QString());
}

void TfArz_OnerilenLst::btnExcelClick()
{
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    cxGridExcelAc(cxGrid1);
}

void TfArz_OnerilenLst::btnListDizClick()
{
    if (!u4ModulYetkiKontrol(QStringLiteral("M_TNM_LISTDIZ"), true)) return;
    formSeams().Tfrapharm_lst(this, kBaslik, kListe, QStringLiteral("01"), QStringLiteral("L"));
    kolonlariKur();
}

void TfArz_OnerilenLst::closeEvent(QCloseEvent* e)
{
    TmpDelete();
    QWidget::closeEvent(e);
}

bool TfArz_OnerilenLst::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space
        && static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier) {
        guarded([this] { TmpSec(); })();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

TfArz_OnerilenLst* Arz_OnerilenLstAc(const QString& Kodu, const QString& SisNo, QWidget* Sahip)
{
    auto* f = openMdiForm<TfArz_OnerilenLst>(Sahip);
    f->Kodu = Kodu;
    f->SisNo = SisNo;
    f->mastershow();
    return f;
}

void declareArzOnerilen()
{
    Arz_OnerilenLstAcSeam() = [](const QString& Kodu, const QString& SisNo) { Arz_OnerilenLstAc(Kodu, SisNo); };
}

} // namespace vx
