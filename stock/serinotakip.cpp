/*
 * Traces serial numbers through stock movements on a form with two pages, one for the filters and
 * one for the results. ListeClick turns the filters into a query through seriNoTakipSorgusu, opens
 * it in Listele and shows the list; the current row's serial number then feeds hareketleriAc,
 * which fills the entry and exit grids below. The flag m_izle lets those two grids follow the list
 * only while the list page is in use. Each grid merely points at a data set the form owns, so it
 * is detached before its set is replaced or destroyed. MasterShow puts the form into its starting
 * state and serinotakipAc opens it with filters already filled in.
 */
#include "stock/serinotakip.h"

#include "framework/ortala.h"
#include "core/dataset/dbdataset.h"
#include "core/db/sqltext.h"
#include "core/dmderi.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/menu.h"
#include "framework/querypanel.h"
#include "framework/u4pencere.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// The document numbers of a line: its stock document and its waybill.
const QString kBelgeNolari = QStringLiteral(
    "(select F.EVRAKNO from STKFIS F where F.FISNO=H.FISNO) as FATNO,"
    " (select I.EVRAKNO from IRSM I where I.FISNO=H.IFISNO) as IRSNO");

// Both movement grids share this layout and differ only in the captions for the other party. The
// field names must match the columns selected in hareketleriAc, where FATNO and IRSNO come from
// kBelgeNolari.
DataGrid* hareketGrid(QWidget* parent, const char* name, const QString& kimKodu, const QString& kimFirma)
{
    auto* g = new DataGrid(parent);
    g->setObjectName(QLatin1String(name));
    GridDef d;
    auto col = [&d](const QString& caption, const char* field, int width) {
        GridColumnDef c;
        c.caption = caption;
        c.fieldName = QLatin1String(field);
        c.width = width;
        d.columns << c;
    };
    col(QStringLiteral("Tarih"), "TARIH", 130);
    col(kimKodu, "KODU", 90);
    col(kimFirma, "FIRMA", 200);
    col(QStringLiteral("Fat.No"), "FATNO", 90);
    col(QStringLiteral("İrs.No"), "IRSNO", 90);
    g->setGridDef(d);
    g->groupPanel()->hide();
    return g;
}

} // namespace

