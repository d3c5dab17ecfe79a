/*
 * Lists the ledger movements of one account on a form with two pages, one for the conditions and
 * one for the resulting grid. The list button turns to the grid page and runs the query; the exit
 * button leads back to the conditions and, from there, closes the form. Double-clicking a row
 * reads its source kind from KA and opens the matching document by the number stored in that row.
 * The account code must be set before the first listing, because the query always binds it.
 */
#include "accounts/carikart2_carihar2.h"

#include "accounts/cariharekr.h"
#include "core/db/database.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/queryfilter.h"
#include "core/session.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formopen.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/querypanel.h"
#include "framework/u4pencere.h"
#include "framework/unboundedits.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// The source kinds of the "Kaynak" choice, in item order.
const char* const kKaynaklar[] = {"F", "B", "E", "K", "C"};

// The one record of a form by its number, bound.
FormOptions refOptions(const char* column, const QVariant& v, QWidget* owner = nullptr)
{
    // The number passes through double to a whole number, so a null value selects record 0 and a
    // fraction is cut off.
    return byField(QLatin1String(column), qint64(v.toDouble()), {.owner = owner});
}

} // namespace

// Turns a slip type's Turkish name into its two-digit code, so "Satış" gives "04". The match is
// exact, including case, and any other text gives an empty string, on which the double-click opens
// nothing.
QString stokFisTuru(const QString& FisTuru)
{
    static const std::pair<const char*, const char*> kinds[] = {{"Alış", "03"},          {"Satış", "04"},
                                                                {"İade alınan", "07"},   {"İade verilen", "08"},
                                                                {"Konsinye giriş", "09"}, {"Konsinye çıkış", "10"}};
    for (const auto& [name, kind] : kinds)
        if (FisTuru == QString::fromUtf8(name)) return QLatin1String(kind);
    return QString();
}

// Builds the widgets only; the dates, the grid's columns and the starting page are set in
// FormShow.
Tfcarikart2_carihar2::Tfcarikart2_carihar2(QWidget* parent)
    : ReportForm("Tfcarikart2_carihar2", QStringLiteral("Cari Hareketler"), Shape::Flush, parent)
{
    // Enter runs nothing; Esc the exit button.
    enterListe = false;
    setToolBar({ReportButton::liste("tbListe", QStringLiteral("      Liste      ")).runs([this] { tbListeClick(); })
                    .into(&tbListe),
                ReportButton::listeDizayni("tbListeDizayni").runs([this] { ListeDizayniClick(); })
                    .into(&tbListeDizayni),
                ReportButton::cikis("tbCikis", QStringLiteral("Çıkış  ")).afterSeparator().runs([this] { tbCikisClick(); })
                    .into(&tbCikis)});

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // With the tabs hidden, pages change only through showQuery, which keeps the buttons in step
    // with the page.
    PageControl1->tabBar()->hide();
    tsSorgu = new QWidget;
    tsSorgu->setObjectName(QStringLiteral("tsSorgu"));
    tsListe = new QWidget;
    tsListe->setObjectName(QStringLiteral("tsListe"));
    PageControl1->addTab(tsSorgu, QStringLiteral("Sorgu"));
    PageControl1->addTab(tsListe, QStringLiteral("Liste"));

    auto* q = new QVBoxLayout(tsSorgu);
    panel = new QueryPanel(tsSorgu);
    std::tie(aDateEdit1, aDateEdit2) = panel->addDates(QStringLiteral("Tarih"), "aDateEdit1", "aDateEdit2");
    // The items must stay in the order of kKaynaklar, since kaynak() translates by position alone.
    ComboBox1 = panel->addChoice(QStringLiteral("Kaynak"), "ComboBox1",
                                 {QStringLiteral("Fatura (F)"), QStringLiteral("Banka (B) "), QStringLiteral("Çek (E)"),
                                  QStringLiteral("Kredi Kartı(K) "), QStringLiteral("Cari Hareket (C)")});
    // Starts with no source chosen, for which kaynak() returns an empty string.
    ComboBox1->setCurrentIndex(-1);
    Edit4 = panel->addCode(QStringLiteral("P. Cinsi"), "Edit4",
                           {.table = QStringLiteral("DOVIZ"), .key = QStringLiteral("DOVKOD"), .filter = QString()});
    q->addWidget(panel);
    q->addStretch(1);

    auto* l = new QVBoxLayout(tsListe);
    l->setContentsMargins(0, 0, 0, 0);
    cxGrid1DBTableView1 = new DataGrid(tsListe);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    l->addWidget(cxGrid1DBTableView1);

    body()->addWidget(PageControl1, 1);
    resize(900, 560);

    connect(cxGrid1DBTableView1, &DataGrid::activated, this, guarded([this] { cxGrid1DBTableView1DblClick(); }));
}

Tfcarikart2_carihar2::~Tfcarikart2_carihar2()
{
    // The dataset member is destroyed before the base class deletes its child widgets, so the grid
    // has to let go of it here or it would outlive the data it points to.
    cxGrid1DBTableView1->setDataSet(nullptr);
}

void Tfcarikart2_carihar2::FormShow()
{
    setListColour(*this);
    // The range defaults to the whole year of the session's date, not the computer's: a session in
    // 2024 gets 1 January to 31 December 2024.
    const int year = session().OturumTarihi.date().year();
    aDateEdit1->setDate(QDate(year, 1, 1));
    aDateEdit2->setDate(QDate(year, 12, 31));
    GridDef shape;
    QString baslik, alanlar;
    u4cxListeSahaYap(&shape, nullptr, QStringLiteral("L_CARIHAR2"), baslik, alanlar, QStringLiteral("CARIHAR"));
    cxGrid1DBTableView1->setGridDef(shape);
    cxGrid1DBTableView1->setFooterVisible(shape.footerVisible);
    u4FormDiziEkle(metaObject());
    showQuery(true);
}

