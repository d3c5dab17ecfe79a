/*
 * Lists activities by a set of filters and prints them either as the grid stands or through a
 * report design. The edits are collected by istek, turned into a statement by aktRprSorgusu and
 * opened by SorguAc into the base class's result, which both the design and the double click read.
 * MasterShow prepares the list's columns and has to run before the form is shown, as aktrprAc
 * does.
 */
#include "crm/aktrpr.h"

#include "core/raporyazdir.h"
#include "fieldteams/boundrange.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "framework/unboundedits.h"
#include "quotations/analizkosul.h"
#include "reporting/ultimdbreport.h"

#include <QToolButton>

#include <tuple>

namespace vx {

StockReportSql aktRprSorgusu(const AktRprIstegi& r)
{
    QueryFilter f;
    // The same text serves as column and as parameter stem; the columns need no alias because the
    // outer FROM names a single table.
    boundRange(f, QStringLiteral("KODU"), QStringLiteral("KODU"), r.Kod1, r.Kod2, BlankUpper::Highest);
    boundRange(f, QStringLiteral("TARIH"), QStringLiteral("TARIH"), r.Tarih1, r.Tarih2);
    // The codes are trimmed before comparing, so an edit holding only spaces counts as not given.
    f.equals(QStringLiteral("AKTIVITE"), QStringLiteral("AKTIVITE"), r.Aktivite.trimmed());
    f.equals(QStringLiteral("HANGI_YOLLA"), QStringLiteral("HANGI_YOLLA"), r.HangiYolla.trimmed());
    f.equals(QStringLiteral("GORUSEN"), QStringLiteral("GORUSEN"), r.Gorusen.trimmed());
    f.equals(QStringLiteral("PAZDURUM"), QStringLiteral("PAZDURUM"), r.PazDurum.trimmed());
    f.equals(QStringLiteral("ISLAH"), QStringLiteral("ISLAH"), r.Islah.trimmed());
    // The firm name comes from a subquery instead of a join, so an activity whose account has no
    // KART row is still listed, with an empty XFIRMA.
    return {QStringLiteral("SELECT (select FIRMA FROM KART WHERE KART.KODU=GORUSMELER.KODU) AS XFIRMA,* from GORUSMELER"
                           " where 1=1")
                + f.sql + QStringLiteral(" ORDER BY TARIH DESC"),
            f.params};
}

QString aktRprTarihMetni(const QDate& Tarih1, const QDate& Tarih2)
{
    // One date alone gives no text, even though the query does filter by that single date.
    if (!Tarih1.isValid() || !Tarih2.isValid()) return QString();
    return kisaTarih(Tarih1) + QStringLiteral(" - ") + kisaTarih(Tarih2);
}

TfAktRpr::TfAktRpr(QWidget* parent)
    : CrmRaporListesi("fAktRpr", QStringLiteral("Aktivite Rapor"), QString(), true, QStringLiteral("Çıkış"), parent)
{
    tbRapor1->setText(QStringLiteral("Rapor (Liste)"));
    tbRapor2 = listeDugmesi("tbRapor2", QStringLiteral("Rapor"), QStyle::SP_FileDialogInfoView);
    connect(tbRapor2, &QToolButton::clicked, this, guarded([this] { tbRapor2Click(); }));
    dizaynBasligi = QStringLiteral("Aktivite Raporu");
    std::tie(edKod1, edKod2) = panel->addRange(QStringLiteral("Cari Kodu"), "edKod1", "edKod2",
                                               {.table = QStringLiteral("KART"), .key = QStringLiteral("KODU")});
    std::tie(edTarih1, edTarih2) = panel->addDates(QStringLiteral("Tarih"), "edTarih1", "edTarih2");
    edAktivite = panel->addCode(QStringLiteral("Aktivite Konusu"), "edAktivite", stokOzelKodArama("AKTIVITE"));
    edIrtibat = panel->addCode(QStringLiteral("İrtibat Şekli"), "edIrtibat", stokOzelKodArama("IRTIBAT"));
    edGorusen = panel->addCode(QStringLiteral("Görüşen"), "edGorusen",
                               {.table = QStringLiteral("PERS"), .key = QStringLiteral("PKODU")});
    edPazDurum = panel->addCode(QStringLiteral("Paz.Durum"), "edPazDurum", stokOzelKodArama("PAZDURUM"));
    edTakipKodu = panel->addCode(QStringLiteral("Takip Kodu"), "edTakipKodu", stokOzelKodArama("AKTISLAH"));
    resize(900, 560);
}

AktRprIstegi TfAktRpr::istek() const
{
    // Positional initialisation: the order must stay that of AktRprIstegi's fields. The follow-up
    // code goes last, into Islah, and the channel edit into HangiYolla.
    return {edKod1->text(),     edKod2->text(),    edTarih1->date(),     edTarih2->date(), edAktivite->text(),
            edIrtibat->text(), edGorusen->text(), edPazDurum->text(), edTakipKodu->text()};
}

void TfAktRpr::MasterShow()
{
    listeHazirla(QStringLiteral("L_GORUSMELER2"));
}

void TfAktRpr::SorguAc()
{
    sonucuAc(aktRprSorgusu(istek()), QStringLiteral("GORUSMELER"), QStringLiteral("GORUSNO"));
}

void TfAktRpr::tbRapor1Click()
{
    cxGridYazdir(cxGrid1, windowTitle(), QString());
}

void TfAktRpr::tbRapor2Click()
{
    RaporYazdirIstegi r;
    r.RaporAdi = r.DizaynKodu = QStringLiteral("aktivite_listesi");
    // The design finds its rows under the name "frxDB1"; the report gets a pointer to the form's
    // own result, not a copy.
    r.Veriler = {{QStringLiteral("frxDB1"), &sonuc}};
    const QString tarihler = aktRprTarihMetni(edTarih1->date(), edTarih2->date());
    // Without both dates the parameter is left out altogether rather than passed empty.
    if (!tarihler.isEmpty()) r.Parametreler = {{QStringLiteral("TARIHLER"), tarihler}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

void TfAktRpr::cxGrid1DblClick()
{
    // An empty list has no current record to take a number from.
    if (sonuc.RecordCount() == 0) return;
    const double no = sonuc.FieldByName(QStringLiteral("GORUSNO")).asFloat();
    openDeclaredForm(QStringLiteral("Tfgorusmeler"),
                     oneRecord(QStringLiteral("GORUSNO"), no, {.owner = this}));
}

TfAktRpr* aktrprAc()
{
    auto* f = new TfAktRpr;
    f->MasterShow();
    stokRaporuGoster(*f);
    return f;
}

} // namespace vx
