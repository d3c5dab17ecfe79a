/*
 * Loads opportunities into one grid and the lines and activities of the row under the cursor into
 * two others; a second pair of datasets feeds the printed report. ListeSorgula fills the master
 * and installs the scroll handler, which reloads the details through qryAfterScroll. Kosul and Top
 * are the shared query state, from which both the list and the report build their SQL. They must
 * be set before MasterShow, because it runs the first query; FirsatTakipAc does so once the query
 * screen is accepted.
 */
#include "crm/firsattakip.h"

#include "framework/formregistry.h"
#include "framework/plainform.h"
#include "core/raporyazdir.h"
#include "core/db/database.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "core/ui/u4inputbox.h"
#include "crm/firsat.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4pencere.h"
#include "quotations/analizkosul.h"
#include "quotations/teklifaktliste.h"
#include "stock/stokanalizformu.h"
#include "stock/stoksorguliste.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// Key numbers show as whole numbers.
void tamSayilar(DataSet& d, std::initializer_list<const char*> alanlar)
{
    // A name the dataset does not have is skipped.
    for (const char* a : alanlar)
        if (Field* f = d.FindField(QLatin1String(a))) f->DisplayFormat = QStringLiteral("0");
}

} // namespace

// The parts are added in the order SQL demands: condition, order, limit. Sira brings its own
// leading space. Kosul "KODU='A1'" with Top 50 ends the statement in " where KODU='A1' LIMIT 50";
// a Top of 0 or less sets no limit.
QString firsatTakipSorgusu(const QString& Kosul, int Top, const QString& Sira)
{
    QString sql = QStringLiteral("SELECT  (select FIRMA FROM KART WHERE KART.KODU=FIRSAT.KODU) AS FIRMA_ISMI, * from FIRSAT");
    if (!Kosul.trimmed().isEmpty()) sql += QStringLiteral(" where ") + Kosul;
    sql += Sira;
    if (Top > 0) sql += QStringLiteral(" LIMIT %1").arg(Top);
    return sql;
}

FirsatDovizToplamlari firsatDovizToplamlari(const DataSet& d)
{
    FirsatDovizToplamlari t;
    const Session& s = session();
    const Field& dov = d.FieldByName(QStringLiteral("DOVKOD"));
    const Field& gentop = d.FieldByName(QStringLiteral("GENTOP"));
    // The targets follow the order of DovizKodlari, so nbake comes before nbakm here although the
    // struct declares them the other way round.
    double* hedef[4] = {&t.nbakl, &t.nbakd, &t.nbake, &t.nbakm};
    for (int r = 0; r < d.RecordCount(); ++r) {
        const QString kod = d.rowValue(r, dov).toString();
        // A blank DOVKOD is left out, so it cannot match a session code that is blank too. The
        // first matching code takes the amount.
        for (int i = 0; i < 4; ++i)
            if (!kod.isEmpty() && kod == s.DovizKodlari[i]) {
                *hedef[i] += d.rowValue(r, gentop).toDouble();
                break;
            }
    }
    return t;
}

