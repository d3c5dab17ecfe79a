/*
 * Lists projects in an upper grid and, below it, the activities of the project under the cursor.
 * MasterShow gives both datasets their connection and both grids their columns, then hands over to
 * sorgula, which runs the project statement and builds the master-detail link on PRJNO that feeds
 * the second statement. The query button changes SorguFiltre and SorguTop and runs sorgula again.
 * Double-click actions and the report work from the same two datasets.
 */
#include "crm/projeaktliste.h"

#include "core/raporyazdir.h"
#include "core/dataset/masterlink.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "core/ui/u4inputbox.h"
#include "crm/gorusmeler.h"
#include "crm/tekproje.h"
#include "framework/datagrid.h"
#include "framework/formopen.h"
#include "framework/guarded.h"
#include "framework/u4pencere.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>

namespace vx {

// Kosul is a bare SQL condition without the word where. With Kosul KODU='A1' and Top 50 the
// statement ends in where KODU='A1' order by PRJNO LIMIT 50; with both empty it reads the whole
// table.
QString projeAktListeSorgusu(const QString& Kosul, const QString& Top)
{
    // The firm name comes from a subselect, so a project whose KODU has no card still appears,
    // with a null name.
    QString sql = QStringLiteral("SELECT (select FIRMA FROM KART WHERE KART.KODU=TEKPROJE.KODU) AS FIRMA_ISMI,"
                                 " (select FIRMA FROM KART WHERE KART.KODU=TEKPROJE.KODU) AS XFIRMA,"
                                 " TEKPROJE.* from TEKPROJE");
    if (!Kosul.trimmed().isEmpty()) sql += QStringLiteral(" where ") + Kosul;
    sql += QStringLiteral(" order by PRJNO");
    // toInt gives 0 for empty or non-numeric text, which, like a negative number, means no row
    // limit.
    const int top = Top.trimmed().toInt();
    if (top > 0) sql += QStringLiteral(" LIMIT ") + QString::number(top);
    return sql;
}

QString projeAktiviteSorgusu()
{
    // The COALESCE test keeps a project numbered 0 from collecting the activities stored with
    // number 0. Within one date the higher GORUSNO comes first.
    return QStringLiteral("SELECT GORUSMELER.*,(select ADSOYAD from PERS X where X.PKODU=GORUSMELER.GORUSEN) as ADSOYAD "
                          "FROM GORUSMELER WHERE PRJNO=:PRJNO AND COALESCE(PRJNO,0)<>0 ORDER BY TARIH DESC,GORUSNO DESC");
}

TfProjeAktListe::TfProjeAktListe(QWidget* parent)
    : ReportForm("TfProjeAktListe", QStringLiteral("Proje Aktivite Listesi"), Shape::Flush, parent), projeler(nullptr),
      aktiviteler(nullptr, projeAktiviteSorgusu())
{
    resize(900, 600);
    setToolBar({ReportButton::rapor("btnRapor", QStringLiteral("      Rapor      "))
                    .withIcon(QStyle::SP_FileDialogDetailedView)
                    .runs([this] { btnRaporClick(); })
                    .into(&btnRapor),
                ReportButton::own("btnSorgula", QStringLiteral("Sorgula"), QStyle::SP_FileDialogContentsView,
                                  [this] { btnSorgulaClick(); })
                    .into(&btnSorgula),
                ReportButton::cikis("btnCikis", QStringLiteral("     Çıkış     ")).runs([this] { close(); }).into(&btnCikis)});
    // The count stands at the bar's right, before the exit.
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    insertWidget("btnCikis", spacer);
    lblKayitSay = new QLabel(this);
    lblKayitSay->setObjectName(QStringLiteral("lblKayitSay"));
    insertWidget("btnCikis", lblKayitSay);
    auto* split = new QSplitter(Qt::Vertical, this);
    cxGrid1 = new DataGrid(split);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid2 = new DataGrid(split);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    split->addWidget(cxGrid1);
    split->addWidget(cxGrid2);
    body()->addWidget(split, 1);
    connect(cxGrid1, &DataGrid::activated, this, guarded([this] { projeAc(); }));
    connect(cxGrid2, &DataGrid::activated, this, guarded([this] { aktiviteAc(); }));
}

TfProjeAktListe::~TfProjeAktListe()
{
    // The datasets are members and die before the base class deletes the child grids, so the grids
    // let go of them first. The link goes too while both datasets still exist.
    cxGrid1->setDataSet(nullptr);
    cxGrid2->setDataSet(nullptr);
    m_link.reset();
}

void TfProjeAktListe::MasterShow()
{
    Database& db = dbDeri().connection();
    projeler.Connection = &db;
    aktiviteler.Connection = &db;
    projeTarihAlanlari(QStringLiteral("TEKPROJE"), projeler, db);
    projeTarihAlanlari(QStringLiteral("GORUSMELER"), aktiviteler, db);
    for (auto [g, kod] : {std::pair{cxGrid1, "L_TEKPROJE"}, std::pair{cxGrid2, "L_GORUSMELER"}}) {
        GridDef s;
        QString b, a;
        u4cxListeSahaYapBag(&s, nullptr, QLatin1String(kod), b, a, db);
        g->setGridDef(s);
        g->setEditable(false);
    }
    u4FormDiziEkle(&staticMetaObject);
    sorgula();
}

void TfProjeAktListe::sorgula()
{
    // The grids and the old link come off before the datasets close, so neither follows a dataset
    // that is being reopened. A new link is built below for the new rows.
    cxGrid1->setDataSet(nullptr);
    cxGrid2->setDataSet(nullptr);
    m_link.reset();
    aktiviteler.Close();
    projeler.Close();
    projeler.SQL = projeAktListeSorgusu(SorguFiltre, SorguTop);
    projeler.Open();
    u4AlanFormatla(projeler);
    if (Field* f = projeler.FindField(QStringLiteral("PRJNO"))) f->DisplayFormat = QStringLiteral("0");
    // Turkish digit grouping: 1234 projects show as 1.234.
    lblKayitSay->setText(QStringLiteral("Kayıt Sayısı : ") +
                         QLocale(QLocale::Turkish, QLocale::Turkey).toString(qlonglong(projeler.RecordCount())));
    // The cursor stands on the first project before the link is made, so the first refresh works
    // from that project's PRJNO.
    projeler.First();
    m_link = std::make_unique<MasterDetailLink>(projeler, aktiviteler, MasterDetailLink::Binding{{"PRJNO", "PRJNO"}});
    m_link->refresh();
    cxGrid1->setDataSet(&projeler);
    cxGrid2->setDataSet(&aktiviteler);
}

void TfProjeAktListe::btnSorgulaClick()
{
    QString where, top;
    // A cancelled query screen leaves the old condition, limit and list in place.
    if (!u4SorguEkrani(QStringLiteral("TEKPROJE"), QStringLiteral("Proje"), where, top)) return;
    SorguFiltre = where;
    SorguTop = top;
    sorgula();
}

void TfProjeAktListe::projeAc()
{
    if (!projeler.Active() || projeler.IsEmpty()) return;
    const double no = projeler.FieldByName(QStringLiteral("PRJNO")).asFloat();
    // Format 'f' with no decimals writes the key in full: 1234567 stays 1234567, where the default
    // format would give 1.23457e+06.
    tekprojeAc(false, false, QStringLiteral("PRJNO='") + QString::number(no, 'f', 0) + u'\'', this, QStringLiteral("1"));
}

void TfProjeAktListe::aktiviteAc()
{
    if (!aktiviteler.Active() || aktiviteler.IsEmpty()) return;
    const double no = aktiviteler.FieldByName(QStringLiteral("GORUSNO")).asFloat();
    // The last argument is KODU of the current project, read from the upper dataset and not from
    // the activity row.
    gorusmelerAc(false, false, QStringLiteral("GORUSNO=") + QString::number(no, 'f', 0), 0, QString(), QString(),
                 QString(), this, 0, 0, 0, 0, 0, 0, QStringLiteral("1"),
                 projeler.FieldByName(QStringLiteral("KODU")).asString());
}

void TfProjeAktListe::btnRaporClick()
{
    QString baslik = windowTitle(), sonuc;
    u4InputBox(QStringLiteral("Rapor"), QStringLiteral("Başlık"), baslik, false, false, sonuc);
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("Proje Aktivite Listesi");
    r.DizaynKodu = QStringLiteral("projeaktivitelistesi");
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &projeler}, {QStringLiteral("frxDBDataset2"), &aktiviteler}};
    // The title reaches the report as a typed value, never as script text.
    r.Parametreler = {{QStringLiteral("BASLIKK"), sonuc}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

TfProjeAktListe* ProjeAktListeAc()
{
    // projePenceresiAc may return null; then nothing is loaded and the caller gets the null.
    auto* f = projePenceresiAc<TfProjeAktListe>(QStringLiteral("Proje Aktivite Listesi"));
    if (f) f->MasterShow();
    return f;
}

} // namespace vx
