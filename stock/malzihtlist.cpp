/*
 * Lets the user choose open work orders and prints a material need or order list for them.
 * FormShow loads the open orders into emirler on the left, and tasi moves rows between it and
 * secilenler on the right, after which butonlar adjusts the buttons. ListeClick passes the chosen
 * orders and the options to MalzemeIhtiyacPlani, copies the result into sonucSet and hands that
 * set and secilenler to the report. The two context menus open the work order or the recipe of the
 * current row in their own list.
 */
#include "stock/malzihtlist.h"

#include "core/raporyazdir.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/db/turkish.h"
#include "framework/plainform.h"
#include "core/dmderi.h"
#include "core/ui/dialoghost.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "stock/emir.h"
#include "stock/recete.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vx {

namespace {

// The texts followed by the numbers below give the column order of the result set; the appendRow
// call in ihtiyacSonucunuYukle fills it by position and must keep the same order.
constexpr const char* kSonucAlanlari[] = {"RSTOKKOD", "STOKKOD", "CINSI", "URETICIKOD", "SATICIKOD", "USTKOD"};
constexpr const char* kSonucSayilari[] = {"ADET", "BAKIYE", "YOLDAMIK", "IHTIYAC", "XIHTIYAC"};

QString str(const DataSet& d, const char* alan)
{
    return d.FieldByName(QLatin1String(alan)).asString();
}

} // namespace

void ihtiyacSonucunuYukle(DataSet& hedef, const std::vector<IhtiyacSatiri>& sonuc)
{
    // The set is reused for each listing, so its fields are created only the first time.
    if (hedef.fieldCount() == 0) {
        // Texts keep their whole width: long codes stay apart.
        for (const char* a : kSonucAlanlari) hedef.addField(QLatin1String(a), u'V');
        for (const char* a : kSonucSayilari) hedef.addField(QLatin1String(a), u'F');
    }
    if (!hedef.Active()) hedef.Open();
    // Attached controls stay detached from the changes until all rows are in place.
    hedef.DisableControls();
    hedef.clearRows();
    for (const IhtiyacSatiri& s : sonuc)
        hedef.appendRow({s.RSTOKKOD, s.STOKKOD, s.CINSI, s.URETICIKOD, s.SATICIKOD, s.USTKOD, s.ADET, s.BAKIYE,
                         s.YOLDAMIK, s.IHTIYAC, s.IHTIYAC < 0 ? -s.IHTIYAC : 0.0});
    hedef.EnableControls();
    // Leaves the cursor on the first row, so a reader starts at the top and not at the last row
    // appended.
    hedef.First();
}