Tfserinotakip::Tfserinotakip(QWidget* parent) : ReportForm("fserinotakip", QStringLiteral("Seri No Takip"), Shape::Flush, parent)
{
    setListColour(*this);
    // The list is read before its page shows; Enter runs nothing, Esc the exit button.
    enterListe = false;
    layoutCode = QStringLiteral("L_STOKHAR_SER");
    dizaynBasligi = QStringLiteral("Seri No Listesi");
    // The button pointers are needed later, because MasterShow, ListeClick and CikisClick switch
    // these buttons on and off and change the exit button's caption.
    setToolBar({ReportButton::liste("btnListe").runs([this] { ListeClick(); }).into(&btnListe),
                ReportButton::rapor("btnRapor", QStringLiteral("     Rapor     ")).runs([this] { RaporClick(); })
                    .into(&btnRapor),
                ReportButton::listeDizayni("btnDizayn").runs([this] { DizaynClick(); }).into(&btnDizayn),
                ReportButton::cikis("btnCikis").afterSeparator().runs([this] { CikisClick(); }).into(&btnCikis)});

    // "Sorgu"
    auto* sorgu = new QWidget(this);
    sorgu->setObjectName(QStringLiteral("Sorgu"));
    auto* panel = new QueryPanel(sorgu);
    edtCariKodu = panel->addCode(QStringLiteral("Cari Kodu"), "edtCariKodu",
                                 {.table = QStringLiteral("KART"), .key = QStringLiteral("KODU")});
    auto* alt = new QGridLayout;
    edtIrsaliyeNo = new QLineEdit(sorgu);
    edtIrsaliyeNo->setObjectName(QStringLiteral("edtIrsaliyeNo"));
    edtSeriNo = new QLineEdit(sorgu);
    edtSeriNo->setObjectName(QStringLiteral("edtSeriNo"));
    chkStokta = new QCheckBox(QStringLiteral("Stok da olanlar listelensin "), sorgu);
    chkStokta->setObjectName(QStringLiteral("chkStokta"));
    alt->addWidget(new QLabel(QStringLiteral("İrsaliye Evrak No"), sorgu), 0, 0);
    alt->addWidget(edtIrsaliyeNo, 0, 1);
    alt->addWidget(new QLabel(QStringLiteral("Seri No"), sorgu), 1, 0);
    alt->addWidget(edtSeriNo, 1, 1);
    alt->addWidget(new QLabel(QStringLiteral("(İçinde geçenler)"), sorgu), 1, 2);
    alt->addWidget(chkStokta, 2, 1, 1, 2);
    alt->setColumnStretch(3, 1);
    auto* sl = new QVBoxLayout(sorgu);
    sl->addWidget(panel);
    sl->addLayout(alt);
    sl->addStretch();

    // "Liste"
    auto* listeSayfa = new QWidget(this);
    listeSayfa->setObjectName(QStringLiteral("Liste"));
    edtSeriNoAra = new QLineEdit(listeSayfa);
    edtSeriNoAra->setObjectName(QStringLiteral("edtSeriNoAra"));
    auto* ara = new QHBoxLayout;
    ara->addWidget(new QLabel(QStringLiteral("Seri No Ara"), listeSayfa));
    ara->addWidget(edtSeriNoAra);
    ara->addStretch();
    cxGrid1 = new DataGrid(listeSayfa);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    GridDef sekil;
    QString baslik, saha;
    // The same layout code as in layoutCode above, so both have to change together.
    u4cxListeSahaYap(&sekil, nullptr, QStringLiteral("L_STOKHAR_SER"), baslik, saha);
    cxGrid1->setGridDef(sekil);
    auto* girisKutu = new QGroupBox(QStringLiteral("Giriş Hareketleri"), listeSayfa);
    grdGiris = hareketGrid(girisKutu, "grdGiris", QStringLiteral("Satıcı Kodu"), QStringLiteral("Satıcı Firma"));
    (new QVBoxLayout(girisKutu))->addWidget(grdGiris);
    auto* cikisKutu = new QGroupBox(QStringLiteral("Çıkış Hareketleri"), listeSayfa);
    grdCikis = hareketGrid(cikisKutu, "grdCikis", QStringLiteral("Alıcı Kodu"), QStringLiteral("Alıcı Firma"));
    (new QVBoxLayout(cikisKutu))->addWidget(grdCikis);
    auto* hareketler = new QHBoxLayout;
    hareketler->addWidget(girisKutu);
    hareketler->addWidget(cikisKutu);
    auto* ll = new QVBoxLayout(listeSayfa);
    ll->addLayout(ara);
    ll->addWidget(cxGrid1, 3);
    ll->addLayout(hareketler, 2);

    // The order of adding fixes the page numbers, 0 for the filters and 1 for the list, which the
    // other methods use as plain numbers.
    Sayfalar = new QStackedWidget(this);
    Sayfalar->addWidget(sorgu);
    Sayfalar->addWidget(listeSayfa);
    body()->addWidget(Sayfalar, 1);

    // textEdited fires for typing only, so setting the text from code would not start a search.
    connect(edtSeriNoAra, &QLineEdit::textEdited, this, guarded([this](const QString& t) { SeriNoAra(t); }));
}

// The data sets are members and are destroyed before the base class deletes the child widgets.
// Without this the grids would outlive the sets they point to.
Tfserinotakip::~Tfserinotakip()
{
    cxGrid1->setDataSet(nullptr);
    grdGiris->setDataSet(nullptr);
    grdCikis->setDataSet(nullptr);
}

bool Tfserinotakip::listeSayfasinda() const
{
    return Sayfalar->currentIndex() == 1;
}

// The filter fields are not cleared here, which lets serinotakipAc fill them before this call.
void Tfserinotakip::MasterShow()
{
    Sayfalar->setCurrentIndex(0);
    btnRapor->setEnabled(false);
    btnListe->setEnabled(true);
    u4FormDiziEkle(&Tfserinotakip::staticMetaObject);
}

