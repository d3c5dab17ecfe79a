/*
 * Computes a trial balance and shows it in a paged report form. sorgu() turns the controls into a
 * MizanSorgusu, mizanHesapla makes rows and grand totals from it, and SorguAc copies the rows into
 * m_rapor and keeps the totals in m_sonuc. The grid, its footer and the printed report all read
 * these two members, so they must be filled from the same query. MasterShow has to run once after
 * construction, because it binds the grid to the dataset and sets the starting dates.
 */
#include "ledger/mhmizann.h"

#include "framework/ortala.h"
#include "framework/plainform.h"
#include "core/raporyazdir.h"
#include "core/dataset/dataset.h"
#include "core/dataset/field.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/menu.h"
#include "framework/querypanel.h"
#include "framework/u4pencere.h"
#include "framework/unboundedits.h"
#include "ledger/codetree.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace vx {

namespace {

// Serves both as the label in the combo boxes and as the value sorgu() compares with, so the two
// cannot drift apart.
const QString kListelenecek = QStringLiteral("Listelenecek");
const QStringList kListeSecenekleri{kListelenecek, QStringLiteral("Listelenmeyecek")};

} // namespace

MizanSonucu mizanHesapla(Database& db, const MizanSorgusu& s)
{
    MizanSonucu out;
    // Lines on codes the chart lacks (the integration's "XXX") are part of the figures too.
    KodSorgusu kodlar = s.kodlar;
    kodlar.tanimsizlar = true;
    for (const KodSatiri& r : kodToplamlari(db, accountTree(), kodlar)) {
        const int seviye = u4NoktaSay(r.kod);
        const double bakiye = r.toplam.bakiye();
        // Main and intermediate accounts carry their posting accounts' lines: only these count.
        if (r.alt) {
            out.btop += r.toplam.borc;
            out.atop += r.toplam.alacak;
            // Debit and credit balances are summed apart, both as positive amounts: posting
            // accounts with balances of 60 and -50 add 60 to bb and 50 to ab, rather than a net
            // 10.
            if (bakiye > 0) out.bb += bakiye;
            else out.ab -= bakiye;
        }
        // The three filters come after the totals on purpose: they shorten the list but leave the
        // grand totals alone. With s.seviye 1, a posting account on level 2 is not listed, yet its
        // amounts are already in btop and atop.
        if (seviye > s.seviye) continue;
        // Tests the number of lines, not the amounts. An account whose debit and credit cancel out
        // passes here and is dropped by the next test, if balances of zero are unwanted.
        if (!s.hareketsizler && r.toplam.adet == 0) continue;
        if (!s.bakiyesizler && sifirTutar(bakiye)) continue;
        MizanSatiri m;
        // The indent shows the depth in the list: a code on level 0 gets one blank, one on level 2
        // gets three. HESAPKODU in the dataset therefore starts with blanks and must be trimmed
        // before it is used as a key.
        m.hesapKodu = QString(seviye + 1, u' ') + r.kod;
        m.hesapAdi = r.ad;
        m.alt = r.alt ? QStringLiteral("X") : QString();
        m.borc = r.toplam.borc;
        m.alacak = r.toplam.alacak;
        if (bakiye > 0) m.bborc = bakiye;
        else m.balacak = -bakiye;
        out.satirlar.push_back(std::move(m));
    }
    return out;
}

