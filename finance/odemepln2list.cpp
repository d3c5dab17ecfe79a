/*
 * Lists the open instalments of open payment plans with a totals grid below, and lets the user put
 * an instalment into a collection group or open its account card or plan. One TakipSorgusu read
 * from the query page feeds both SQL builders, which share the same joins and conditions, so list
 * and totals describe the same rows. SorguAc() loads both data sets, and the click handlers then
 * work on the current row of sonuc. MasterShow() has to run before a query, because it adds the
 * fields of sonuc that SorguAc() looks up.
 */
#include "finance/odemepln2list.h"

#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "finance/financeshared.h"
#include "core/u4liste.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "framework/unboundedits.h"
#include "reporting/ultimdbreport.h"

#include <QAction>
#include <QComboBox>
#include <QHash>
#include <QMenu>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace vx {

namespace {

const QString kListe = QStringLiteral("L_ODEMEPLN2LIST");

// Builds the WHERE clause and appends one entry to p for each placeholder it writes, so text and
// parameters stay in step. Values picked from fixed words become literal SQL and need no
// parameter. The caller must pass the same p on to bind().
QString kosullar(const TakipSorgusu& s, Params& p)
{
    // COALESCE keeps rows whose KAPALI is null: a bare <> on null is unknown in SQL, and such
    // instalments would vanish from the list. The instalment and its plan must both be open.
    QString w = QStringLiteral(" WHERE COALESCE(H.KAPALI,'')<>'E' AND COALESCE(M.KAPALI,'')<>'E'");
    const auto add = [&](const QString& cond, const char* name, const QVariant& v) {
        w += QStringLiteral(" AND ") + cond;
        p.push_back({QLatin1String(name), v});
    };
    if (!s.Kodu.trimmed().isEmpty()) add(QStringLiteral("M.KODU=:KODU"), "KODU", s.Kodu.trimmed());
    // Upper ends run to the end of their day, whatever time is stored.
    if (s.Tah1.isValid()) add(QStringLiteral("H.TAHSILTARIH>=:TAH1"), "TAH1", QDateTime(s.Tah1, QTime(0, 0)));
    // With Tah2 = 31 March the bound is 1 April 00:00, so a row stored at 31 March 17:45 still
    // counts. A row with a null TAHSILTARIH fails this comparison and the one above, so it is
    // listed only when both ends are blank.
    if (s.Tah2.isValid()) add(QStringLiteral("H.TAHSILTARIH<:TAH2"), "TAH2", QDateTime(s.Tah2.addDays(1), QTime(0, 0)));
    if (s.Vade1.isValid()) add(QStringLiteral("H.VADE>=:VADE1"), "VADE1", QDateTime(s.Vade1, QTime(0, 0)));
    if (s.Vade2.isValid()) add(QStringLiteral("H.VADE<:VADE2"), "VADE2", QDateTime(s.Vade2.addDays(1), QTime(0, 0)));
    if (!s.TahGrubu.isEmpty()) add(QStringLiteral("H.TAHGRUBU=:TAHGRUBU"), "TAHGRUBU", s.TahGrubu);
    static const QHash<QString, QString> evrak{{QStringLiteral("Fatura"), QStringLiteral("M.FATNO>0")},
                                               {QStringLiteral("Sipariş"), QStringLiteral("M.SIPNO>0")},
                                               {QStringLiteral("Teklif"), QStringLiteral("M.TEKLIFNO>0")},
                                               {QStringLiteral("Bakım"), QStringLiteral("M.BAKIMNO>0")}};
    // Each choice tests that the plan carries a document number of that kind. "Tamamı" and the
    // empty string are not keys of the table, so they add no condition.
    if (evrak.contains(s.Evrak)) w += QStringLiteral(" AND ") + evrak.value(s.Evrak);
    // "Dolu" and "Boş" exclude each other and "Tamamı" matches neither test. COALESCE puts a null
    // number on the "Boş" side.
    if (s.EvrakNo == QLatin1String("Dolu")) w += QStringLiteral(" AND COALESCE(M.EVRAKNO,'')<>''");
    if (s.EvrakNo == QStringLiteral("Boş")) w += QStringLiteral(" AND COALESCE(M.EVRAKNO,'')=''");
    if (!s.FisTuru.isEmpty()) add(QStringLiteral("H.FISTURU=:FISTURU"), "FISTURU", s.FisTuru);
    return w;
}

// Shared by the list and the totals, so a change to the joins reaches both. The left join keeps an
// instalment whose account has no KART row; its FIRMA and address columns are then null.
const QString kKaynak = QStringLiteral(" FROM ODEMEPLNH H JOIN ODEMEPLNM M ON M.ODMFISNO=H.ODMFISNO "
                                       "LEFT JOIN KART K ON K.KODU=M.KODU");

} // namespace