Tfmalzihtlist::Tfmalzihtlist(QWidget* parent)
    : ReportForm("fmalzihtlist", QStringLiteral("Malzeme İhtiyaç Planlama"), Shape::Flush, parent)
{
    setToolBar({ReportButton::liste("tbListe", QStringLiteral("     Liste     ")).runs([this] { ListeClick(); })
                    .into(&tbListe),
                ReportButton::cikis("tbCikis", QStringLiteral("    Çıkış   ")).afterSeparator().into(&tbCikis)});
    enterListe = false;

    auto* secenek = new QGroupBox(this);
    secenek->setObjectName(QStringLiteral("GroupBox1"));
    auto* sg = new QGridLayout(secenek);
    // Adds one question with its Yes and No buttons in grid row satir and returns the buttons
    // through the references. ad is the prefix of their object names, so "rbSifir" yields
    // rbSifirEvet and rbSifirHayir.
    const auto evetHayir = [&](int satir, const char* soru, QRadioButton*& evet, QRadioButton*& hayir, const char* ad) {
        sg->addWidget(new QLabel(QString::fromUtf8(soru), secenek), satir, 0);
        auto* kutu = new QWidget(secenek);
        auto* kl = new QHBoxLayout(kutu);
        kl->setContentsMargins(0, 0, 0, 0);
        evet = new QRadioButton(QStringLiteral("Evet "), kutu);
        hayir = new QRadioButton(QStringLiteral("Hayır"), kutu);
        evet->setObjectName(QLatin1String(ad) + QStringLiteral("Evet"));
        hayir->setObjectName(QLatin1String(ad) + QStringLiteral("Hayir"));
        // Each question has its own group, so choosing an answer clears only its partner.
        auto* grup = new QButtonGroup(kutu);
        grup->addButton(evet);
        grup->addButton(hayir);
        // No is the initial answer, so a plain run hides zero needs, ignores open orders and
        // prints the need list.
        hayir->setChecked(true);
        kl->addWidget(evet);
        kl->addWidget(hayir);
        kl->addStretch();
        sg->addWidget(kutu, satir, 1);
    };
    evetHayir(0, "0 ihtiyaç miktarı malzemeler listelensin mi?", rbSifirEvet, rbSifirHayir, "rbSifir");
    evetHayir(1, "Açık siparişler depoya eklensin mi?", rbSiparisEvet, rbSiparisHayir, "rbSiparis");
    sg->addWidget(new QLabel(QStringLiteral("Verilen sipariş üretim dönem bilgisi"), secenek), 2, 0);
    edDonem = new TaComboEdit(secenek);
    edDonem->setObjectName(QStringLiteral("edDonem"));
    // The choices come from the OKOD rows that pass the DONEM filter. Leaving the box blank puts
    // no period limit on the open orders.
    edDonem->XlTable = QStringLiteral("OKOD");
    edDonem->XlFilter = QStringLiteral("FALAN='DONEM'");
    edDonem->XlOrder = QStringLiteral("OKOD");
    edDonem->XlKey = QStringLiteral("OKOD");
    edDonem->setMaximumWidth(160);
    sg->addWidget(edDonem, 2, 1);
    evetHayir(3, "Malzeme sipariş listesi", rbListeEvet, rbListeHayir, "rbListe");
    // Column 2 holds no widget and takes the spare width, which keeps the answers next to their
    // questions.
    sg->setColumnStretch(2, 1);

    // Builds a titled box around a new grid; the box is returned for the layout and the grid goes
    // out through the reference.
    const auto liste = [this](const char* baslik, const char* ad, DataGrid*& grid) {
        auto* kutu = new QGroupBox(QString::fromUtf8(baslik), this);
        auto* l = new QVBoxLayout(kutu);
        l->setContentsMargins(2, 2, 2, 2);
        grid = new DataGrid(kutu);
        grid->setObjectName(QLatin1String(ad));
        l->addWidget(grid);
        return kutu;
    };
    QGroupBox* sol = liste("Açık Olan İş Emirleri", "cxGrid1", cxGrid1);
    QGroupBox* sag = liste("Malzeme / İhtiyaç Hesaplanacak İş Emirleri", "cxGrid2", cxGrid2);
    auto* orta = new QWidget(this);
    auto* ol = new QVBoxLayout(orta);
    ol->addStretch();
    const auto dugme = [&](const char* ad, const char* yazi) {
        auto* b = new QToolButton(orta);
        b->setObjectName(QLatin1String(ad));
        b->setText(QString::fromUtf8(yazi));
        b->setMinimumWidth(96);
        ol->addWidget(b);
        return b;
    };
    btnAktar = dugme("btnAktar", ">");
    btnGeriAl = dugme("btnGeriAl", "<");
    ol->addSpacing(12);
    btnTumunuAktar = dugme("btnTumunuAktar", "Tümünü Aktar");
    btnTumunuSil = dugme("btnTumunuSil", "Tümünü Sil");
    ol->addStretch();

    auto* alt = new QHBoxLayout;
    alt->addWidget(sol, 1);
    alt->addWidget(orta);
    alt->addWidget(sag, 1);
    QVBoxLayout* ana = body();
    ana->setSpacing(2);
    ana->addWidget(secenek);
    ana->addLayout(alt, 1);

    // Builds the context menu of one grid and ties both actions to the data set behind that grid,
    // so one pair of handlers serves the two lists.
    const auto menu = [this](DataGrid* grid, DataSet& d, const char* ad, QAction*& emir, QAction*& recete) {
        auto* m = new QMenu(this);
        m->setObjectName(QLatin1String(ad));
        emir = m->addAction(QStringLiteral("İş Emri Aç"));
        recete = m->addAction(QStringLiteral("Reçete Aç"));
        // d refers to a member of the form and not to a local, so it remains valid after the
        // constructor has returned.
        connect(emir, &QAction::triggered, this, guarded([this, &d] { IsEmriAcClick(d); }));
        connect(recete, &QAction::triggered, this, guarded([this, &d] { ReceteAcClick(d); }));
        grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid->view(), &QWidget::customContextMenuRequested, this, guarded([m, grid](const QPoint& p) {
                    // The position arrives in viewport coordinates, so it is the viewport that
                    // maps it to the screen; using the view would shift the menu by the header and
                    // frame.
                    m->popup(grid->view()->viewport()->mapToGlobal(p));
                }));
        return m;
    };
    ppSol = menu(cxGrid1, emirler, "ppSol", IsEmriAc1, ReceteAc1);
    ppSag = menu(cxGrid2, secilenler, "ppSag", IsEmriAc2, ReceteAc2);
    IsEmriAc1->setObjectName(QStringLiteral("IsEmriAc1"));
    ReceteAc1->setObjectName(QStringLiteral("ReceteAc1"));
    IsEmriAc2->setObjectName(QStringLiteral("IsEmriAc2"));
    ReceteAc2->setObjectName(QStringLiteral("ReceteAc2"));

    connect(btnAktar, &QToolButton::clicked, this, guarded([this] { IsEmriAktar(); }));
    connect(btnGeriAl, &QToolButton::clicked, this, guarded([this] { IsEmriGeriAl(); }));
    connect(btnTumunuAktar, &QToolButton::clicked, this, guarded([this] { TumunuAktarClick(); }));
    connect(btnTumunuSil, &QToolButton::clicked, this, guarded([this] { TumunuSilClick(); }));
    // Activating a row does the same as the arrow button that moves it to the other list.
    connect(cxGrid1, &DataGrid::activated, this, guarded([this] { IsEmriAktar(); }));
    connect(cxGrid2, &DataGrid::activated, this, guarded([this] { IsEmriGeriAl(); }));
    resize(1100, 640);
}

