/*
 * Runs the survey project screen: it picks, creates, cancels, closes and reopens projects, lists
 * the customers of the active one and shows the surveys made with the selected customer.
 * anketyonetAc sets the service mode and then calls MasterShow, which prepares the grids and
 * reopens the project remembered from the last session. The active project number lives in the
 * text of lblProjeNo; aktifProje writes it and grid_refresh reads it to build qSorgu, so the label
 * has to be set before the list is loaded. A change of the current customer reloads the lower list
 * through detay_refresh. Closing the form saves the project number to a file per user and the
 * current customer to the project row. A separate dialog at the end keeps the list of customers
 * who are not to be surveyed.
 */
#include "crm/anketyonet.h"

#include "core/cubeseam.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "crm/freeconditioncombos.h"
#include "crm/soruformm.h"
#include "fieldteams/calendartext.h"
#include "fieldteams/freecondition.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formopen.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/u4listac.h"
#include "framework/unboundedits.h"

#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

const QString kYetkiYok = QStringLiteral("Yetkiniz yok");
const QString kModul = QStringLiteral("M_KALITE_ANKETYONET");

// Drops the first three characters of the month label. The result fills cmbDonem and reaches the
// project criteria as ayAdi, and tbYeniClick looks up the month part of a project name among these
// texts, so a change here affects all three.
QString ayAdi(int ay)
{
    return monthLabel(ay).mid(3);
}