void Tfserinotakip::ListeClick()
{
    Listele();
    Sayfalar->setCurrentIndex(1);
    btnCikis->setText(QStringLiteral("Geri"));
    btnRapor->setEnabled(true);
    btnListe->setEnabled(false);
    // Set only after Listele, so that after a return through CikisClick the scroll events of
    // opening the new list do not query the movements. The direct call below then loads them once
    // for the current row.
    m_izle = true;
    hareketleriAc();
    cxGrid1->setFocus();
}

// Builds the statement and its parameters side by side: a filter that is not blank adds one
// condition and the value it names, both under the same parameter name. The fixed 1=1 lets every
// condition begin with "and". The left joins keep a serial number whose movement, account or item
// row is missing, as long as no filter asks for a value from it. The aliases N and H are also
// relied on by kBelgeNolari and the conditions below.
SeriNoTakipSorgusu seriNoTakipSorgusu(const SeriNoTakipFiltre& f)
{
    QString sql = QStringLiteral(
        "select N.STHARREFNO, N.SERINO, N.ACIKLAMA, N.UREFNO,"
        " H.REFNO, H.FISNO, H.IFISNO, H.FISTURU, H.GC, H.TARIH, H.STOKKOD, H.DEPOKOD, H.DEPOKODK, H.KODU,"
        " H.MIKTAR, H.REFNOK,")
                  + kBelgeNolari
                  + QStringLiteral(
                      ", K.FIRMA as XFIRMA, S.CINSI as XSTOKADI, S.SGRUP1 as SGRUP1"
                      " from STOKHAR_SNO N"
                      " left join STOKHAR H on H.REFNO=N.STHARREFNO"
                      " left join KART K on K.KODU=H.KODU"
                      " left join STOK S on S.STOKKOD=H.STOKKOD"
                      " where 1=1");
    Params p;
    if (!f.cariKodu.trimmed().isEmpty()) {
        sql += QStringLiteral(" and H.KODU=:KODU");
        p.push_back({QStringLiteral("KODU"), f.cariKodu.trimmed()});
    }
    if (!f.irsaliyeNo.trimmed().isEmpty()) {
        // The waybill number must match in full, unlike the serial number. The alias I2 keeps this
        // test apart from the sub-select in kBelgeNolari.
        sql += QStringLiteral(" and exists (select 1 from IRSM I2 where I2.FISNO=H.IFISNO and I2.EVRAKNO=:EVRAKNO)");
        p.push_back({QStringLiteral("EVRAKNO"), f.irsaliyeNo.trimmed()});
    }
    if (!f.seriNo.trimmed().isEmpty()) {
        sql += QStringLiteral(" and N.SERINO LIKE :SERINO") + QString::fromUtf16(detail::kLikeEscape);
        // The added percent signs make it a search anywhere in the number: 12 becomes %12% and
        // finds A123.
        p.push_back({QStringLiteral("SERINO"), u'%' + detail::likeLiteral(f.seriNo.trimmed()) + u'%'});
    }
    // Counts the serial number's movements for the same item, +1 for G and -1 for C, and keeps it
    // when the sum is above 0. Two entries and one exit give 1 and stay; one entry and one exit
    // give 0 and drop out. The test is on the serial number and not on the single row, so the exit
    // rows of a number still in stock are listed too.
    if (f.stokta)
        sql += QStringLiteral(
            " and (select sum(case when H2.GC='G' then 1 when H2.GC='C' then -1 else 0 end)"
            " from STOKHAR_SNO N2 join STOKHAR H2 on H2.REFNO=N2.STHARREFNO"
            " where N2.SERINO=N.SERINO and H2.STOKKOD=H.STOKKOD)>0");
    // Rows of one serial number stand together in date order, with STHARREFNO deciding between
    // equal dates.
    sql += QStringLiteral(" order by N.SERINO, H.TARIH, N.STHARREFNO");
    return {sql, p};
}