Tfmalzihtlist::~Tfmalzihtlist()
{
    // The data sets are members and are destroyed before the base class deletes the child grids,
    // so the grids must let go of them first.
    cxGrid1->setDataSet(nullptr);
    cxGrid2->setDataSet(nullptr);
}

void Tfmalzihtlist::listeKur(DataSet& d)
{
    // Both lists get the same fields in the same order. tasi copies by position, and FormShow
    // appends its query columns by position, so a new field has to be added in all these places.
    if (d.fieldCount() == 0) {
        d.addField(QStringLiteral("RECETEKOD"), u'V', 20);
        d.addField(QStringLiteral("STOKKOD"), u'V', 20);
        d.addField(QStringLiteral("TARIH"), u'D');
        d.addField(QStringLiteral("MIKTAR"), u'F');
        // Shows the floating-point number without decimals.
        d.addField(QStringLiteral("UREFNO"), u'F').DisplayFormat = QStringLiteral("0");
    }
    if (!d.Active()) d.Open();
}

void Tfmalzihtlist::FormShow()
{
    setListColour(*this);
    listeKur(emirler);
    listeKur(secilenler);
    GridDef sekil;
    QString baslik, saha;
    // One layout is fetched and given to both grids, so the lists show the same columns.
    u4ListeSahaYap(&sekil, QStringLiteral("L_EMIR2"), baslik, saha);
    for (DataGrid* g : {cxGrid1, cxGrid2}) {
        g->setGridDef(sekil);
        g->setEditable(false);
    }
    // Menu entries for programs the user has no right to open are hidden in both menus.
    const bool emirHakki = u4ModulYetkiKontrol(QStringLiteral("M_ISEMRI_PROGRAM_GIRISI"), false);
    const bool receteHakki = u4ModulYetkiKontrol(QStringLiteral("M_DERI_ISLEM_RECETE"), false);
    IsEmriAc1->setVisible(emirHakki);
    IsEmriAc2->setVisible(emirHakki);
    ReceteAc1->setVisible(receteHakki);
    ReceteAc2->setVisible(receteHakki);

    emirler.DisableControls();
    emirler.clearRows();
    // Only orders whose KAPALI is H are offered; a null there does not match and leaves the order
    // out.
    Query q(dbDeri().connection(),
            QStringLiteral("select RECETEKOD, STOKKOD, TARIH, MIKTAR, UREFNO from EMIR where KAPALI=:K order by RECETEKOD, UREFNO"));
    q.bind(QStringLiteral("K"), QStringLiteral("H"));
    q.exec();
    while (q.next()) {
        const QVariant tarih = q.value(2);
        emirler.appendRow({q.value(0), q.value(1),
                           tarih.typeId() == QMetaType::QString ? QVariant(parseDateText(tarih.toString())) : tarih,
                           q.value(3), q.value(4)});
    }
    emirler.EnableControls();
    emirler.First();
    // All open orders are on the left again after the reload, so a selection kept from before
    // would list them twice.
    secilenler.clearRows();
    cxGrid1->setDataSet(&emirler);
    cxGrid2->setDataSet(&secilenler);
    butonlar();
}