TfFirsatTakip::TfFirsatTakip(QWidget* parent) : QWidget(parent), qryRaporAkt(&dbDeri().connection())
{
    setObjectName(QStringLiteral("fFirsatTakip"));
    setWindowTitle(QStringLiteral("Satış Fırsatları/Aktivite Takip"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    tbRapor = bar->addBarButton("tbRapor", QStringLiteral("      Rapor      "), QStyle::SP_FileIcon);
    tbSorgula = bar->addBarButton("tbSorgula", QStringLiteral("Sorgula"), QStyle::SP_FileDialogContentsView);
    bar->addSeparator();
    tbCikis = bar->addBarButton("tbCikis", QStringLiteral("     Çıkış     "), QStyle::SP_DialogCloseButton);
    lblKayit = new QLabel(this);
    lblKayit->setObjectName(QStringLiteral("lblKayit"));
    const TakipIzgaralari g = takipDuzeniKur(*this, bar, lblKayit, "grdFirsat", "grdSatir", "grdAktivite");
    grdFirsat = g.liste;
    grdSatir = g.satirlar;
    grdAktivite = g.aktiviteler;

    // Only prepared here. FISNO is bound when tbRaporClick opens the query for a report.
    qryRaporAkt.SQL = QStringLiteral("SELECT *FROM GORUSMELER WHERE FIRSATNO=:FISNO ORDER BY TARIH DESC");
    qryRaporAkt.addField(QStringLiteral("TARIH"), u'D');
    connect(tbSorgula, &QToolButton::clicked, this, guarded([this] { tbSorgulaClick(); }));
    connect(tbRapor, &QToolButton::clicked, this, guarded([this] { tbRaporClick(); }));
    connect(tbCikis, &QToolButton::clicked, this, guarded([this] { tbCikisClick(); }));
    connect(grdFirsat, &DataGrid::activated, this, guarded([this] { grdFirsatDblClick(); }));
    connect(grdAktivite, &DataGrid::activated, this, guarded([this] { grdAktiviteDblClick(); }));
    resize(1000, 640);
}

// The datasets are members and die before the child grids, which the QWidget base deletes later.
// The grids are therefore detached here, and the scroll handler and the report link go first so
// that nothing reacts during the teardown.
TfFirsatTakip::~TfFirsatTakip()
{
    m_yuklendi = false;
    qry.AfterScroll = nullptr;
    m_raporLink.reset();
    for (DataGrid* g : {grdFirsat, grdAktivite, grdSatir}) g->setDataSet(nullptr);
}

void TfFirsatTakip::MasterShow()
{
    setListColour(*this);
    u4FormDiziEkle(&TfFirsatTakip::staticMetaObject);
    takipSekilleri({{grdFirsat, "L_FIRSAT"}, {grdAktivite, "L_GORUSMELER"}, {grdSatir, "L_FIRSATH"}});
    ListeSorgula();
}

// Grids and scroll handler are taken off before the rows are replaced, so loading does not start
// detail queries. The handler is installed again while m_yuklendi is still false, which makes
// First() silent; the details are then loaded once by the explicit call.
void TfFirsatTakip::ListeSorgula()
{
    m_yuklendi = false;
    Database& db = dbDeri().connection();
    for (DataGrid* g : {grdFirsat, grdSatir, grdAktivite}) g->setDataSet(nullptr);
    qry.AfterScroll = nullptr;
    loadRows(qry, db, {firsatTakipSorgusu(Kosul, Top), {}});
    sozlukTipleri(qry, db, {QStringLiteral("FIRSAT")});
    u4AlanFormatla(qry);
    // Comes after u4AlanFormatla so that the whole-number format is the one that stays.
    tamSayilar(qry, {"FISNO"});
    lblKayit->setText(QStringLiteral("Kayıt Sayısı : ")
                      + QLocale(QLocale::Turkish, QLocale::Turkey).toString(qlonglong(qry.RecordCount())));
    qry.AfterScroll = [this](DataSet&) {
        if (m_yuklendi) qryAfterScroll();
    };
    grdFirsat->setDataSet(&qry);
    qry.First();
    m_yuklendi = true;
    qryAfterScroll();
}

void TfFirsatTakip::qryAfterScroll()
{
    Database& db = dbDeri().connection();
    // An empty list queries with -1, a number that stands for no opportunity. The detail queries
    // still run and replace the rows of the previous one.
    const QVariant no = qry.RecordCount() > 0 ? qry.FieldByName(QStringLiteral("FISNO")).value() : QVariant(-1.0);
    // Both grids stay detached until their datasets are reloaded and formatted.
    grdSatir->setDataSet(nullptr);
    grdAktivite->setDataSet(nullptr);
    // The lines with their stock names, the column the lines' layout shows as "Cinsi".
    loadRows(qryFirsath, db,
             {QStringLiteral("SELECT H.*, (SELECT S.CINSI FROM STOK S WHERE S.STOKKOD=H.STOKKOD) AS STOKADI FROM FIRSATH H "
                             "WHERE H.FISNO=:FISNO"),
              {{QStringLiteral("FISNO"), no}}});
    sozlukTipleri(qryFirsath, db, {QStringLiteral("FIRSATH")});
    u4AlanFormatla(qryFirsath);
    tamSayilar(qryFirsath, {"REFNO", "FISNO"});
    loadRows(qryGorusme, db,
             {QStringLiteral("SELECT * FROM GORUSMELER WHERE FIRSATNO=:FISNO ORDER BY TARIH DESC"),
              {{QStringLiteral("FISNO"), no}}});
    sozlukTipleri(qryGorusme, db, {QStringLiteral("GORUSMELER")});
    u4AlanFormatla(qryGorusme);
    tamSayilar(qryGorusme, {"GORUSNO", "FIRSATNO"});
    grdSatir->setDataSet(&qryFirsath);
    grdAktivite->setDataSet(&qryGorusme);
}

void TfFirsatTakip::tbSorgulaClick()
{
    QString kosul, top;
    // Cancelling leaves Kosul, Top and the list as they were. Blank or non-numeric text for the
    // limit becomes 0, which means no limit.
    if (!u4SorguEkrani(QStringLiteral("FIRSAT"), QStringLiteral("Fırsat"), kosul, top)) return;
    Kosul = kosul;
    Top = top.trimmed().toInt();
    ListeSorgula();
}

void TfFirsatTakip::tbCikisClick()
{
    closeForm(*this);
}

QString TfFirsatTakip::siralama() const
{
    // Only the table's own columns order the report: a column name is never taken from elsewhere.
    const TableDef def = readTableDef(dbDeri().connection(), QStringLiteral("FIRSAT"));
    const QString sirali = grdFirsat->sortField();
    QStringList parcalar;
    const DataSetModel* m = grdFirsat->model();
    for (int c = 0; m && c < m->columnCount(); ++c) {
        // Computed columns such as FIRMA_ISMI are passed over because FIRSAT does not define them.
        // With the columns FISNO, FIRMA_ISMI and TARIH and an ascending sort on TARIH, the result
        // is " order by FISNO DESC, TARIH ASC": the sorted column keeps its place and only changes
        // direction.
        const Field* f = m->fieldOf(c);
        if (!f || !def.field(f->FieldName)) continue;
        const bool artan = !sirali.isEmpty() && f->FieldName.compare(sirali, Qt::CaseInsensitive) == 0
                           && !grdFirsat->sortDescending();
        parcalar << f->FieldName.toUpper() + (artan ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    }
    return parcalar.isEmpty() ? QString() : QStringLiteral(" order by ") + parcalar.join(QStringLiteral(", "));
}

void TfFirsatTakip::tbRaporClick()
{
    Database& db = dbDeri().connection();
    const QString sira = siralama();
    QString baslik = windowTitle(), girilen;
    u4InputBox(QStringLiteral("Rapor"), QStringLiteral("Başlık"), baslik, false, false, girilen);
    // The link to the old rows is dropped and the activities are closed before qryRapor is loaded
    // again, so the detail query does not follow the reload.
    m_raporLink.reset();
    qryRaporAkt.Close();
    loadRows(qryRapor, db, {firsatTakipSorgusu(Kosul, Top, sira), {}});
    sozlukTipleri(qryRapor, db, {QStringLiteral("FIRSAT")});
    u4AlanFormatla(qryRapor);
    // The sums are taken by row number, over the same rows the report prints.
    const FirsatDovizToplamlari t = firsatDovizToplamlari(qryRapor);
    qryRapor.First();
    m_raporLink = std::make_unique<MasterDetailLink>(qryRapor, qryRaporAkt, MasterDetailLink::Binding{{"FISNO", "FISNO"}});
    // Opens the activities by hand when creating the link has not done so, with -1 as the key of
    // an empty report.
    if (!qryRaporAkt.Active()) {
        qryRaporAkt.setParam(QStringLiteral("FISNO"),
                             qryRapor.RecordCount() > 0 ? qryRapor.FieldByName(QStringLiteral("FISNO")).value() : QVariant(-1.0));
        qryRaporAkt.Open();
    }
    const Session& s = session();
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("firsattakiplistesi");
    r.DizaynKodu = QStringLiteral("firsattakiplistesi");
    // The report gets pointers to these datasets. They are members, so they outlive this method.
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &qryRapor}, {QStringLiteral("frxDBDataset2"), &qryRaporAkt}};
    r.Parametreler = {{QStringLiteral("baslikk"), girilen}};
    for (int i = 0; i < 4; ++i) r.Parametreler.push_back({QStringLiteral("dovkod%1").arg(i + 1), s.DovizKodlari[i]});
    const std::pair<const char*, double> toplamlar[] = {
        {"nbakl", t.nbakl}, {"nbakd", t.nbakd}, {"nbakm", t.nbakm}, {"nbake", t.nbake}};
    for (const auto& [ad, v] : toplamlar) r.Parametreler.push_back({QLatin1String(ad), binlikTutar(v, 2)});
    r.Owner = this;
    raporYazdirSeam()(r);
}

void TfFirsatTakip::grdFirsatDblClick()
{
    if (qry.RecordCount() == 0) return;
    const double no = qry.FieldByName(QStringLiteral("FISNO")).asFloat();
    if (no <= 0) return;
    // The 'f' format with no decimals keeps a long key readable for SQL: 1234567 stays "1234567",
    // while the default format would give "1.23457e+06".
    firsatAc(false, false, QStringLiteral("FISNO=") + QString::number(no, 'f', 0), 0, 0, QStringLiteral("1"), QString(),
             session().OturumTarihi, this);
}

void TfFirsatTakip::grdAktiviteDblClick()
{
    // Both datasets are read below: the activity gives GORUSNO, the opportunity gives the account
    // and the FirsatNo that a new activity starts with.
    if (qryGorusme.RecordCount() == 0 || qry.RecordCount() == 0) return;
    const double gorusNo = qryGorusme.FieldByName(QStringLiteral("GORUSNO")).asFloat();
    openDeclaredForm(QStringLiteral("Tfgorusmeler"),
                     oneRecord(QStringLiteral("GORUSNO"), gorusNo, {.kod = qry.FieldByName(QStringLiteral("KODU")).asString(),
                      .owner = this,
                      .ek = {{QStringLiteral("FirsatNo"), qry.FieldByName(QStringLiteral("FISNO")).asFloat()}}}));
}

void TfFirsatTakip::keyPressEvent(QKeyEvent* e)
{
    // Escape closes the form and is not passed on to the base class.
    if (e->key() == Qt::Key_Escape) {
        guarded([this] { tbCikisClick(); })();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Returns null when the query screen is cancelled. The form has no parent and deletes itself on
// close, so the returned pointer is valid only while the window is open.
TfFirsatTakip* FirsatTakipAc()
{
    QString kosul, top;
    if (!u4SorguEkrani(QStringLiteral("FIRSAT"), QStringLiteral("Satış Fırsatları/Aktivite Takip"), kosul, top))
        return nullptr;
    auto* f = new TfFirsatTakip;
    f->Kosul = kosul;
    f->Top = top.trimmed().toInt();
    f->MasterShow();
    stokRaporuGoster(*f);
    return f;
}

} // namespace vx