QString takipSql(const TakipSorgusu& s, Params& p)
{
    // GECIKME is a field of sonuc but is absent here, since SorguAc() works it out while loading.
    // ODMREFNO as second sort key gives instalments due at the same moment a fixed order.
    return QStringLiteral("SELECT M.KODU, K.FIRMA, H.VADE, H.TUTAR, H.DOVKOD, H.OTURU, H.TAHSILTARIH, M.ACIKLAMA, "
                          "H.TAHGRUBU, H.ODMREFNO, H.ODMFISNO, K.ADRES, K.SEMT, K.TELEFON")
           + kKaynak + kosullar(s, p) + QStringLiteral(" ORDER BY H.VADE, H.ODMREFNO");
}

QString takipToplamSql(const TakipSorgusu& s, Params& p)
{
    // Currency is part of the grouping because amounts in different currencies cannot be added:
    // cash instalments in two currencies give two total rows.
    return QStringLiteral("SELECT SUM(H.TUTAR) AS TUTAR, H.DOVKOD, H.OTURU") + kKaynak + kosullar(s, p)
           + QStringLiteral(" GROUP BY H.OTURU, H.DOVKOD ORDER BY H.OTURU, H.DOVKOD");
}

Tfodemepln2List::Tfodemepln2List(QWidget* parent)
    : StokSorguListeFormu("fodemepln2List", QStringLiteral("Tahsilat/Ödeme Takibi"), QStringLiteral("Excel"), false,
                          QStringLiteral("Çıkış"), parent)
{
    // The follow-up has no "Excel": the bar's action of the button goes.
    if (auto* bar = qobject_cast<QToolBar*>(tbExcel->parentWidget()))
        for (QAction* a : bar->actions())
            if (bar->widgetForAction(a) == tbExcel) a->setVisible(false);
    edKodu = panel->addCode(QStringLiteral("Kodu"), "edKodu", QueryLookup{.table = QStringLiteral("KART"), .key = QStringLiteral("KODU")});
    std::tie(edTah1, edTah2) = panel->addDates(QStringLiteral("Tah.Tarihi"), "edTah1", "edTah2");
    std::tie(edVade1, edVade2) = panel->addDates(QStringLiteral("Vade"), "edVade1", "edVade2");
    // Starts without entries; menu_tahgrubu() fills it from the code table together with the
    // pop-up menu.
    cbTahGrubu = panel->addChoice(QStringLiteral("Tah.Grubu"), "cbTahGrubu", {});
    cbEvrak = panel->addChoice(QStringLiteral("Evrak"), "cbEvrak",
                               {QStringLiteral("Tamamı"), QStringLiteral("Fatura"), QStringLiteral("Sipariş"),
                                QStringLiteral("Teklif"), QStringLiteral("Bakım")});
    cbEvrakNo = panel->addChoice(QStringLiteral("Evrak No"), "cbEvrakNo",
                                 {QStringLiteral("Dolu"), QStringLiteral("Boş"), QStringLiteral("Tamamı")});
    cbFisTuru = panel->addChoice(QStringLiteral("Fiş Türü"), "cbFisTuru", {QStringLiteral("Satış"), QStringLiteral("Alış")});

    // The totals under the list.
    cxGrid2 = new DataGrid(cxGrid1->parentWidget());
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->groupPanel()->hide();
    cxGrid2->setEditable(false);
    cxGrid2->setMaximumHeight(130);
    // Index 1 puts the totals directly after the first item of the layout that holds the main
    // grid.
    if (auto* l = qobject_cast<QVBoxLayout*>(cxGrid1->parentWidget()->layout())) l->insertWidget(1, cxGrid2);
    // These fields are fixed here, while those of sonuc wait for MasterShow(), which also sets the
    // amount format of this TUTAR.
    toplamlar.addField(QStringLiteral("TUTAR"), u'F').DisplayLabel = QStringLiteral("Tutar");
    toplamlar.addField(QStringLiteral("DOVKOD"), u'V', 3).DisplayLabel = QStringLiteral("P.Cinsi");
    toplamlar.addField(QStringLiteral("OTURU"), u'V', 1).DisplayLabel = QStringLiteral("Ö.Şekli");
    toplamlar.Open();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    CariKart1 = PopupMenu1->addAction(QStringLiteral("Cari Kart"));
    CariKart1->setObjectName(QStringLiteral("CariKart1"));
    CariKart1->setShortcut(QKeySequence(Qt::Key_F5));
    CariKart1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut's context covers this form and its children, so the action must belong to the
    // form as well as the menu; otherwise F5 would not work from the grid while the menu is
    // closed.
    addAction(CariKart1);
    ahsilatdemePlan1 = PopupMenu1->addAction(QStringLiteral("Tahsilat/Ödeme Planı"));
    ahsilatdemePlan1->setObjectName(QStringLiteral("ahsilatdemePlan1"));
    connect(CariKart1, &QAction::triggered, this, guarded(this, &Tfodemepln2List::CariKart1Click));
    connect(ahsilatdemePlan1, &QAction::triggered, this, guarded(this, &Tfodemepln2List::ahsilatdemePlan1Click));
    cxGrid1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt reports the position in viewport coordinates, so it is mapped from the
    // viewport and not from the view, whose headers would shift the menu.
    connect(cxGrid1->view(), &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& p) { PopupMenu1->popup(cxGrid1->view()->viewport()->mapToGlobal(p)); }));
    resize(1000, 560);
}

