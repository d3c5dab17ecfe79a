/*
 * Shows quotations in an upper grid with the lines and activities of the current one below it, and
 * prints the same selection as a report. The query dialog yields a condition and a row limit,
 * ListeSorgula loads the list from them, and each later move in it runs qryAfterScroll, which
 * reloads both lower grids. m_yuklendi holds that reaction back while the list itself is being
 * loaded. The report runs the query again into datasets of its own, in the order the grid is
 * sorted by, so printing leaves the list's rows and position alone.
 */
#include "quotations/teklifaktliste.h"

#include "framework/formregistry.h"
#include "framework/plainform.h"
#include "core/raporyazdir.h"
#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "core/ui/u4inputbox.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4pencere.h"
#include "quotations/analizkosul.h"
#include "quotations/teklif.h"
#include "stock/stoksorguliste.h"

#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

// Builds two nested splitters: the list above, lines and activities side by side below it, and the
// label under both. The caller gets the three grids back, while their widget parents own them. The
// object names passed in are set on the grids.
TakipIzgaralari takipDuzeniKur(QVBoxLayout* Duzen, QWidget& Form, QLabel* Etiket, const char* Liste,
                               const char* Satirlar, const char* Aktiviteler)
{
    const auto grid = [&Form](const char* ad) {
        auto* g = new DataGrid(&Form);
        g->setObjectName(QLatin1String(ad));
        g->setEditable(false);
        return g;
    };
    TakipIzgaralari t{grid(Liste), grid(Satirlar), grid(Aktiviteler)};
    auto* alt = new QSplitter(Qt::Horizontal, &Form);
    alt->addWidget(t.satirlar);
    alt->addWidget(t.aktiviteler);
    auto* ust = new QSplitter(Qt::Vertical, &Form);
    ust->addWidget(t.liste);
    ust->addWidget(alt);
    // Height is shared about 3 to 2 between the list and the lower pair when the form is resized.
    ust->setStretchFactor(0, 3);
    ust->setStretchFactor(1, 2);
    Duzen->addWidget(ust, 1);
    Duzen->addWidget(Etiket);
    return t;
}

// For a form without a layout of its own: it creates one, puts the bar on top and hands over to
// the other overload. The form must not have a layout yet, since Qt does not install a second one.
TakipIzgaralari takipDuzeniKur(QWidget& Form, QWidget* Bar, QLabel* Etiket, const char* Liste, const char* Satirlar,
                               const char* Aktiviteler)
{
    auto* l = new QVBoxLayout(&Form);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(Bar);
    return takipDuzeniKur(l, Form, Etiket, Liste, Satirlar, Aktiviteler);
}

// Applies the stored column definition of each list code to its grid. Editing is switched off
// again after the definition is set, so the grid ends up read-only whatever came before.
void takipSekilleri(std::initializer_list<std::pair<DataGrid*, const char*>> Sekiller)
{
    for (const auto& [g, kod] : Sekiller) {
        GridDef sekil;
        QString baslik, sahalar;
        u4cxListeSahaYap(&sekil, nullptr, QLatin1String(kod), baslik, sahalar);
        g->setGridDef(sekil);
        g->setEditable(false);
    }
}

// Kosul and Sira are pasted into the SQL as text, so Sira must already be a checked column name,
// as siralama() returns it. LIMIT follows ORDER BY, so Top keeps the first rows of the order in
// force. With no condition, no order and Top 50 the text ends in "ORDER BY T.FISNO LIMIT 50"; Top
// 0 or less leaves the limit out.
StockReportSql teklifAktListeSorgusu(const QString& Kosul, int Top, const QString& Sira)
{
    // The condition names TEKLIF's own columns: it holds inside the derived table.
    QString sql = QStringLiteral(
                      "SELECT K.FIRMA AS FIRMA_ISMI, K.FIRMA AS XFIRMA, (SELECT Y.GOREVI FROM KARTYETKILI Y"
                      " WHERE Y.KARTKODU=T.KODU AND Y.KULKODU=T.GORUSULEN LIMIT 1) AS GOREVI, T.* FROM (SELECT * FROM TEKLIF")
                  + (Kosul.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + Kosul)
                  + QStringLiteral(") T LEFT JOIN KART K ON K.KODU=T.KODU");
    sql += Sira.isEmpty() ? QStringLiteral(" ORDER BY T.FISNO") : QStringLiteral(" ORDER BY ") + Sira;
    if (Top > 0) sql += QStringLiteral(" LIMIT %1").arg(Top);
    return {sql, {}};
}