Tfmhmizann::Tfmhmizann(QWidget* parent) : ReportForm("Tfmhmizann", QStringLiteral("Mizan Raporu"), Shape::Paged, parent)
{
    setToolBar({ReportButton::liste("tbListe").on(ButtonPage::Query).into(&tbListe),
                ReportButton::rapor("tbRapor1").on(ButtonPage::List).runs([this] { tbRapor1Click(); }).into(&tbRapor1),
                ReportButton::excel("tbRapor2", QStringLiteral("Excel")).on(ButtonPage::List).into(&tbRapor2),
                ReportButton::listeDizayni("tbDizayn").on(ButtonPage::Query).into(&tbDizayn),
                ReportButton::cikis("tbCikis").afterSeparator().into(&tbCikis)});
    layoutCode = QString::fromLatin1(kMizanListe);

    QueryPanel* panel = queryPanel();
    std::tie(aComboEdit1, aComboEdit2) =
        panel->addRange(QStringLiteral("Hesap Kodu"), "aComboEdit1", "aComboEdit2",
                        {.table = QStringLiteral("MHHESAPPLAN"), .key = QStringLiteral("HESAPKODU")});
    std::tie(aDateEdit1, aDateEdit2) = panel->addDates(QStringLiteral("Tarih"), "aDateEdit1", "aDateEdit2");
    // The choices run from 0 without a gap because sorgu() takes the index, not the text, as the
    // level. A choice put in between or in another order would change the meaning of the rest.
    ComboBox1 = panel->addChoice(QStringLiteral("Hesap Seviyesi"), "ComboBox1",
                                 {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    ComboBox2 = panel->addChoice(QStringLiteral("Hareket Görmeyenler"), "ComboBox2", kListeSecenekleri);
    ComboBox3 = panel->addChoice(QStringLiteral("Bakiye Vermeyenler"), "ComboBox3", kListeSecenekleri);
    ComboBox1->setCurrentIndex(1);
    cxGrid1 = resultGrid();
    PageControl1 = pages();

    // SorguAc appends its values by position, so the order of these fields must match its
    // appendRow call. ALT stands between ALACAK and BBORC, which is not the order of the members
    // in MizanSatiri.
    m_rapor = std::make_unique<DataSet>();
    m_rapor->addField(QStringLiteral("HESAPKODU"), u'V', 30);
    m_rapor->addField(QStringLiteral("HESAPADI"), u'V', 255);
    m_rapor->addField(QStringLiteral("BORC"), u'F');
    m_rapor->addField(QStringLiteral("ALACAK"), u'F');
    m_rapor->addField(QStringLiteral("ALT"), u'V', 30);
    m_rapor->addField(QStringLiteral("BBORC"), u'F');
    m_rapor->addField(QStringLiteral("BALACAK"), u'F');
    m_rapor->Open();
    u4AlanFormatla(*m_rapor);
}

Tfmhmizann::~Tfmhmizann()
{
    // m_rapor is destroyed as a member before the QWidget base deletes the child widgets, so the
    // grid must let go of the dataset first or it would keep a dangling pointer.
    cxGrid1->setDataSet(nullptr);
}

void Tfmhmizann::MasterShow()
{
    aDateEdit1->setDate(calismaYiliBasi());
    aDateEdit2->setDate(calismaYiliSonu());
    setListColour(*this);
    GridDef sekil;
    QString baslik, saha;
    u4cxListeSahaYap(&sekil, nullptr, QString::fromLatin1(kMizanListe), baslik, saha);
    cxGrid1->setGridDef(sekil);
    cxGrid1->setEditable(false);
    cxGrid1->setDataSet(m_rapor.get());
    // The totals line: the grand totals of the posting accounts, not the sum of the listed
    // rows (a main account already carries the accounts under it).
    const std::pair<const char*, double MizanSonucu::*> toplamlar[] = {
        {"BORC", &MizanSonucu::btop}, {"ALACAK", &MizanSonucu::atop}, {"BBORC", &MizanSonucu::bb}, {"BALACAK", &MizanSonucu::ab}};
    for (const auto& [alan, toplam] : toplamlar) {
        const QString ad = QLatin1String(alan);
        // The hook looks up m_sonuc and the field's format when the footer asks for its text, not
        // now. It can thus be set before the first query and follows each later one without being
        // set again.
        cxGrid1->setFooterTextHook(ad, [this, ad, toplam = toplam](const FooterCell&) {
            return formatNumber(m_sonuc.*toplam, m_rapor->FieldByName(ad).DisplayFormat);
        });
    }
    cxGrid1->setFooterVisible(true);
    u4FormDiziEkle(&Tfmhmizann::staticMetaObject);
    showQueryPage();
}

MizanSorgusu Tfmhmizann::sorgu() const
{
    MizanSorgusu s;
    s.kodlar.kod1 = aComboEdit1->text();
    s.kodlar.kod2 = aComboEdit2->text();
    s.kodlar.tarih1 = aDateEdit1->date();
    s.kodlar.tarih2 = aDateEdit2->date();
    s.seviye = ComboBox1->currentIndex();
    s.hareketsizler = ComboBox2->currentText() == kListelenecek;
    s.bakiyesizler = ComboBox3->currentText() == kListelenecek;
    return s;
}

void Tfmhmizann::SorguAc()
{
    // Totals and rows are emptied together, so figures of the previous query do not stay beside a
    // cleared list.
    m_sonuc = {};
    // Held until all rows are in, so the bound grid need not follow the fill row by row.
    // EnableControls below must match this call.
    m_rapor->DisableControls();
    m_rapor->clearRows();
    m_sonuc = mizanHesapla(dbDeri().connection(), sorgu());
    for (const MizanSatiri& s : m_sonuc.satirlar)
        m_rapor->appendRow({s.hesapKodu, s.hesapAdi, s.borc, s.alacak, s.alt, s.bborc, s.balacak});
    m_rapor->EnableControls();
    m_rapor->First();
}

void Tfmhmizann::tbRapor1Click()
{
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("muh_mizan_raporu");
    r.DizaynKodu = QString::fromLatin1(kMizanRapor);
    r.Veriler = {{QStringLiteral("frxDBDataset1"), m_rapor.get()}};
    r.Parametreler = {{QStringLiteral("btop"), m_sonuc.btop},
                      {QStringLiteral("atop"), m_sonuc.atop},
                      {QStringLiteral("bb"), m_sonuc.bb},
                      {QStringLiteral("ab"), m_sonuc.ab},
                      {QStringLiteral("Memo22"), aDateEdit1->date()},
                      {QStringLiteral("Memo23"), aDateEdit2->date()}};
    r.Owner = this;
    // The report gets the very dataset the grid shows and moves its cursor. The bookmark brings
    // the user back to the row that was current before printing.
    const DataSet::Bookmark yer = m_rapor->GetBookmark();
    m_rapor->First();
    raporYazdirSeam()(r);
    m_rapor->GotoBookmark(yer);
}

// Opens the form as an MDI child of 860 by 600 when the main menu exists, otherwise as a window of
// its own. MasterShow runs before either, so the form appears with its dates set and its grid
// bound.
Tfmhmizann* mhMizannAc()
{
    auto* f = new Tfmhmizann;
    f->MasterShow();
    if (fmenu) {
        fmenu->addMdiChild(f)->resize(860, 600);
    } else {
        f->show();
    }
    ortala(*f);
    return f;
}

} // namespace vx