void Tfmalzihtlist::tasi(DataSet& kaynak, DataSet& hedef)
{
    // An empty or closed source makes the move a no-op, so callers need no check of their own.
    if (!kaynak.Active() || kaynak.IsEmpty()) return;
    // The values are copied out first, because the current row is gone after Delete.
    DataRow satir(kaynak.fieldCount());
    for (int i = 0; i < kaynak.fieldCount(); ++i) satir[i] = kaynak.field(i).value();
    // The row goes to the end, so an order sent back to the left does not return to its old place
    // in the sorting.
    hedef.appendRow(satir);
    hedef.Last();
    kaynak.Delete();
}

void Tfmalzihtlist::butonlar()
{
    // Buttons that take rows from a list are enabled only while that list has some.
    const bool sol = emirler.Active() && !emirler.IsEmpty();
    const bool sag = secilenler.Active() && !secilenler.IsEmpty();
    btnAktar->setEnabled(sol);
    btnTumunuAktar->setEnabled(sol);
    btnGeriAl->setEnabled(sag);
    btnTumunuSil->setEnabled(sag);
}

void Tfmalzihtlist::IsEmriAktar()
{
    tasi(emirler, secilenler);
    butonlar();
}

void Tfmalzihtlist::IsEmriGeriAl()
{
    tasi(secilenler, emirler);
    butonlar();
}

void Tfmalzihtlist::TumunuAktarClick()
{
    // tasi works on the current row, so the cursor is put on the first one before the loop; the
    // loop ends when the list is empty.
    emirler.First();
    while (emirler.Active() && !emirler.IsEmpty()) tasi(emirler, secilenler);
    butonlar();
}

void Tfmalzihtlist::TumunuSilClick()
{
    // No order is discarded here: the rows go back to the left list.
    secilenler.First();
    while (secilenler.Active() && !secilenler.IsEmpty()) tasi(secilenler, emirler);
    butonlar();
}

IhtiyacSecenekleri Tfmalzihtlist::secenekler() const
{
    IhtiyacSecenekleri s;
    // Only the Yes buttons are read, since the two answers of a question exclude each other.
    s.sifirIhtiyacListele = rbSifirEvet->isChecked();
    s.acikSiparisEkle = rbSiparisEvet->isChecked();
    s.donem = edDonem->text().trimmed();
    return s;
}

