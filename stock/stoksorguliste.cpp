/*
 * Common ground for stock report forms with a query page and a list page. The constructor builds
 * the toolbar, grid and record-count label; listeHazirla then ties the grid to the result set
 * `sonuc` under a list code and shows the query page. The count, the printing and the opening of a
 * stock card work on that same grid or result set. Two free functions build a lookup on OKOD and
 * place a report window.
 */
#include "stock/stoksorguliste.h"

#include "framework/ortala.h"
#include "framework/plainform.h"
#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/u4liste.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "core/u4yetki.h"
#include "framework/datagrid.h"
#include "framework/formregistry.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/listcolour.h"
#include "framework/menu.h"
#include "framework/guarded.h"
#include "framework/querypanel.h"
#include "framework/u4pencere.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

StokSorguListeFormu::StokSorguListeFormu(const char* name, const QString& caption, const QString& excelCaption,
                                         bool dizayn, const QString& cikis, QWidget* parent)
    : ReportForm(name, caption, Shape::Paged, parent)
{
    // The Excel and design buttons are optional. Later code tests tbDizayn before it refers to
    // "ToolButton1", while "tbCikis" is added in every case.
    QList<ReportButton> bar{ReportButton::liste("tbListe").on(ButtonPage::Query).into(&tbListe),
                            ReportButton::rapor("tbRapor1").afterSeparator().on(ButtonPage::List).runs([this] {
                                tbRapor1Click();
                            }).into(&tbRapor1)};
    if (!excelCaption.isEmpty()) bar << ReportButton::excel("tbExcel", excelCaption).on(ButtonPage::List)
                                            .into(&tbExcel);
    if (dizayn) bar << ReportButton::listeDizayni("ToolButton1").into(&tbDizayn);
    bar << ReportButton::cikis("tbCikis", cikis).afterSeparator().into(&tbCikis);
    setToolBar(bar);

    panel = queryPanel();
    cxGrid1 = resultGrid();
    lblKayit = new QLabel(cxGrid1->parentWidget());
    lblKayit->setObjectName(QStringLiteral("lblKayit"));
    listBody()->addWidget(lblKayit);
    PageControl1 = pages();

    connect(cxGrid1, &DataGrid::activated, this, guarded([this] { cxGrid1DblClick(); }));
}

// The result set is opened before the grid is bound to it, and stays as it is if already open.
void StokSorguListeFormu::listeHazirla(const QString& listeKodu)
{
    layoutCode = listeKodu;
    setListColour(*this);
    if (!sonuc.Active()) sonuc.Open();
    GridDef sekil;
    QString baslik;
    u4cxListeSahaYap(&sekil, nullptr, listeKodu, baslik, m_saha);
    cxGrid1->setGridDef(sekil);
    cxGrid1->setEditable(false);
    cxGrid1->setDataSet(&sonuc);
    // metaObject() is virtual, so this passes the class of the derived form; called from this base
    // constructor it would give the base class.
    u4FormDiziEkle(metaObject());
    // dizaynListede wins when both flags are set; with neither, the design button shows on both
    // pages.
    if (tbDizayn)
        setButtonPage("ToolButton1", dizaynListede   ? ButtonPage::List
                                     : dizaynSorguda ? ButtonPage::Query
                                                     : ButtonPage::Both);
    showQueryPage();
}

// Reads the count at the moment of the call, so it has to be called again after each query.
// Turkish grouping turns 12345 into "12.345".
void StokSorguListeFormu::kayitSayisiGoster()
{
    lblKayit->setText(QStringLiteral("Kayıt Sayısı : ")
                      + QLocale(QLocale::Turkish, QLocale::Turkey).toString(qlonglong(sonuc.RecordCount())));
}

// The design button is the anchor when the form has one, otherwise the exit button.
QToolButton* StokSorguListeFormu::listeDugmesi(const char* name, const QString& caption, QStyle::StandardPixmap icon)
{
    return insertButton(tbDizayn ? "ToolButton1" : "tbCikis", ReportButton::own(name, caption, icon, {}).on(ButtonPage::List));
}

// Returns only when both dates are valid. Otherwise it throws after the message, so the caller's
// query does not run.
void StokSorguListeFormu::tarihleriIste(const QDate& bas, const QDate& bit)
{
    if (bas.isValid() && bit.isValid()) return;
    u4Mesaj(QStringLiteral("Başlangıç ve bitiş tarihlerini giriniz"), QStringLiteral("Uyarı"), 2);
    throw SilentAbort();
}

// The window title is offered as the heading; a blank answer ends without printing.
void StokSorguListeFormu::baslikSorupYazdir()
{
    QString baslik = windowTitle(), girilen;
    u4InputBox(QStringLiteral("Rapor"), QStringLiteral("Başlık"), baslik, false, false, girilen);
    if (girilen.trimmed().isEmpty()) return;
    formSeams().DBGridYazdir(cxGrid1, girilen, QString());
}

// Does nothing on an empty list or one without a STOKKOD column. The type is read from STOK, so
// the list need not carry it, and goes to the card form as StokTipi.
void StokSorguListeFormu::satirinStokKartiniAc()
{
    if (sonuc.RecordCount() == 0 || !sonuc.FindField(QStringLiteral("STOKKOD"))) return;
    Database& db = dbDeri().connection();
    const QString kod = sonuc.FieldByName(QStringLiteral("STOKKOD")).asString();
    const QString tip =
        db.scalar(QStringLiteral("SELECT STOKTIPI FROM STOK WHERE STOKKOD = :STOKKOD"), {{QStringLiteral("STOKKOD"), kod}})
            .toString();
    openDeclaredForm(QStringLiteral("Tfstok"), oneRecord(QStringLiteral("STOKKOD"), kod, {.ek = {{QStringLiteral("StokTipi"), tip}}}));
}

QueryLookup stokOzelKodArama(const char* falan)
{
    // The argument is placed between quotes as it is, so it must be a fixed code without a quote
    // character: "AB" gives FALAN='AB'.
    return QueryLookup{.field = QString(), .table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"),
                       .filter = QStringLiteral("FALAN='%1'").arg(QLatin1String(falan))};
}

void stokRaporuGoster(QWidget& f)
{
    // Without a Tfmenu main window the cast gives null and the form opens as a window of its own.
    // As an MDI child, its subwindow takes the size of the form. Centring comes last, once the
    // form has its place.
    if (auto* menu = qobject_cast<Tfmenu*>(fmenu)) {
        menu->addMdiChild(&f)->resize(f.size());
    } else {
        f.show();
    }
    ortala(f);
}

} // namespace vx