Tfodemepln2List::~Tfodemepln2List()
{
    // toplamlar is a member and is destroyed before the QWidget base deletes its child widgets.
    // Detaching it here keeps the grid from outliving the data set it points to.
    cxGrid2->setDataSet(nullptr);
}

TakipSorgusu Tfodemepln2List::sorgu() const
{
    TakipSorgusu s;
    s.Kodu = edKodu->text();
    s.Tah1 = edTah1->date();
    s.Tah2 = edTah2->date();
    s.Vade1 = edVade1->date();
    s.Vade2 = edVade2->date();
    // An index of -1 means nothing is chosen and becomes an empty string, which kosullar() treats
    // as no condition. The three choices below follow the same rule.
    s.TahGrubu = cbTahGrubu->currentIndex() >= 0 ? cbTahGrubu->currentText() : QString();
    s.Evrak = cbEvrak->currentIndex() >= 0 ? cbEvrak->currentText() : QString();
    s.EvrakNo = cbEvrakNo->currentIndex() >= 0 ? cbEvrakNo->currentText() : QString();
    s.FisTuru = cbFisTuru->currentIndex() >= 0 ? cbFisTuru->currentText() : QString();
    return s;
}

void Tfodemepln2List::MasterShow()
{
    // The default range runs from 1 January of the current calendar year to the session's date.
    // The due dates are not touched here.
    edTah1->setDate(QDate(QDate::currentDate().year(), 1, 1));
    edTah2->setDate(session().OturumTarihi.date());
    cbTahGrubu->setCurrentIndex(-1);
    cbEvrak->setCurrentIndex(-1);
    cbEvrakNo->setCurrentIndex(cbEvrakNo->findText(QStringLiteral("Tamamı")));
    cbFisTuru->setCurrentIndex(0);
    // The fields are added once only, so a repeated call does not add them twice.
    if (sonuc.fieldCount() == 0) {
        const std::tuple<const char*, QChar, int> alanlar[] = {
            {"KODU", u'V', 30},     {"FIRMA", u'V', 50},    {"VADE", u'D', 0},      {"TUTAR", u'F', 0},
            {"DOVKOD", u'V', 3},    {"OTURU", u'V', 1},     {"GECIKME", u'I', 0},   {"ACIKLAMA", u'V', 250},
            {"TAHGRUBU", u'V', 20}, {"ODMREFNO", u'F', 0},  {"ODMFISNO", u'F', 0},  {"ADRES", u'V', 255},
            {"SEMT", u'V', 50},     {"TELEFON", u'V', 50}};
        for (const auto& [ad, tip, boy] : alanlar) sonuc.addField(QLatin1String(ad), tip, boy);
        // The number of zeros follows the session's decimals: with TutarOndalik = 2 the format is
        // ",0.00". List and totals share it.
        const QString bicim = QStringLiteral(",0.") + QString(session().TutarOndalik, u'0');
        sonuc.FieldByName(QStringLiteral("TUTAR")).DisplayFormat = bicim;
        toplamlar.FieldByName(QStringLiteral("TUTAR")).DisplayFormat = bicim;
        // Reference numbers are held as floats, so this format shows them as plain whole numbers
        // without grouping.
        for (const char* f : {"ODMREFNO", "ODMFISNO"}) sonuc.FieldByName(QLatin1String(f)).DisplayFormat = QStringLiteral("0");
    }
    listeHazirla(kListe);
    cxGrid2->setDataSet(&toplamlar);
    menu_tahgrubu();
}