void Tfserinotakip::Listele()
{
    // The values are matched to the filter's fields by position, and three of them are strings, so
    // a swapped pair would still compile.
    const SeriNoTakipSorgusu q =
        seriNoTakipSorgusu({edtCariKodu->text(), edtIrsaliyeNo->text(), edtSeriNo->text(), chkStokta->isChecked()});
    // The grid lets go of the old set before the next line destroys it, and gets the new one only
    // when it is open and on its first row.
    cxGrid1->setDataSet(nullptr);
    m_liste = std::make_unique<QueryDataSet>(&dbDeri().connection(), q.sql);
    m_liste->Parameters = q.params;
    m_liste->AfterScroll = [this](DataSet&) { runGuarded([this] { hareketleriAc(); }); };
    m_liste->Open();
    m_liste->First();
    cxGrid1->setDataSet(m_liste.get());
}

// Reloads both lower grids for the list's current serial number; it runs from the list's
// AfterScroll and from ListeClick. When the list has no rows the number stays empty and the
// queries still run, so movements of an earlier list do not remain on screen.
void Tfserinotakip::hareketleriAc()
{
    if (!m_izle || !m_liste) return;
    const QString serino = m_liste->Active() && !m_liste->IsEmpty()
                               ? m_liste->FieldByName(QStringLiteral("SERINO")).asString()
                               : QString();
    // Replaces one grid's set, detaching the grid first for the same reason as in Listele.
    // Movements with DEPOKODK filled are left out, a null counting as empty. The join to KART is
    // an inner one, so a movement without an account row, which the main list would show, does not
    // appear here.
    auto ac = [&](std::unique_ptr<QueryDataSet>& d, DataGrid* g, const char* gc) {
        g->setDataSet(nullptr);
        d = std::make_unique<QueryDataSet>(
            &dbDeri().connection(),
            QStringLiteral("select H.TARIH, H.KODU, K.FIRMA, ") + kBelgeNolari
                + QStringLiteral(" from STOKHAR_SNO N"
                                 " join STOKHAR H on H.REFNO=N.STHARREFNO"
                                 " join KART K on K.KODU=H.KODU"
                                 " where N.SERINO=:SERINO and H.GC=:GC and COALESCE(H.DEPOKODK,'')=''"
                                 " order by H.TARIH, H.REFNO"));
        d->Parameters = {{QStringLiteral("SERINO"), serino}, {QStringLiteral("GC"), QString::fromLatin1(gc)}};
        d->Open();
        g->setDataSet(d.get());
    };
    ac(m_giris, grdGiris, "G");
    ac(m_cikis, grdCikis, "C");
}

void Tfserinotakip::SeriNoAra(const QString& text)
{
    if (!m_liste || !m_liste->Active() || text.isEmpty()) return;
    const int row = m_liste->findPrefix(QStringLiteral("SERINO"), text);
    // findPrefix gives a row counted from 0 and setRecNo takes a record counted from 1, so row 0
    // is record 1. A negative result leaves the current row where it is.
    if (row >= 0) m_liste->setRecNo(row + 1);
}

// One button does two jobs: on the filter page it closes the form, on the list page it goes back.
// Going back leaves the filters and the open list as they are; the list is replaced at the next
// Listele.
void Tfserinotakip::CikisClick()
{
    if (!listeSayfasinda()) {
        close();
        return;
    }
    m_izle = false;
    Sayfalar->setCurrentIndex(0);
    btnCikis->setText(QStringLiteral("Çıkış"));
    btnRapor->setEnabled(false);
    btnListe->setEnabled(true);
}

void Tfserinotakip::RaporClick()
{
    // Only the upper list is passed on for printing, not the two movement grids.
    formSeams().DBGridYazdir(cxGrid1, windowTitle(), QString());
}

void Tfserinotakip::DizaynClick()
{
    listeDizayni();
}

// Opens the form with the account code and waybill number filled in but does not run the list; the
// user still presses the list button. Without a main menu window the form is shown as a window of
// its own.
Tfserinotakip* serinotakipAc(const QString& CariKodu, const QString& EvrakNo)
{
    auto* f = new Tfserinotakip;
    f->edtCariKodu->setText(CariKodu);
    f->edtIrsaliyeNo->setText(EvrakNo);
    f->MasterShow();
    if (fmenu) {
        fmenu->addMdiChild(f)->resize(900, 620);
    } else {
        f->show();
    }
    ortala(*f);
    return f;
}

} // namespace vx