TfTeklifAktListe::TfTeklifAktListe(QWidget* parent)
    : ReportForm("fTeklifAktListe", QStringLiteral("Teklif Aktivite Listesi"), Shape::Flush, parent),
      qryRaporAkt(&dbDeri().connection())
{
    setToolBar({ReportButton::own("ToolButton3", QStringLiteral("Sorgula"), QStyle::SP_FileDialogContentsView,
                                  [this] { ToolButton3Click(); })
                    .into(&ToolButton3),
                ReportButton::rapor("ToolButton2").runs([this] { ToolButton2Click(); }).into(&ToolButton2),
                ReportButton::cikis("ToolButton1").afterSeparator().runs([this] { ToolButton1Click(); }).into(&ToolButton1)});
    lblKayit = new QLabel(this);
    lblKayit->setObjectName(QStringLiteral("lblKayit"));
    const TakipIzgaralari g = takipDuzeniKur(body(), *this, lblKayit, "cxGrid_Teklif", "cxGrid_TekHar", "cxGrid_Akt");
    cxGrid_Teklif = g.liste;
    cxGrid_TekHar = g.satirlar;
    cxGrid_Akt = g.aktiviteler;

    qryRaporAkt.SQL = QStringLiteral("SELECT G.*, P.ADSOYAD FROM GORUSMELER G LEFT JOIN PERS P ON P.PKODU=G.GORUSEN"
                                     " WHERE G.TEKLIFNO=:FISNO ORDER BY G.TARIH DESC, G.GORUSNO DESC");
    qryRaporAkt.addField(QStringLiteral("TARIH"), u'D');
    // The flag is tested on each call because positioning during a load also scrolls, and would
    // query the details for rows nobody has selected.
    qry.AfterScroll = [this](DataSet&) {
        if (m_yuklendi) qryAfterScroll();
    };
    connect(cxGrid_Teklif, &DataGrid::activated, this, guarded([this] { cxGrid_TeklifDBTableView1DblClick(); }));
    connect(cxGrid_Akt, &DataGrid::activated, this, guarded([this] { cxGrid_AktDBTableView1DblClick(); }));
    resize(1000, 640);
}

// The datasets are destroyed before the base class deletes the child grids, so the handler, the
// report link and the grids' bindings are released here first.
TfTeklifAktListe::~TfTeklifAktListe()
{
    m_yuklendi = false;
    qry.AfterScroll = nullptr;
    m_raporLink.reset();
    for (DataGrid* g : {cxGrid_Teklif, cxGrid_TekHar, cxGrid_Akt}) g->setDataSet(nullptr);
}

// Kosul and Top must be set before this call, because it ends by running the query with them.
void TfTeklifAktListe::MasterShow()
{
    setListColour(*this);
    u4FormDiziEkle(&TfTeklifAktListe::staticMetaObject);
    takipSekilleri({{cxGrid_Teklif, "L_TEKLIF"}, {cxGrid_Akt, "L_GORUSMELER"}, {cxGrid_TekHar, "L_TEKHARAKT"}});
    ListeSorgula();
}

// Runs at opening and again after every new query. The grids are detached and the scroll handler
// removed first, so nothing reacts to the dataset while its rows are replaced.
void TfTeklifAktListe::ListeSorgula()
{
    m_yuklendi = false;
    Database& db = dbDeri().connection();
    for (DataGrid* g : {cxGrid_Teklif, cxGrid_TekHar, cxGrid_Akt}) g->setDataSet(nullptr);
    qry.AfterScroll = nullptr;
    loadRows(qry, db, teklifAktListeSorgusu(Kosul, Top));
    sozlukTipleri(qry, db, {QStringLiteral("TEKLIF")});
    qry.AfterScroll = [this](DataSet&) {
        if (m_yuklendi) qryAfterScroll();
    };
    qryAfterOpen();
    cxGrid_Teklif->setDataSet(&qry);
    qry.First();
    // Raised only after First(), so that the details are loaded once, by the explicit call that
    // follows. That call also covers an empty list.
    m_yuklendi = true;
    qryAfterScroll();
    cxGrid_TekHar->setDataSet(&qryTekhar);
    cxGrid_Akt->setDataSet(&qryAkt);
}