void Tfodemepln2List::menu_tahgrubu()
{
    // The list holds the separators as well as the group items, so deleting its actions removes
    // all that an earlier call added and leaves the two fixed items in place.
    for (QAction* a : gruplar) delete a;
    gruplar.clear();
    cbTahGrubu->clear();
    Query q(dbDeri().connection(), QStringLiteral("SELECT OKOD FROM OKOD WHERE FALAN=:F ORDER BY OKOD"));
    q.bind(QStringLiteral("F"), QStringLiteral("TAHGRUBU"));
    q.exec();
    QStringList kodlar;
    while (q.next()) kodlar << q.value(0).toString();
    // Without codes the menu gets no separators and the choice stays empty.
    if (kodlar.isEmpty()) return;
    gruplar << PopupMenu1->addSeparator();
    for (const QString& k : kodlar) {
        QAction* a = PopupMenu1->addAction(k);
        a->setObjectName(QStringLiteral("TahGrubu1"));
        // The action itself is captured because its text is the group to write; the object name is
        // the same for every item.
        connect(a, &QAction::triggered, this, guarded([this, a] { TahGrubu1Click(a); }));
        gruplar << a;
        cbTahGrubu->addItem(k);
    }
    gruplar << PopupMenu1->addSeparator();
    // Qt selects the first entry when items are added to an empty combo box. Without this reset
    // the next query would be limited to the first group.
    cbTahGrubu->setCurrentIndex(-1);
}