std::vector<IhtiyacIsEmri> Tfmalzihtlist::secilenIsEmirleri() const
{
    std::vector<IhtiyacIsEmri> out;
    if (!secilenler.Active()) return out;
    // Reads a cell by row number, so the grid's current row stays where the user left it.
    const auto deger = [this](int r, const char* a) { return secilenler.rowValue(r, secilenler.FieldByName(QLatin1String(a))); };
    // Orders are passed on in list order, which is also the order in which the planner explodes
    // them.
    for (int r = 0; r < secilenler.RecordCount(); ++r)
        out.push_back({deger(r, "RECETEKOD").toString(), deger(r, "STOKKOD").toString(), deger(r, "TARIH").toDateTime(),
                       deger(r, "MIKTAR").toDouble(), deger(r, "UREFNO").toDouble()});
    return out;
}

void Tfmalzihtlist::ListeClick()
{
    if (!secilenler.Active() || secilenler.IsEmpty()) {
        u4Uyari(QStringLiteral("Malzeme / İhtiyaç Hesaplanacak İş Emirlerini Seçiniz."));
        return;
    }
    // The options are read once, so the calculation and the report parameter further down agree.
    const IhtiyacSecenekleri s = secenekler();
    MalzemeIhtiyacPlani plan(dbDeri().connection());
    try {
        // The assignment happens only when hesapla returns; after a faulty recipe m_sonuc still
        // holds the previous result.
        m_sonuc = plan.hesapla(secilenIsEmirleri(), s);
    } catch (const HataliRecete& e) {
        u4Uyari(e.mesaj());
        Abort();
    }
    // This one flag decides the sorting, the title and the design, which therefore have to change
    // together.
    const bool siparisListesi = rbListeEvet->isChecked();
    if (siparisListesi)
        std::stable_sort(m_sonuc.begin(), m_sonuc.end(), [](const IhtiyacSatiri& a, const IhtiyacSatiri& b) {
            // Brings rows with the same SATICIKOD together by Turkish collation; the stable sort
            // keeps the planner's order within a code. The need list skips this and stays in
            // planner order.
            return turkishCompare(a.SATICIKOD, b.SATICIKOD) < 0;
        });
    ihtiyacSonucunuYukle(sonucSet, m_sonuc);
    // Moves and row clicks leave the cursor anywhere, so the second report set is put back to its
    // first row.
    secilenler.First();
    RaporYazdirIstegi r;
    r.RaporAdi = siparisListesi ? QStringLiteral("Malzeme Sipariş Listesi") : QStringLiteral("Malzeme İhtiyaç Listesi");
    r.DizaynKodu = QString::fromLatin1(siparisListesi ? kMalzemeSiparisDizayn : kMalzemeIhtiyacDizayn);
    // The report receives pointers to members of the form, which remain in place after this
    // function returns.
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &sonucSet}, {QStringLiteral("frxDBDataset2"), &secilenler}};
    // 1 when materials without a need are listed as well.
    r.Parametreler = {{QStringLiteral("BAKIYE"), s.sifirIhtiyacListele ? 1 : 0}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

void Tfmalzihtlist::IsEmriAcClick(DataSet& liste)
{
    // Without a current row there is no UREFNO to look up.
    if (!liste.Active() || liste.IsEmpty()) return;
    // The order is found by UREFNO through a bound parameter, not by text placed in the condition.
    emirAc(false, false, QString(), QString(), QStringLiteral("UREFNO=:UREFNO"), QStringLiteral("1"), QString(),
           {{QStringLiteral("UREFNO"), liste.FieldByName(QStringLiteral("UREFNO")).asFloat()}});
}

void Tfmalzihtlist::ReceteAcClick(DataSet& liste)
{
    if (!liste.Active() || liste.IsEmpty()) return;
    // The recipe is looked up by the RECETEKOD of the current row, again as a bound value.
    receteAc(false, false, QStringLiteral("RECETEKOD=:RECETEKOD"), QString(), QStringLiteral("1"),
             {{QStringLiteral("RECETEKOD"), str(liste, "RECETEKOD")}});
}

} // namespace vx