QToolButton* dugme(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QLineEdit* kutu(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

// Only builds the widgets and connects the handlers. Nothing is read from the database here,
// because YetkiliServisModu is set after construction and MasterShow depends on it.
Tfanketyonet::Tfanketyonet(QWidget* parent) : QWidget(parent), qSorgu(&dbDeri().connection()), qAnket(&dbDeri().connection())
{
    setObjectName(QStringLiteral("Tfanketyonet"));
    setWindowTitle(QStringLiteral("Anket Yönetimi"));
    // The form deletes itself once closed, so a pointer returned by anketyonetAc must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* bar = new BilgiGirisBar(this);
    tbYeni = bar->addBarButton("tbYeni", QStringLiteral("Ye&ni Proje"), QStyle::SP_FileIcon);
    tbIptal = bar->addBarButton("tbIptal", QStringLiteral("Proje İp&tal"), QStyle::SP_TrashIcon);
    tbGeriAl = bar->addBarButton("tbGeriAl", QStringLiteral("Geri Al"), QStyle::SP_ArrowBack);
    tbProjeSec = bar->addBarButton("tbProjeSec", QStringLiteral("Proje Seç"), QStyle::SP_DirOpenIcon);
    bar->addSeparator();
    tbCikis = bar->addBarButton("tbCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);

    auto* header = new QWidget(this);
    auto* hl = new QHBoxLayout(header);
    hl->addWidget(new QLabel(QStringLiteral("Aktif Proje :"), header));
    lblProjeNo = new QLabel(header);
    lblProjeAdi = new QLabel(header);
    lblForm = new QLabel(header);
    lblAnketor = new QLabel(header);
    for (QLabel* l : {lblProjeNo, lblProjeAdi, lblForm, lblAnketor}) {
        l->setStyleSheet(QStringLiteral("font-weight: bold"));
        hl->addWidget(l);
    }
    lblProjeNo->setObjectName(QStringLiteral("lblProjeNo"));
    hl->addStretch(1);

    PageControl1 = new QTabWidget(this);
    // Criteria of a new project.
    TabSorgu = new QWidget;
    auto* sl = new QGridLayout(TabSorgu);
    auto* ust = new QFormLayout;
    edtFormNo = kutu(TabSorgu, "edtFormNo");
    edtKno = kutu(TabSorgu, "edtKno");
    edtYsKodu = kutu(TabSorgu, "edtYsKodu");
    edtYil = kutu(TabSorgu, "edtYil");
    cmbDonem = new QComboBox(TabSorgu);
    cmbDonem->setObjectName(QStringLiteral("cmbDonem"));
    // January is entry 0, so the month number is the combo index plus 1 wherever the index is
    // read.
    for (int m = 1; m <= 12; ++m) cmbDonem->addItem(ayAdi(m));
    cmbDonem->setCurrentIndex(-1);
    edtTarih1 = new TaDateEdit(TabSorgu);
    edtTarih2 = new TaDateEdit(TabSorgu);
    // The dates are not typed in: cmbDonemSelect derives them from the year and the month.
    edtTarih1->setReadOnly(true);
    edtTarih2->setReadOnly(true);
    lblYsKodu = new QLabel(QStringLiteral("Yetkili Servis Kodu"), TabSorgu);
    ust->addRow(QStringLiteral("Anket Form Kodu"), edtFormNo);
    ust->addRow(QStringLiteral("Kullanıcı Kodu"), edtKno);
    ust->addRow(lblYsKodu, edtYsKodu);
    ust->addRow(QStringLiteral("Yıl"), edtYil);
    ust->addRow(QStringLiteral("Dönem"), cmbDonem);
    auto* tarihler = new QHBoxLayout;
    tarihler->addWidget(edtTarih1);
    tarihler->addWidget(edtTarih2);
    ust->addRow(QStringLiteral("Gidilen Tarih"), tarihler);
    sl->addLayout(ust, 0, 0);
    lstDurum = new QListWidget(TabSorgu);
    lstDurum->setObjectName(QStringLiteral("lstDurum"));
    auto* dl = new QVBoxLayout;
    dl->addWidget(new QLabel(QStringLiteral("Takip Kodu"), TabSorgu));
    dl->addWidget(lstDurum);
    sl->addLayout(dl, 0, 1);
    auto* ar = new QGridLayout;
    // A range: two code edits, each listing `table` (an OKOD family when `falan` is given).
    int satir = 0;
    const auto aralik = [&](const QString& caption, const char* a, const char* b, QLineEdit*& e1, QLineEdit*& e2,
                            const QString& table, const QString& key, const char* falan = nullptr) {
        ar->addWidget(new QLabel(caption, TabSorgu), satir, 0);
        int col = 1;
        // Each pair holds an object name and the address of the member pointer that is to receive
        // the edit, so one loop creates both ends of the range and stores them in the form's
        // fields.
        for (auto [name, e] : {std::pair{a, &e1}, std::pair{b, &e2}}) {
            auto* edit = new TaComboEdit(TabSorgu);
            edit->setObjectName(QString::fromLatin1(name));
            edit->XlTable = table;
            edit->XlKey = edit->XlOrder = key;
            // The OKOD table holds several code families, so without this filter the edit would
            // list the codes of all of them.
            if (falan) edit->XlFilter = QStringLiteral("FALAN='%1'").arg(QLatin1String(falan));
            ar->addWidget(edit, satir, col++);
            *e = edit;
        }
        ++satir;
    };
    const QString okod = QStringLiteral("OKOD"); // the family's codes: table and key
    aralik(QStringLiteral("Cari Kodu"), "edtKodu1", "edtKodu2", edtKodu1, edtKodu2, QStringLiteral("KART"), QStringLiteral("KODU"));
    aralik(QStringLiteral("Semt"), "edtSemt1", "edtSemt2", edtSemt1, edtSemt2, QStringLiteral("SEMT"), QStringLiteral("SEMT"));
    aralik(QStringLiteral("Şehir"), "edtSehir1", "edtSehir2", edtSehir1, edtSehir2, QStringLiteral("SEHIR"), QStringLiteral("SEHIR"));
    aralik(QStringLiteral("Özel Kod 1"), "edtOzel11", "edtOzel12", edtOzel11, edtOzel12, okod, okod, "MOZELKOD1");
    aralik(QStringLiteral("Özel Kod 2"), "edtOzel21", "edtOzel22", edtOzel21, edtOzel22, okod, okod, "MOZELKOD2");
    aralik(QStringLiteral("Özel Kod 3"), "edtOzel31", "edtOzel32", edtOzel31, edtOzel32, okod, okod, "MOZELKOD3");
    aralik(QStringLiteral("Sistem"), "edtSistem1", "edtSistem2", edtSistem1, edtSistem2, okod, okod, "KAZAN");
    aralik(QStringLiteral("Ürün"), "edtUrun1", "edtUrun2", edtUrun1, edtUrun2, okod, okod, "BRULOR");
    aralik(QStringLiteral("Marka"), "edtMarka1", "edtMarka2", edtMarka1, edtMarka2, okod, okod, "PANEL");
    aralik(QStringLiteral("Model"), "edtModel1", "edtModel2", edtModel1, edtModel2, okod, okod, "BOYLER");
    const auto serbest = [&](int r, QComboBox*& alan, QComboBox*& isaret, QLineEdit*& deger, const char* name) {
        ar->addWidget(new QLabel(QStringLiteral("C.Kart"), TabSorgu), r, 0);
        alan = new QComboBox(TabSorgu);
        isaret = new QComboBox(TabSorgu);
        deger = kutu(TabSorgu, name);
        ar->addWidget(alan, r, 1);
        ar->addWidget(isaret, r, 2);
        ar->addWidget(deger, r, 3);
    };
    // The ten ranges above have moved satir to 10, so the two free conditions take rows 10 and 11.
    // satir itself is not advanced here, hence the explicit + 1 on the second call.
    serbest(satir, cmbAlan1, cmbIsaret1, edtDeger1, "edtDeger1");
    serbest(satir + 1, cmbAlan2, cmbIsaret2, edtDeger2, "edtDeger2");
    sl->addLayout(ar, 1, 0, 1, 2);
    auto* anket = new QHBoxLayout;
    chkHicAnket = new QCheckBox(QStringLiteral("Hiç anket yapılmamış müşteriler"), TabSorgu);
    edtPeriyot = new QSpinBox(TabSorgu);
    edtPeriyot->setRange(0, 99);
    cmbPeriyot = new QComboBox(TabSorgu);
    cmbPeriyot->addItems({QStringLiteral("Gün"), QStringLiteral("Hafta"), QStringLiteral("Ay"), QStringLiteral("Yıl")});
    // Index 2 is "Ay", so the period is counted in months unless the user picks another unit.
    cmbPeriyot->setCurrentIndex(2);
    edtAnketForm = kutu(TabSorgu, "edtAnketForm");
    anket->addWidget(new QLabel(QStringLiteral("Anket"), TabSorgu));
    anket->addWidget(edtAnketForm);
    anket->addWidget(chkHicAnket);
    anket->addWidget(edtPeriyot);
    anket->addWidget(cmbPeriyot);
    anket->addStretch(1);
    sl->addLayout(anket, 2, 0, 1, 2);
    auto* komut = new QHBoxLayout;
    PrjListe = dugme(TabSorgu, "PrjListe", QStringLiteral("  Proje Oluştur  "));
    ToolButton3 = dugme(TabSorgu, "ToolButton3", QStringLiteral("Vazgeç"));
    komut->addWidget(PrjListe);
    komut->addWidget(ToolButton3);
    komut->addStretch(1);
    sl->addLayout(komut, 3, 0, 1, 2);
    sl->setRowStretch(4, 1);

    // The active project.
    TabIslemler = new QWidget;
    auto* il = new QVBoxLayout(TabIslemler);
    auto* nav = new QHBoxLayout;
    YeniAnket = dugme(TabIslemler, "YeniAnket", QStringLiteral("Yeni Anket"));
    Degistir = dugme(TabIslemler, "Degistir", QStringLiteral("Değiştir"));
    ListeAnaliz = dugme(TabIslemler, "ListeAnaliz", QStringLiteral("Liste Analiz"));
    KaraListe = dugme(TabIslemler, "KaraListe", QStringLiteral("Kara Liste"));
    Tamamlandi = dugme(TabIslemler, "Tamamlandi", QStringLiteral("Tamamlandı"));
    // The buttons appear in the order of this list.
    for (QToolButton* b : {YeniAnket, Degistir, ListeAnaliz, KaraListe, Tamamlandi}) nav->addWidget(b);
    nav->addStretch(1);
    lblListelenen = new QLabel(TabIslemler);
    lblToplam = new QLabel(TabIslemler);
    lblYapilan = new QLabel(TabIslemler);
    nav->addWidget(new QLabel(QStringLiteral("Listelenen Kayıt :"), TabIslemler));
    nav->addWidget(lblListelenen);
    nav->addWidget(new QLabel(QStringLiteral("Toplam Kayıt :"), TabIslemler));
    nav->addWidget(lblToplam);
    nav->addWidget(new QLabel(QStringLiteral("Yapılan Anket :"), TabIslemler));
    nav->addWidget(lblYapilan);
    il->addLayout(nav);
    cxGrid = new DataGrid(TabIslemler);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    il->addWidget(cxGrid, 3);
    il->addWidget(new QLabel(QStringLiteral("Yapılan Anketler"), TabIslemler));
    DBGridAnket = new DataGrid(TabIslemler);
    DBGridAnket->setObjectName(QStringLiteral("DBGridAnket"));
    il->addWidget(DBGridAnket, 2);

    PageControl1->addTab(TabSorgu, QStringLiteral("Sorgu"));
    PageControl1->addTab(TabIslemler, QStringLiteral("İşlemler"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(header);
    layout->addWidget(PageControl1, 1);
    resize(1100, 700);

    // Routes a button click to a member function through guarded, so every button of the form gets
    // the same wrapping.
    const auto on = [this](QToolButton* b, void (Tfanketyonet::*h)()) {
        connect(b, &QToolButton::clicked, this, guarded([this, h] { (this->*h)(); }));
    };
    on(tbYeni, &Tfanketyonet::tbYeniClick);
    on(tbIptal, &Tfanketyonet::tbIptalClick);
    on(tbGeriAl, &Tfanketyonet::tbGeriAlClick);
    on(tbProjeSec, &Tfanketyonet::tbProjeSecClick);
    on(tbCikis, &Tfanketyonet::tbCikisClick);
    on(PrjListe, &Tfanketyonet::PrjListeClick);
    on(ToolButton3, &Tfanketyonet::ToolButton3Click);
    on(YeniAnket, &Tfanketyonet::dxNavBar1YeniAnketClick);
    on(Degistir, &Tfanketyonet::dxNavBar1DegistirClick);
    on(ListeAnaliz, &Tfanketyonet::dxNavBar1ListeAnalizClick);
    on(KaraListe, &Tfanketyonet::dxNavBar1KaraListeClick);
    on(Tamamlandi, &Tfanketyonet::dxNavBar1TamamlandiClick);
    // activated is emitted only when the user picks an entry, not by setCurrentIndex, so code that
    // sets the month has to call cmbDonemSelect itself. textChanged of the year also fires on
    // setText.
    connect(cmbDonem, &QComboBox::activated, this, guarded([this] { cmbDonemSelect(); }));
    connect(edtYil, &QLineEdit::textChanged, this, guarded([this] { edtYilChange(); }));
    cxGrid->setRowColorHook(&Tfanketyonet::cxGridcvPeopleCustomDrawCell);
    connect(cxGrid, &DataGrid::activated, this, guarded([this] { cxGridDBTableView1DblClick(); }));
    connect(cxGrid, &DataGrid::currentRecordChanged, this, guarded([this] { dsSorguDataChange(); }));
    connect(DBGridAnket, &DataGrid::activated, this, guarded([this] { DBGridAnketDblClick(); }));
}

// The datasets are members and are destroyed before the child widgets, which the QWidget base
// class deletes last. The grids therefore have to let go of them here, or they would be left
// pointing to destroyed datasets.
Tfanketyonet::~Tfanketyonet()
{
    cxGrid->setDataSet(nullptr);
    DBGridAnket->setDataSet(nullptr);
}

// Each user has a file of their own: user code X gives XDefEkrAnketYonet.txt in the system folder.
QString Tfanketyonet::dosyaYolu()
{
    const Session& s = session();
    return QDir(s.SistemKlasoru).filePath(s.KullaniciKodu + QStringLiteral("DefEkrAnketYonet.txt"));
}

// Prepares the form for use and must run after YetkiliServisModu is set. It starts from the state
// without a project, and reopens the remembered project only if the file holds a positive number.
void Tfanketyonet::MasterShow()
{
    Database& db = dbDeri().connection();
    aktifProje(0);
    // Limits an edit to the column length recorded in YSAHA. A length of 0, or one that does not
    // convert to a number, leaves the edit's limit unchanged.
    const auto genislik = [](QLineEdit* e, const char* table, const char* field) {
        const int boy = u4DegerOku(QStringLiteral("YSAHA"), QStringLiteral("BOY"),
                                   QStringLiteral("DOSYA='%1' AND SADI='%2'").arg(QLatin1String(table), QLatin1String(field)))
                            .toInt();
        if (boy > 0) e->setMaxLength(boy);
    };
    if (YetkiliServisModu) genislik(edtYsKodu, "KART", "KODU");
    genislik(edtFormNo, "ANKETPRJM", "FORMNO");
    for (QLabel* l : {lblListelenen, lblToplam, lblYapilan}) l->setText(QStringLiteral("0"));
    GridDef anketShape;
    QString title, columns;
    u4ListeSahaYapBag(&anketShape, QStringLiteral("L_SORUFORMM"), title, columns, db);
    DBGridAnket->setGridDef(anketShape);
    // Only the project page is shown at first; the criteria page appears when tbYeniClick opens
    // it.
    PageControl1->setTabVisible(0, false);
    PageControl1->setTabVisible(1, true);
    PageControl1->setCurrentIndex(1);
    // The project active when the screen was closed last.
    QFile f(dosyaYolu());
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        bool ok = false;
        // The first line is the label text FormClose wrote. It is blank when no project was
        // active, the conversion then fails and the form stays without a project.
        const double no = QString::fromUtf8(f.readLine()).trimmed().toDouble(&ok);
        if (ok && no > 0) aktifProje(no);
    }
    const FreeConditionBuilder alanlar(db, QStringLiteral("KART"));
    fillFreeConditionCombos(cmbAlan1, cmbIsaret1, alanlar, QStringLiteral("ADRES"));
    fillFreeConditionCombos(cmbAlan2, cmbIsaret2, alanlar, QStringLiteral("TELEFON"));
    lstDurum->clear();
    {
        // The codes A, B and * are left out of the list, so they can never be ticked as a status
        // for a new project.
        Query q(db, QStringLiteral("SELECT OKOD, ACIKLAMA FROM OKOD WHERE FALAN='ISLAH' AND OKOD NOT IN ('A','B','*') ORDER BY OKOD"));
        q.exec();
        while (q.next()) {
            auto* item = new QListWidgetItem(q.value(0).toString() + QStringLiteral(" (") + q.value(1).toString() + u')',
                                             lstDurum);
            // The visible text joins code and description, so the bare code is kept in the item's
            // data, where kriter() reads it.
            item->setData(Qt::UserRole, q.value(0).toString());
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Every status starts ticked, so the user narrows the selection by unticking.
            item->setCheckState(Qt::Checked);
        }
    }
    GridDef shape;
    u4ListeSahaYapBag(&shape, QStringLiteral("L_KART"), title, columns, db);
    // The layout's computed columns (the balance) are read with the customers.
    kartHesaplanan.clear();
    for (const GridColumnDef& c : shape.columns) {
        // An expression that differs from the field name marks a computed column. Each one is
        // added with a leading comma because grid_refresh puts the text directly behind the last
        // column of its SELECT list.
        const QString ifade = detail::listeSahaIfadesi(c.fieldName, QStringLiteral("K"), false);
        if (ifade != c.fieldName) kartHesaplanan += QStringLiteral(", ") + ifade;
    }
    GridColumnDef cnt;
    cnt.caption = QStringLiteral("Müşteri Sayısı");
    cnt.fieldName = cnt.source = QStringLiteral("ANKETCNT");
    GridColumnDef tekn;
    // The technician's name is not part of the customer layout; it comes from the TEKNADI alias in
    // the query of grid_refresh and is appended as the last column.
    tekn.caption = QStringLiteral("Giden Teknisyen");
    tekn.fieldName = tekn.source = QStringLiteral("TEKNADI");
    tekn.width = 100;
    shape.columns << tekn;
    cxGrid->setGridDef(shape);
    // Managers see the buttons for new, cancel and the black list. The handlers of these buttons
    // test Yonetici again, so hiding them is not the only check.
    Yonetici = u4AltYetkiKontrol(kModul, QStringLiteral("ANKPRJYONETICI"), false);
    tbYeni->setVisible(Yonetici);
    tbIptal->setVisible(Yonetici);
    KaraListe->setVisible(Yonetici);
    lblYsKodu->setVisible(YetkiliServisModu);
    edtYsKodu->setVisible(YetkiliServisModu);
    (void)cnt; // counted on the grid's query, not shown
}

// Empty label text converts to 0, which stands for "no project" throughout the form.
double Tfanketyonet::aktifProjeNo() const
{
    return lblProjeNo->text().toDouble();
}

// Makes a project the active one, or clears the form when the number is 0 or less. It is also the
// way back from the criteria page, since it enables the buttons and switches the tabs.
void Tfanketyonet::aktifProje(double no)
{
    Database& db = dbDeri().connection();
    if (no <= 0) {
        for (QLabel* l : {lblProjeNo, lblProjeAdi, lblForm, lblAnketor}) l->clear();
        aktifFormNo.clear();
        aktifKno.clear();
        // The labels are already empty at this point, and true makes the list load without rows.
        grid_refresh(true);
        return;
    }
    // The joins to the form and the user are outer joins, so a project whose form or surveyor
    // record is gone can still be opened, with the text for it left blank.
    Query q(db, QStringLiteral("SELECT M.ANKPRJMNO, M.PROJEADI, M.FORMNO, M.KNO, F.ACIKLAMA, U.ADI FROM ANKETPRJM M "
                               "LEFT JOIN SORUFORM F ON F.FORMNO=M.FORMNO LEFT JOIN KULLAN U ON U.KNO=M.KNO "
                               "WHERE M.ANKPRJMNO=:NO"));
    q.bind(QStringLiteral("NO"), no);
    q.exec();
    if (q.next()) {
        // The number is written as an integer because aktifProjeNo reads it back from the text.
        // Formatting the double directly would keep six digits only: 1234567 would become
        // 1.23457e+06 and point to another project.
        lblProjeNo->setText(QString::number(qint64(no)));
        lblProjeAdi->setText(q.value(1).toString());
        aktifFormNo = q.value(2).toString();
        aktifKno = q.value(3).toString();
        lblForm->setText(q.value(4).toString());
        lblAnketor->setText(q.value(5).toString());
    }
    // Ends the read before the next calls work on the same connection.
    q.raw().finish();
    anketKayipMusterileriSil(db);
    // Reads the project number from the label, so it has to come after the labels are filled.
    grid_refresh();
    tbYeni->setEnabled(true);
    tbIptal->setEnabled(true);
    // The project page is shown and made current before the criteria page is hidden, so a visible
    // page is there at each step.
    PageControl1->setTabVisible(1, true);
    PageControl1->setCurrentIndex(1);
    PageControl1->setTabVisible(0, false);
}

// Gives an empty string when the list is closed or has no rows. Callers use that as the test for
// "no customer selected".
QString Tfanketyonet::seciliKodu() const
{
    return qSorgu.Active() && !qSorgu.IsEmpty() ? qSorgu.FieldByName(QStringLiteral("KODU")).asString() : QString();
}

// Saves the current customer to the project, reloads the customer list and goes back to that
// customer. With bos set the list keeps its columns but has no rows.
void Tfanketyonet::grid_refresh(bool bos)
{
    Database& db = dbDeri().connection();
    // The project number comes from the open row and not from the label, because aktifProje may
    // already have changed the label to the next project. The customer is thus stored with the
    // project the row belongs to.
    if (const QString kod = seciliKodu(); !kod.isEmpty())
        db.exec(QStringLiteral("UPDATE ANKETPRJM SET AKTIFKOD=:K WHERE ANKPRJMNO=:NO"),
                {{QStringLiteral("K"), kod}, {QStringLiteral("NO"), qSorgu.FieldByName(QStringLiteral("ANKPRJMNO")).value()}});
    // Without a project the query gets the condition 1=0, which returns the columns but no rows.
    const double no = bos ? 0 : aktifProjeNo();
    // The grid is detached before the query is closed and given new SQL, and attached again once
    // it is open.
    cxGrid->setDataSet(nullptr);
    qSorgu.Close();
    // The technician's name and the sheet count joined once for the whole list (PERS by its key).
    qSorgu.SQL = QStringLiteral(
                     "SELECT K.*, H.ANKPRJMNO, H.ANKETYAP, H.AFIS, H.TEKN, M.AKTIFKOD, P.ADSOYAD AS TEKNADI, "
                     "COALESCE(S.ANKETCNT, 0) AS ANKETCNT%3 "
                     "FROM ANKETPRJM M JOIN ANKETPRJH H ON H.ANKPRJMNO=M.ANKPRJMNO JOIN ARZ A ON A.AFIS=H.AFIS "
                     "JOIN KART K ON K.KODU=H.KODU LEFT JOIN PERS P ON P.PKODU=A.TEKN%1 "
                     "LEFT JOIN (SELECT KODU, COUNT(*) AS ANKETCNT FROM SORUFORMM WHERE ANKPRJMNO=:NO2 GROUP BY KODU) S "
                     "ON S.KODU=H.KODU WHERE H.ANKETYAP='E' AND H.ANKPRJMNO=:NO%2 ORDER BY K.KODU")
                     .arg(YetkiliServisModu ? QStringLiteral(" AND P.YSKODU=A.YSKODU") : QString(),
                          no > 0 ? QString() : QStringLiteral(" AND 1=0"), kartHesaplanan);
    // Both parameters are the same project number. NO2 restricts the sheet count to this project,
    // so a customer surveyed under another project still counts 0 here.
    qSorgu.Parameters = {{QStringLiteral("NO"), no}, {QStringLiteral("NO2"), no}};
    qSorgu.Open();
    cxGrid->setDataSet(&qSorgu);
    qSorguAfterOpen();
    if (!qSorgu.IsEmpty()) {
        // AKTIFKOD comes from the project record and is the same on every row, so it can be read
        // from the current one before the search starts.
        const QString aktif = qSorgu.FieldByName(QStringLiteral("AKTIFKOD")).asString().trimmed();
        qSorgu.First();
        // The search takes the first code that begins with the remembered one. As the rows are
        // sorted by code, 120 is met before 1201; if 120 has left the list, the search stops at
        // 1201.
        if (!aktif.isEmpty())
            for (; !qSorgu.Eof(); qSorgu.Next())
                if (qSorgu.FieldByName(QStringLiteral("KODU")).asString().startsWith(aktif, Qt::CaseInsensitive)) break;
        // Nothing matched and the loop ran off the end, so the list goes back to its first row.
        if (qSorgu.Eof()) qSorgu.First();
    }
    // Loads the lower list for the row that is now current, also when the list came back empty.
    dsSorguDataChange();
}

// Reloads the customers, since a new sheet changes the counts and the row colour. The reload also
// refills qAnket for the current customer, and only then can the sheet just edited be found in it.
void Tfanketyonet::anketFormuKapandi(double AnketNo)
{
    grid_refresh();
    if (AnketNo > 0 && qAnket.Active()) qAnket.Locate(QStringLiteral("ANKETNO"), AnketNo);
}

// Updates the three counters and decides whether the project may be completed. It must run after
// qSorgu is open, since it takes the row count from there.
void Tfanketyonet::qSorguAfterOpen()
{
    Database& db = dbDeri().connection();
    const double no = aktifProjeNo();
    const Params p{{QStringLiteral("NO"), no}};
    lblListelenen->setText(QString::number(qSorgu.RecordCount()));
    // Counts every line of the project, also those whose ANKETYAP is not E, so it can be higher
    // than the listed count.
    lblToplam->setText(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANKETPRJH WHERE ANKPRJMNO=:NO"), p).toString());
    // Counts customers with at least one sheet, not the sheets: a customer surveyed twice in this
    // project adds 1.
    lblYapilan->setText(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANKETPRJH H WHERE H.ANKPRJMNO=:NO AND H.ANKETYAP='E' "
                                                 "AND EXISTS (SELECT 1 FROM SORUFORMM S WHERE S.KODU=H.KODU "
                                                 "AND S.ANKPRJMNO=H.ANKPRJMNO)"),
                                  p)
                            .toString());
    // With 12 customers listed and 12 surveyed anyone may complete the project; with 11 surveyed
    // only a manager may. An empty list blocks it for both.
    Tamamlandi->setEnabled(!qSorgu.IsEmpty() && (lblListelenen->text() == lblYapilan->text() || Yonetici));
}

void Tfanketyonet::dsSorguDataChange()
{
    detay_refresh();
}

// Shows the surveys of the selected customer from all projects, newest first, because the query
// does not filter by project. The grid is detached while the query is changed.
void Tfanketyonet::detay_refresh()
{
    DBGridAnket->setDataSet(nullptr);
    qAnket.Close();
    qAnket.SQL = QStringLiteral("SELECT * FROM SORUFORMM WHERE KODU=:KODU ORDER BY TARIH DESC, ANKETNO DESC");
    qAnket.Parameters = {{QStringLiteral("KODU"), seciliKodu()}};
    if (!qAnket.FindField(QStringLiteral("TARIH"))) qAnket.addField(QStringLiteral("TARIH"), u'D'); // SQLite gives text
    qAnket.Open();
    DBGridAnket->setDataSet(&qAnket);
}

// Colours the rows of customers who already have a sheet in this project; nullopt leaves the other
// rows in their normal colours.
std::optional<RowColors> Tfanketyonet::cxGridcvPeopleCustomDrawCell(const RowValues& satir)
{
    if (satir.value(QStringLiteral("ANKETCNT")).toInt() > 0) return RowColors{QColor(Qt::red), QColor(Qt::white)};
    return std::nullopt;
}

// Opens the criteria page with values suggested by the active project: its user and form code, and
// the year, month and service code found in its name. Without a "/" in the name, today's year and
// month are used.
void Tfanketyonet::tbYeniClick()
{
    if (!Yonetici) {
        u4Uyari(kYetkiYok);
        return;
    }
    // Both stay disabled while criteria are being entered; aktifProje enables them again when it
    // loads a project.
    tbYeni->setEnabled(false);
    tbIptal->setEnabled(false);
    edtKno->setText(aktifKno);
    edtYsKodu->clear();
    const QDate bugun = QDate::currentDate();
    int yil = bugun.year();
    int ay = bugun.month();
    const QString ad = lblProjeAdi->text();
    // A name such as "2024 Mart / S01" is cut at the slash. The left part gives the year 2024 and
    // the month text "Mart", the right part gives the service code S01.
    if (const qsizetype bolu = ad.indexOf(u'/'); bolu >= 0) {
        const QString once = ad.left(bolu).trimmed();
        bool ok = false;
        const int y = once.section(u' ', 0, 0).toInt(&ok);
        if (ok) yil = y;
        // The text after the first space has to equal a combo entry exactly. Found at index 2 it
        // gives month 3; when it is not found, the current month stays.
        const int i = cmbDonem->findText(once.section(u' ', 1).trimmed());
        if (i >= 0) ay = i + 1;
        edtYsKodu->setText(ad.mid(bolu + 1).trimmed());
    }
    edtYil->setText(QString::number(yil));
    cmbDonem->setCurrentIndex(ay - 1);
    // The call is needed because setCurrentIndex does not emit activated. The year change above
    // has already recalculated the dates, but with the month that was selected before.
    cmbDonemSelect();
    edtFormNo->setText(aktifFormNo);
    // The criteria page is shown first and the project page hidden last, the reverse of what
    // aktifProje does.
    PageControl1->setTabVisible(0, true);
    PageControl1->setCurrentIndex(0);
    PageControl1->setTabVisible(1, false);
    edtFormNo->setFocus();
}

// Both dates are cleared first, so without a chosen month they stay empty and no dates of an
// earlier choice remain.
void Tfanketyonet::cmbDonemSelect()
{
    edtTarih1->setDate(QDate());
    edtTarih2->setDate(QDate());
    if (cmbDonem->currentIndex() < 0) return;
    const auto [a, b] = anketDonemTarihleri(edtYil->text().trimmed().toInt(), cmbDonem->currentIndex() + 1);
    edtTarih1->setDate(a);
    edtTarih2->setDate(b);
}

// Runs on each keystroke, so the dates follow while the year is still being typed; text that is
// not a number counts as year 0.
void Tfanketyonet::edtYilChange()
{
    cmbDonemSelect();
}

// Collects the criteria page into one value for anketProjeOlustur, without checking or changing
// anything on the form.
AnketKriter Tfanketyonet::kriter() const
{
    AnketKriter k;
    k.yetkiliServisModu = YetkiliServisModu;
    k.kno = edtKno->text().trimmed();
    k.formNo = edtFormNo->text().trimmed();
    k.ysKodu = edtYsKodu->text().trimmed();
    k.yil = edtYil->text().trimmed().toInt();
    // With no month selected the name is left empty, in step with the empty dates.
    k.ayAdi = cmbDonem->currentIndex() >= 0 ? cmbDonem->currentText() : QString();
    k.tarih1 = edtTarih1->date();
    k.tarih2 = edtTarih2->date();
    for (int i = 0; i < lstDurum->count(); ++i)
        if (lstDurum->item(i)->checkState() == Qt::Checked) k.durumlar << lstDurum->item(i)->data(Qt::UserRole).toString();
    k.kodu1 = edtKodu1->text();
    k.kodu2 = edtKodu2->text();
    k.semt1 = edtSemt1->text();
    k.semt2 = edtSemt2->text();
    k.sehir1 = edtSehir1->text();
    k.sehir2 = edtSehir2->text();
    k.ozel11 = edtOzel11->text();
    k.ozel12 = edtOzel12->text();
    k.ozel21 = edtOzel21->text();
    k.ozel22 = edtOzel22->text();
    k.ozel31 = edtOzel31->text();
    k.ozel32 = edtOzel32->text();
    k.sistem1 = edtSistem1->text();
    k.sistem2 = edtSistem2->text();
    k.urun1 = edtUrun1->text();
    k.urun2 = edtUrun2->text();
    k.marka1 = edtMarka1->text();
    k.marka2 = edtMarka2->text();
    k.model1 = edtModel1->text();
    k.model2 = edtModel2->text();
    // Each free condition is passed as field, operator and value. The field comes from
    // freeConditionField and not from the visible text of the combo.
    k.serbest1 = {freeConditionField(cmbAlan1), cmbIsaret1->currentText(), edtDeger1->text()};
    k.serbest2 = {freeConditionField(cmbAlan2), cmbIsaret2->currentText(), edtDeger2->text()};
    k.hicAnketYapilmamis = chkHicAnket->isChecked();
    // "Never surveyed" overrides the period: the number is passed as 0 even if the spin box shows
    // another value.
    k.periyot = k.hicAnketYapilmamis ? 0 : edtPeriyot->value();
    k.periyotBirimi = cmbPeriyot->currentText();
    k.anketFormu = edtAnketForm->text();
    return k;
}

// Creates a project from the criteria and opens it. Questions that come up on the way are put to
// the user through the callback, which returns true only for yes.
void Tfanketyonet::PrjListeClick()
{
    if (!Yonetici) {
        u4Uyari(kYetkiYok);
        return;
    }
    const double no = anketProjeOlustur(dbDeri().connection(), kriter(), [](const QString& soru) {
        return u4Mesaj(soru, QStringLiteral("Uyarı"), 1) == mrYes;
    });
    // Without a new project number the criteria page stays open with its entries, so the user can
    // change them and try again.
    if (no > 0) aktifProje(no);
}

// Loading the active project again is what closes the criteria page and enables the toolbar
// buttons.
void Tfanketyonet::ToolButton3Click()
{
    if (aktifProjeNo() > 0) aktifProje(aktifProjeNo());
}

void Tfanketyonet::tbIptalClick()
{
    if (!Yonetici) {
        u4Uyari(kYetkiYok);
        return;
    }
    const double no = aktifProjeNo();
    if (no <= 0) return;
    if (u4Mesaj(QStringLiteral("Bu projeyi silmek istediğinizden emin misiniz?"), QStringLiteral("Uyarı"), 1) != mrYes) return;
    // Closing the list first also matters for aktifProje(0) below: with qSorgu closed, seciliKodu
    // is empty, so grid_refresh does not try to store a customer for the project just cancelled.
    cxGrid->setDataSet(nullptr);
    qSorgu.Close();
    anketProjeIptal(dbDeri().connection(), no);
    aktifProje(0);
}

namespace {
// Builds the SELECT for the project lookups, either the completed or the open projects. Users who
// are not managers get only the projects assigned to them.
QString projeListesi(bool tamamlanan, bool yonetici)
{
    QString sql = QStringLiteral("SELECT SUBSTR(F.ACIKLAMA,1,30) AS \"Anket Adı\", SUBSTR(U.ADI,1,30) AS \"Anketör Adı\", "
                                 "M.PROJEADI AS \"Proje Adı\", M.ANKPRJMNO FROM ANKETPRJM M "
                                 "LEFT JOIN SORUFORM F ON F.FORMNO=M.FORMNO LEFT JOIN KULLAN U ON U.KNO=M.KNO WHERE ");
    // A project that was never completed may hold NULL here. NULL<>'E' is not true in SQL, so
    // without COALESCE such projects would be missing from the open list.
    sql += tamamlanan ? QStringLiteral("M.TAMAMLANDI='E'") : QStringLiteral("COALESCE(M.TAMAMLANDI,'')<>'E'");
    // The user code is quoted as a literal: the lookup runs a whole statement without parameters.
    if (!yonetici) sql += QStringLiteral(" AND M.KNO='") + QString(session().KullaniciKodu).replace(u'\'', QStringLiteral("''")) + u'\'';
    return sql + QStringLiteral(" ORDER BY M.ANKPRJMNO");
}
} // namespace

// A blank result means nothing was chosen, and the active project stays as it is.
void Tfanketyonet::tbProjeSecClick()
{
    QString sonuc;
    u4listAc(QStringLiteral("ANKETPRJM"), QString(), QString(), QStringLiteral("ANKPRJMNO"), QStringLiteral("ANKPRJMNO"),
             projeListesi(false, Yonetici), nullptr, QString(), QString(), QStringLiteral("Anket Proje Listesi"), sonuc);
    if (!sonuc.trimmed().isEmpty()) aktifProje(sonuc.toDouble());
}

// Opens a completed project again after a confirmation. It does not become the active one; the
// user picks it afterwards with tbProjeSec, where it is listed again.
void Tfanketyonet::tbGeriAlClick()
{
    QString sonuc;
    u4listAc(QStringLiteral("ANKETPRJM"), QString(), QString(), QStringLiteral("ANKPRJMNO"), QStringLiteral("ANKPRJMNO"),
             projeListesi(true, Yonetici), nullptr, QString(), QString(), QStringLiteral("Kapatılan Anket Proje Listesi"),
             sonuc);
    if (sonuc.trimmed().isEmpty()) return;
    if (u4Mesaj(QStringLiteral("Seçilen tamamlanmış proje tekrar açılacak, devam etmek istediğinize emin misiniz?"),
                QStringLiteral("Soru"), 1) != mrYes)
        return;
    // The empty string counts as open in projeListesi, just like NULL.
    dbDeri().connection().exec(QStringLiteral("UPDATE ANKETPRJM SET TAMAMLANDI='' WHERE ANKPRJMNO=:NO"),
                               {{QStringLiteral("NO"), sonuc.toDouble()}});
}

// Marks the project as completed and leaves the form without a project. Who may do this is decided
// in qSorguAfterOpen, which enables or disables the button.
void Tfanketyonet::dxNavBar1TamamlandiClick()
{
    const double no = aktifProjeNo();
    if (no <= 0) return;
    if (u4Mesaj(QStringLiteral("Proje kapatılacaktır. Devam etmek istediğinizden emin misiniz?"), QStringLiteral("Soru"), 1) !=
        mrYes)
        return;
    dbDeri().connection().exec(QStringLiteral("UPDATE ANKETPRJM SET TAMAMLANDI='E' WHERE ANKPRJMNO=:NO"),
                               {{QStringLiteral("NO"), no}});
    aktifProje(0);
}

// Opens a blank sheet for the selected customer. A customer who already has a sheet in this
// project can be surveyed again, but only after the user agrees.
void Tfanketyonet::dxNavBar1YeniAnketClick()
{
    if (seciliKodu().isEmpty()) return;
    if (qSorgu.FieldByName(QStringLiteral("ANKETCNT")).asInteger() > 0 &&
        u4Mesaj(QStringLiteral("Belirtilen müşteriye bu anket projesi kapsamında anket yapılmıştır.\r\nDevam etmek istiyor musunuz?"),
                QStringLiteral("Soru"), 1) != mrYes)
        return;
    // The new sheet is given the AFIS of the row, the project, its form code and the customer, so
    // it belongs to this project line from the start.
    SoruformMAc(false, true, anketFiltresi(true), this, true, QStringLiteral("1"),
                qSorgu.FieldByName(QStringLiteral("AFIS")).asFloat(), aktifProjeNo(), aktifFormNo, seciliKodu(), QString());
}

// Swaps the selected customer for another one. It is refused once a sheet exists in this project,
// because that sheet is tied to the customer.
void Tfanketyonet::dxNavBar1DegistirClick()
{
    const QString kodu = seciliKodu();
    if (kodu.isEmpty()) return;
    if (qSorgu.FieldByName(QStringLiteral("ANKETCNT")).asInteger() >= 1) {
        u4Uyari(QStringLiteral("Belirtilen müşteriye zaten anket yapılmış.\r\nDeğiştirme işlemi yapamazsınız."));
        return;
    }
    if (u4Mesaj(QStringLiteral("Belirtilen müşteriyi değiştirmek istediğinize emin misiniz?"), QStringLiteral("Soru"), 1) != mrYes)
        return;
    // The black list question is passed as a callback, so anketMusteriDegistir decides whether and
    // when it is asked. An empty return value means there is no new customer to show.
    const QString yeni = anketMusteriDegistir(dbDeri().connection(), aktifProjeNo(), kodu, [] {
        return u4Mesaj(QStringLiteral("Belirtilen müşteriyi \"Anket Yapılmayacaklar Listesi\"ne eklemek istiyor musunuz?"),
                       QStringLiteral("Soru"), 1) == mrYes;
    });
    if (yeni.isEmpty()) return;
    grid_refresh();
    // grid_refresh goes back to the customer that was current before the swap, so the new one has
    // to be located separately.
    qSorgu.Locate(QStringLiteral("KODU"), yeni);
}

// Hands the customer list to the cube analysis. The query is opened a second time, so reading it
// there does not move the current row of the grid.
void Tfanketyonet::dxNavBar1ListeAnalizClick()
{
    if (!qSorgu.Active() || qSorgu.IsEmpty()) return;
    // Held in a member because the analysis receives only a plain pointer: the dataset must
    // outlive this handler. The next click replaces it.
    qSorguCube = std::make_unique<QueryDataSet>(&dbDeri().connection(), qSorgu.SQL);
    qSorguCube->Parameters = qSorgu.Parameters;
    qSorguCube->Open();
    // The grid's columns and the hidden sheet count; no binary or date-time fields.
    QList<GridColumnDef> kolonlar = cxGrid->gridDef().columns;
    GridColumnDef cnt;
    cnt.caption = QStringLiteral("Müşteri Sayısı");
    cnt.fieldName = QStringLiteral("ANKETCNT");
    kolonlar << cnt;
    QStringList alanlar, basliklar;
    QList<TDimSumType> roller;
    QList<TDimGroup> yerler;
    QList<TFunctionTipleri> islevler;
    // The five lists run in parallel, so each column kept must add exactly one entry to each of
    // them; a skipped column adds none.
    for (const GridColumnDef& c : kolonlar) {
        const Field* f = qSorguCube->FindField(c.fieldName);
        // Columns the query does not return are passed over too, and a field that appears twice in
        // the layout is taken once.
        if (!f || f->DataType == u'R' || f->DataType == u'D' || alanlar.contains(f->FieldName)) continue;
        alanlar << f->FieldName;
        basliklar << c.caption;
        roller << (f->FieldName == QLatin1String("ANKETCNT") ? dsSummary : dsDimension);
        // The first column kept becomes the row area and the later ones go to the page area: KODU,
        // ADI and ANKETCNT would give dgRow, dgPage, dgPage.
        yerler << (yerler.isEmpty() ? dgRow : dgPage);
        islevler << ftCount;
    }
    cubeAnalizAcSeam()(qSorguCube.get(), windowTitle(), alanlar, basliklar, roller, yerler, islevler, this);
}

void Tfanketyonet::dxNavBar1KaraListeClick()
{
    if (!Yonetici) {
        u4Uyari(kYetkiYok);
        return;
    }
    anketkaralisteAc();
}

// Opens the customer card on this one record. The card type is taken from the CKP field of the
// row.
void Tfanketyonet::cxGridDBTableView1DblClick()
{
    const QString kodu = seciliKodu();
    if (kodu.isEmpty()) return;
    openDeclaredForm(
        QStringLiteral("Tfcarikart2"),
        oneRecord(QStringLiteral("KODU"), kodu,
                  {.kod = kodu,
                   .owner = this,
                   .ek = {{QStringLiteral("kartTipi"), qSorgu.FieldByName(QStringLiteral("CKP")).asString()},
                          {QStringLiteral("ckpFiltre"), true}}}));
}

// Opens an existing sheet. The filter on ANKETNO selects it, so AFIS, form code and customer are
// passed empty here, unlike for a new sheet.
void Tfanketyonet::DBGridAnketDblClick()
{
    if (!qAnket.Active() || qAnket.IsEmpty()) return;
    const double no = qAnket.FieldByName(QStringLiteral("ANKETNO")).asFloat();
    // The number goes into the filter as an integer, since a double could be written with an
    // exponent and lose digits.
    SoruformMAc(false, false, QStringLiteral("ANKETNO=") + QString::number(qint64(no)), this, true, QStringLiteral("1"), 0,
                aktifProjeNo(), QString(), QString(), QString());
}

// Saves what the next session needs: the project number in the user's file and the current
// customer in the project row. MasterShow and grid_refresh read them back.
void Tfanketyonet::FormClose()
{
    // The state is written once even if the close event arrives again.
    if (m_kapandi) return;
    m_kapandi = true;
    QDir().mkpath(QFileInfo(dosyaYolu()).absolutePath());
    QFile f(dosyaYolu());
    // Truncate replaces the old number. Without an active project an empty line is written, so the
    // next start opens none.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        QTextStream(&f) << lblProjeNo->text() << '\n';
    if (const QString kod = seciliKodu(); !kod.isEmpty())
        dbDeri().connection().exec(QStringLiteral("UPDATE ANKETPRJM SET AKTIFKOD=:K WHERE ANKPRJMNO=:NO"),
                                   {{QStringLiteral("K"), kod}, {QStringLiteral("NO"), aktifProjeNo()}});
}

// The state has to be saved before the base class handles the event, because the form is deleted
// after an accepted close.
void Tfanketyonet::closeEvent(QCloseEvent* e)
{
    guarded([this] { FormClose(); })();
    QWidget::closeEvent(e);
}

// Escape takes the same way as the exit button: close() raises the close event, which saves the
// state.
void Tfanketyonet::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Tfanketyonet::tbCikisClick()
{
    close();
}

Tfanketyonet* anketyonetAc(bool YetkiliServisModu)
{
    auto* f = openMdiForm<Tfanketyonet>(nullptr);
    // The mode must be set before MasterShow, which reads it for the service code field and,
    // through grid_refresh, for the technician join.
    f->YetkiliServisModu = YetkiliServisModu;
    f->MasterShow();
    return f;
}

// "Kara Liste": the customers not to be surveyed, with the time they were listed.
class Tfanketkaraliste : public QDialog {
public:
    explicit Tfanketkaraliste(QWidget* parent = nullptr) : QDialog(parent), liste(&dbDeri().connection())
    {
        setObjectName(QStringLiteral("Tfanketkaraliste"));
        setWindowTitle(QStringLiteral("Kara Liste"));
        auto* bar = new BilgiGirisBar(this);
        ToolButton3 = bar->addBarButton("ToolButton3", QStringLiteral("  Satır Ekle  "), QStyle::SP_FileIcon);
        ToolButton4 = bar->addBarButton("ToolButton4", QStringLiteral("Satır Sil"), QStyle::SP_TrashIcon);
        bar->addSeparator();
        ToolButton1 = bar->addBarButton("ToolButton1", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);
        DBGrid1 = new DataGrid(this);
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(bar);
        l->addWidget(DBGrid1, 1);
        resize(340, 480);
        connect(ToolButton3, &QToolButton::clicked, this, guarded([this] { ToolButton3Click(); }));
        connect(ToolButton4, &QToolButton::clicked, this, guarded([this] { ToolButton4Click(); }));
        connect(ToolButton1, &QToolButton::clicked, this, guarded([this] { reject(); }));
    }
    // The dataset member is destroyed before the child grid, so the grid has to let go of it
    // first.
    ~Tfanketkaraliste() override { DBGrid1->setDataSet(nullptr); }

    // Loads the list and lays out its two columns. It is also the refresh after a row is added or
    // deleted, so it has to work on a dataset that is already open.
    void FormShow()
    {
        DBGrid1->setDataSet(nullptr);
        liste.Close();
        liste.SQL = QStringLiteral("SELECT * FROM ANKETPRJKLIST ORDER BY KODU, TARIH");
        if (!liste.FindField(QStringLiteral("TARIH"))) liste.addField(QStringLiteral("TARIH"), u'D'); // SQLite gives text
        liste.Open();
        GridDef shape;
        GridColumnDef kodu;
        kodu.caption = QStringLiteral("Müşteri Kodu");
        kodu.fieldName = kodu.source = QStringLiteral("KODU");
        kodu.width = 180;
        GridColumnDef tarih;
        tarih.caption = QStringLiteral("Tarih");
        tarih.fieldName = tarih.source = QStringLiteral("TARIH");
        tarih.width = 107;
        shape.columns << kodu << tarih;
        DBGrid1->setGridDef(shape);
        DBGrid1->setDataSet(&liste);
    }
    // Adds the customer picked in the lookup; a blank result changes nothing.
    void ToolButton3Click()
    {
        QString kodu;
        u4listAc(QStringLiteral("KART"), QString(), QString(), QStringLiteral("KODU"), QStringLiteral("KODU"), QString(),
                 nullptr, QString(), QString(), QString(), kodu);
        if (kodu.trimmed().isEmpty()) return;
        anketKaraListeEkle(dbDeri().connection(), kodu.trimmed());
        FormShow();
    }
    // Deletes by the customer code of the current row after a confirmation, then reloads the list.
    void ToolButton4Click()
    {
        if (!liste.Active() || liste.IsEmpty()) return;
        if (u4Mesaj(QStringLiteral("Satır iptal edecek misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes) return;
        anketKaraListeSil(dbDeri().connection(), liste.FieldByName(QStringLiteral("KODU")).asString());
        FormShow();
    }

    QToolButton *ToolButton3, *ToolButton4, *ToolButton1;
    DataGrid* DBGrid1;
    QueryDataSet liste;

protected:
    // Ctrl+Delete does the same as the delete button. The other keys go to QDialog, which closes
    // the dialog on Escape.
    void keyPressEvent(QKeyEvent* e) override
    {
        guarded([&] {
            if (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier)) {
                ToolButton4Click();
                return;
            }
            QDialog::keyPressEvent(e);
        })();
    }
};

// Fills the list before the dialog is shown. The dialog lives on the stack, so it is gone when
// this function returns, and its result is not used: the changes are made while it is open.
void anketkaralisteAc()
{
    Tfanketkaraliste f;
    f.FormShow();
    dialogHost().modal(QStringLiteral("Tfanketkaraliste"), [&f] { return f.exec() == QDialog::Accepted ? mrOk : mrCancel; });
}

} // namespace vx