// The count is of loaded rows, so it does not exceed a limit given in Top. Turkish grouping writes
// 1234 as 1.234.
void TfTeklifAktListe::qryAfterOpen()
{
    lblKayit->setText(QStringLiteral("Kayıt Sayısı : ")
                      + QLocale(QLocale::Turkish, QLocale::Turkey).toString(qlonglong(qry.RecordCount())));
    u4AlanFormatla(qry);
}

void TfTeklifAktListe::qryAfterScroll()
{
    Database& db = dbDeri().connection();
    // An empty list passes -1 as the number, so both detail queries still run and replace what the
    // lower grids showed before.
    const QVariant no = qry.RecordCount() > 0 ? qry.FieldByName(QStringLiteral("FISNO")).value() : QVariant(-1.0);
    // Both grids let go of their datasets before the reload and are bound again once the new rows
    // are typed and formatted.
    cxGrid_TekHar->setDataSet(nullptr);
    cxGrid_Akt->setDataSet(nullptr);
    loadRows(qryTekhar, db,
             {QStringLiteral("SELECT H.*, S.CINSI AS XSTOKADI FROM TEKHAR H LEFT JOIN STOK S ON S.STOKKOD=H.STOKKOD"
                             " WHERE H.FISNO=:FISNO ORDER BY H.REFNO"),
              {{QStringLiteral("FISNO"), no}}});
    sozlukTipleri(qryTekhar, db, {QStringLiteral("TEKHAR")});
    u4AlanFormatla(qryTekhar);
    // The second condition keeps activities with TEKLIFNO 0 from being gathered under a quotation
    // numbered 0.
    loadRows(qryAkt, db,
             {QStringLiteral("SELECT G.*, P.ADSOYAD FROM GORUSMELER G LEFT JOIN PERS P ON P.PKODU=G.GORUSEN"
                             " WHERE G.TEKLIFNO=:FISNO AND G.TEKLIFNO<>0 ORDER BY G.TARIH DESC, G.GORUSNO DESC"),
              {{QStringLiteral("FISNO"), no}}});
    sozlukTipleri(qryAkt, db, {QStringLiteral("GORUSMELER")});
    u4AlanFormatla(qryAkt);
    cxGrid_TekHar->setDataSet(&qryTekhar);
    cxGrid_Akt->setDataSet(&qryAkt);
}

void TfTeklifAktListe::ToolButton3Click()
{
    // The answers go into locals first, so a cancelled dialog leaves the current condition, limit
    // and list as they were.
    QString kosul, top;
    if (!u4SorguEkrani(QStringLiteral("TEKLIF"), QStringLiteral("Teklif"), kosul, top)) return;
    Kosul = kosul;
    // Empty or non-numeric text becomes 0, which means no limit.
    Top = top.trimmed().toInt();
    ListeSorgula();
}

void TfTeklifAktListe::ToolButton1Click()
{
    closeForm(*this);
}