void Tfodemepln2List::SorguAc()
{
    Database& db = dbDeri().connection();
    // Read once, so the list and the totals cannot use different conditions.
    const TakipSorgusu s = sorgu();
    const QDate oturum = session().OturumTarihi.date();
    {
        // The inner block gives the list its own Params. Both builders append, so a shared one
        // would carry the first query's entries into the second.
        Params p;
        Query q(db, takipSql(s, p));
        q.bind(p);
        q.exec();
        const int gecikme = sonuc.FieldByName(QStringLiteral("GECIKME")).index();
        const int tahsil = q.columnIndex(QStringLiteral("TAHSILTARIH"));
        sorguSatirlariniYukle(q, sonuc, [&](DataRow& r, Query& satir) {
            const QDate td = tarihDegeri(satir.value(tahsil));
            // Days from TAHSILTARIH to the session's date: 1 March seen on 11 March gives 10, and
            // 15 March gives -4. Without a valid date the field stays null, not 0.
            r[gecikme] = td.isValid() ? QVariant(int(td.daysTo(oturum))) : QVariant();
        });
    }
    Params p;
    Query q(db, takipToplamSql(s, p));
    q.bind(p);
    q.exec();
    sorguSatirlariniYukle(q, toplamlar);
    kayitSayisiGoster();
}

void Tfodemepln2List::tbRapor1Click()
{
    cxGridYazdir(cxGrid1, windowTitle(), QString());
}

void Tfodemepln2List::CariKart1Click()
{
    if (!listeSayfasinda() || sonuc.IsEmpty()) return;
    const QString kod = sonuc.FieldByName(QStringLiteral("KODU")).asString();
    openDeclaredForm(QStringLiteral("Tfcarikart2"),
                     oneRecord(QStringLiteral("KODU"), kod,
                               {.owner = this, .ek = {{QStringLiteral("kartTipi"), QStringLiteral("K")}}}));
}

void Tfodemepln2List::TahGrubu1Click(QAction* item)
{
    // Qt marks a menu mnemonic with an ampersand inside the text, so it is taken out before the
    // text is used as the group code.
    const QString grup = item->text().remove(u'&').trimmed();
    if (grup.isEmpty() || !listeSayfasinda() || sonuc.IsEmpty()) return;
    // Written at once, and the row keeps it without a new read.
    dbDeri().connection().exec(QStringLiteral("UPDATE ODEMEPLNH SET TAHGRUBU=:G WHERE ODMREFNO=:R"),
                               {{QStringLiteral("G"), grup},
                                {QStringLiteral("R"), sonuc.FieldByName(QStringLiteral("ODMREFNO")).asFloat()}});
    // The whole row is copied and one field replaced. RecNo() counts from 1 and rowValue() from 0,
    // hence the minus one. The row stays listed even if it no longer fits the chosen group filter,
    // until the next query.
    DataSet::Row r(sonuc.fieldCount());
    for (int i = 0; i < sonuc.fieldCount(); ++i) r[i] = sonuc.rowValue(sonuc.RecNo() - 1, i);
    r[sonuc.FieldByName(QStringLiteral("TAHGRUBU")).index()] = grup;
    sonuc.refreshCurrentRow(r);
}

void Tfodemepln2List::ahsilatdemePlan1Click()
{
    // The menu item and the double click on the grid end in the same method, so both open the plan
    // with the same arguments.
    DBGrid1DblClick();
}

void Tfodemepln2List::DBGrid1DblClick()
{
    if (!listeSayfasinda() || sonuc.IsEmpty()) return;
    // The return type is spelled out as a reference; a lambda with a deduced type would return a
    // copy of the Field.
    const auto v = [this](const char* f) -> Field& { return sonuc.FieldByName(QLatin1String(f)); };
    openDeclaredForm(QStringLiteral("Tfodemepln2"), {.kod = v("KODU").asString(),
                                                    .ek = {{QStringLiteral("BagAlan"), QStringLiteral("ODMFISNO")},
                                                           {QStringLiteral("BagNo"), v("ODMFISNO").asFloat()},
                                                           {QStringLiteral("Tarih"), v("VADE").asDateTime()}}});
}

Tfodemepln2List* odemepln2ListAc()
{
    auto* f = new Tfodemepln2List;
    // Runs before the window is shown, so the fields, default conditions and group menu are in
    // place when it appears.
    f->MasterShow();
    stokRaporuGoster(*f);
    return f;
}

} // namespace vx