void Tfcarikart2_carihar2::showQuery(bool query)
{
    tbCikis->setText(query ? QStringLiteral("Çıkış  ") : QStringLiteral("Geri"));
    // Listing is possible only from the query page; changed conditions are applied by going back
    // and listing again.
    tbListe->setEnabled(query);
    PageControl1->setCurrentWidget(query ? tsSorgu : tsListe);
}

QString Tfcarikart2_carihar2::kaynak() const
{
    const int i = ComboBox1->currentIndex();
    // The check covers index -1 as well as a combo longer than the table. Index 2, the cheque
    // item, gives "E".
    return i >= 0 && i < int(std::size(kKaynaklar)) ? QLatin1String(kKaynaklar[i]) : QString();
}

void Tfcarikart2_carihar2::tbListeClick()
{
    showQuery(false);
    SorguAc();
}

// Both end days are in the list: from the first day's midnight to the one after the last.
void Tfcarikart2_carihar2::SorguAc()
{
    QueryFilter f;
    f.dates(QStringLiteral("HTARIH"), QStringLiteral("BASTAR"), QStringLiteral("BITTAR"), aDateEdit1->date(),
            aDateEdit2->date());
    // This condition is added on every run, so the filter text is never empty when its first " AND
    // " is cut off below.
    f.add(QStringLiteral("KODU=:KODU"), {{QStringLiteral("KODU"), Kodu}});
    f.equals(QStringLiteral("DOVKOD"), QStringLiteral("DOVKOD"), Edit4->text().trimmed());
    f.equals(QStringLiteral("KA"), QStringLiteral("KA"), kaynak());
    if (const QString yetki = u4YetkiFiltre(QString()); !yetki.trimmed().isEmpty()) f.add(yetki);

    // Assigning the new dataset destroys the previous one, so the grid is detached first.
    cxGrid1DBTableView1->setDataSet(nullptr);
    carihar = std::make_unique<TableDataSet>(&dbDeri().connection(), QStringLiteral("CARIHAR"));
    // The joining word with its two spaces is five characters: " AND KODU=:KODU" would become
    // "KODU=:KODU".
    carihar->Filter = f.sql.mid(5); // without the first " AND "
    carihar->FilterParams = f.params;
    carihar->OrderBy = QStringLiteral("HTARIH");
    carihar->Windowed = true;
    carihar->Open();
    cxGrid1DBTableView1->setDataSet(carihar.get());
}

// Going back leaves the dataset open; the next listing replaces it.
void Tfcarikart2_carihar2::tbCikisClick()
{
    if (PageControl1->currentWidget() == tsSorgu) {
        close();
        return;
    }
    showQuery(true);
}

void Tfcarikart2_carihar2::ListeDizayniClick()
{
    if (!u4ModulYetkiKontrol(QStringLiteral("M_TNM_LISTDIZ"), true)) return;
    // Edits the same L_CARIHAR2 design that FormShow loads into the grid.
    formSeams().Tfrapharm_lst(this, QStringLiteral("Cari Hareket"), QStringLiteral("L_CARIHAR2"), QStringLiteral("01"),
                              QStringLiteral("L"));
}

void Tfcarikart2_carihar2::cxGrid1DBTableView1DblClick()
{
    // Nothing has been listed yet, or the list has no rows, so there is no record to read.
    if (!carihar || !carihar->Active() || carihar->IsEmpty()) return;
    const auto v = [this](const char* f) { return carihar->FieldByName(QLatin1String(f)).value(); };
    const QString ka = v("KA").toString();
    if (ka == QLatin1String("E")) {
        openDeclaredForm(QStringLiteral("Tfcek"), refOptions("CREFNO", v("CREFNO")));
    } else if (ka == QLatin1String("C")) {
        // A movement with a positive CFISNO belongs to a slip and opens by that number; with null
        // or zero it opens as a single movement by CREFNO.
        if (v("CFISNO").toDouble() > 0)
            openDeclaredForm(QStringLiteral("Tfcaritopluhareket"), refOptions("CFISNO", v("CFISNO"), this));
        else
            cariharAc(refOptions("CREFNO", v("CREFNO"), this));
    } else if (ka == QLatin1String("B")) {
        openDeclaredForm(QStringLiteral("Tfbnkh01"), refOptions("BREFNO", v("BREFNO")));
    } else if (ka == QLatin1String("F")) {
        const double fisno = v("FISNO").toDouble();
        if (fisno <= 0) return;
        // The row carries only the slip number, so the type is looked up in STKFIS and translated:
        // a slip stored as "Alış" opens with "03".
        const QString tur = stokFisTuru(dbDeri()
                                            .connection()
                                            .scalar(QStringLiteral("select FISTURU from STKFIS where FISNO=:FISNO"),
                                                    {{QStringLiteral("FISNO"), fisno}})
                                            .toString());
        if (!tur.isEmpty())
            openDeclaredForm(QStringLiteral("Turetimhar"),
                             {.owner = this, .tur = tur, .ekran = QStringLiteral("0050"), .no = fisno});
    } else if (ka == QLatin1String("K")) {
        // The list holds this number as KREFNO, while the opened form is selected by REFNO.
        openDeclaredForm(QStringLiteral("Tfkredik"), refOptions("REFNO", v("KREFNO")));
    }
}

Tfcarikart2_carihar2* carikart2_carihar2Ac(const QString& Kodu)
{
    auto* f = openMdiForm<Tfcarikart2_carihar2>(nullptr);
    // Set ahead of FormShow so that the code is in place before the user can start a listing.
    f->Kodu = Kodu;
    f->FormShow();
    return f;
}

} // namespace vx