// Turns the grid's sort into an ORDER BY term: "tarih" sorted descending gives "TARIH DESC". An
// empty result makes the query fall back to FISNO.
QString TfTeklifAktListe::siralama() const
{
    const QString alan = cxGrid_Teklif->sortField();
    // Only a plain field of the list can order the report.
    static const QRegularExpression ad(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (alan.isEmpty() || !qry.FindField(alan) || !ad.match(alan).hasMatch()) return QString();
    return alan.toUpper() + (cxGrid_Teklif->sortDescending() ? QStringLiteral(" DESC") : QString());
}

void TfTeklifAktListe::ToolButton2Click()
{
    Database& db = dbDeri().connection();
    const QString sira = siralama();
    QString baslik = windowTitle(), girilen;
    u4InputBox(QStringLiteral("Rapor"), QStringLiteral("Başlık"), baslik, false, false, girilen);
    // The link from the previous print is dropped before its two datasets are reloaded; a new one
    // is made once the rows are in place.
    m_raporLink.reset();
    qryRaporAkt.Close();
    loadRows(qryRapor, db, teklifAktListeSorgusu(Kosul, Top, sira));
    sozlukTipleri(qryRapor, db, {QStringLiteral("TEKLIF")});
    u4AlanFormatla(qryRapor);
    const Session& s = session();
    // One GENTOP sum for each of the session's four currencies. Two rows in the second currency
    // with 100 and 250 give toplam[1] = 350; a row with an empty or unlisted code is added to
    // none.
    double toplam[4] = {0, 0, 0, 0};
    const Field& dov = qryRapor.FieldByName(QStringLiteral("DOVKOD"));
    const Field& gentop = qryRapor.FieldByName(QStringLiteral("GENTOP"));
    for (int r = 0; r < qryRapor.RecordCount(); ++r) {
        const QString kod = qryRapor.rowValue(r, dov).toString();
        // The currencies in the order the layout always tested them: first, second, fourth, third.
        for (int i : {0, 1, 3, 2})
            if (!kod.isEmpty() && kod == s.DovizKodlari[i]) {
                toplam[i] += qryRapor.rowValue(r, gentop).toDouble();
                // Stopping at the first match counts a row once even if two currencies share a
                // code: with the third and fourth alike, the fourth takes the amount.
                break;
            }
    }
    qryRapor.First();
    m_raporLink = std::make_unique<MasterDetailLink>(qryRapor, qryRaporAkt, MasterDetailLink::Binding{{"FISNO", "FISNO"}});
    // If the link has not opened the activities, they are opened here for the first quotation, or
    // for -1 when there is none, so the report receives an open dataset.
    if (!qryRaporAkt.Active()) {
        qryRaporAkt.setParam(QStringLiteral("FISNO"), qryRapor.RecordCount() > 0 ? qryRapor.FieldByName(QStringLiteral("FISNO")).value() : QVariant(-1.0));
        qryRaporAkt.Open();
    }
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("teklifaktivitelistesi");
    r.DizaynKodu = QStringLiteral("R_TEKLIFAKTIVITELISTESI");
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &qryRapor}, {QStringLiteral("frxDBDataset2"), &qryRaporAkt}};
    r.Parametreler = {{QStringLiteral("baslikk"), girilen}};
    // The report parameters are numbered from 1: index 0 fills dovkod1 and dovtop1, index 3 fills
    // dovkod4 and dovtop4.
    for (int i = 0; i < 4; ++i) {
        r.Parametreler.push_back({QStringLiteral("dovkod%1").arg(i + 1), s.DovizKodlari[i]});
        r.Parametreler.push_back({QStringLiteral("dovtop%1").arg(i + 1), binlikTutar(toplam[i], s.TutarOndalik)});
    }
    r.Owner = this;
    raporYazdirSeam()(r);
}

void TfTeklifAktListe::cxGrid_TeklifDBTableView1DblClick()
{
    if (qry.RecordCount() == 0) return;
    const double no = qry.FieldByName(QStringLiteral("FISNO")).asFloat();
    if (no <= 0) return;
    // Format 'f' with no decimals keeps the number whole in the filter: 1234567 would otherwise be
    // written as 1.23457e+06.
    teklifAc(false, false, QStringLiteral("FISNO=") + QString::number(no, 'f', 0), 0, QStringLiteral("1"), QString(),
             session().OturumTarihi, this, qry.FieldByName(QStringLiteral("FISTURU")).asString());
}

void TfTeklifAktListe::cxGrid_AktDBTableView1DblClick()
{
    // Both lists need a row, since the activity's number comes from the lower one and its account
    // and quotation from the upper.
    if (qryAkt.RecordCount() == 0 || qry.RecordCount() == 0) return;
    const double gorusNo = qryAkt.FieldByName(QStringLiteral("GORUSNO")).asFloat();
    openDeclaredForm(QStringLiteral("Tfgorusmeler"),
                     oneRecord(QStringLiteral("GORUSNO"), gorusNo, {.kod = qry.FieldByName(QStringLiteral("KODU")).asString(),
                      .owner = this,
                      .ek = {{QStringLiteral("TeklifNo"), qry.FieldByName(QStringLiteral("FISNO")).asFloat()}}}));
}

// Returns nullptr on a cancelled dialog, before any form is created. The condition and limit are
// assigned ahead of MasterShow, which already queries with them.
TfTeklifAktListe* TeklifAktListeAc()
{
    QString kosul, top;
    if (!u4SorguEkrani(QStringLiteral("TEKLIF"), QStringLiteral("Teklif Aktivite Listesi"), kosul, top)) return nullptr;
    auto* f = new TfTeklifAktListe;
    f->Kosul = kosul;
    f->Top = top.trimmed().toInt();
    f->MasterShow();
    stokRaporuGoster(*f);
    return f;
}

} // namespace vx
