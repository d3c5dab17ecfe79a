/*
 * Offers two cheque queries, each built from a panel of due dates, source, position and codes.
 * Tfsormuscek gathers the inputs into m_sorgu, fills `temp` and `toplam`, hands them to the report
 * engine and empties them again. Tfsormusceklst loads its movements into `sonuc` for a grid that
 * can be printed, exported or designed. Both share the helpers that build the panel's inputs and
 * the portfolio number check, which has to pass before any query runs.
 */
#include "finance/sormuscek.h"
#include "finance/financeshared.h"

#include "framework/formregistry.h"
#include "framework/plainform.h"
#include "core/raporyazdir.h"
#include "core/dataset/field.h"
#include "core/dmderi.h"
#include "core/db/query.h"
#include "core/session.h"
#include "core/u4yazi.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/querypanel.h"
#include "framework/u4menu.h"
#include "framework/unboundedits.h"
#include "core/u4yetki.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

const QString kListeKodu = QStringLiteral("L_CEKLST");

// Delete or Backspace on the position drop-down takes the choice back.
class SecimTemizle : public QObject {
public:
    using QObject::QObject;
    // The cast below assumes that the watched object is a combo box, so this filter may be
    // installed on nothing else. Returning true swallows the key, so the combo box does not handle
    // it as well.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k != Qt::Key_Delete && k != Qt::Key_Backspace) return false;
        static_cast<QComboBox*>(o)->setCurrentIndex(-1);
        return true;
    }
};

// The order of the entries is part of the contract: both sorguac methods read index 1 as the
// firm's own cheques. The first entry is preselected.
QComboBox* kaynakKutusu(QueryPanel* panel)
{
    QComboBox* c = panel->addChoice(QStringLiteral("Müşteri/Firma Çeki"), "cbFirCek",
                                    {QStringLiteral("Müşteri çeki"), QStringLiteral("Firma çeki")});
    c->setCurrentIndex(0);
    return c;
}

// The range covers the whole year of the session date, not of the computer's clock: a session on
// 15 March 2024 gives 1 January to 31 December 2024.
QPair<TaDateEdit*, TaDateEdit*> yilinVadeleri(QueryPanel* panel)
{
    auto d = panel->addDates(QStringLiteral("Vade Tarihi"), "edVade1", "edVade2");
    const int yil = session().OturumTarihi.date().year();
    d.first->setDate(QDate(yil, 1, 1));
    d.second->setDate(QDate(yil, 12, 31));
    return d;
}

QueryLookup arama(const char* table, const char* key, const char* filter = "")
{
    return QueryLookup{.field = QString(), .table = QLatin1String(table), .key = QLatin1String(key),
                       .filter = QString::fromUtf8(filter)};
}

// A portfolio number that is not a number stops the run with its conversion error.
void portfoyNoKontrol(const QString& no)
{
    // An empty number is allowed and simply means that none was entered.
    if (no.trimmed().isEmpty()) return;
    if (const QString hata = cekPortfoyNoHatasi(no); !hata.isEmpty()) {
        u4Uyari(hata);
        Abort();
    }
}

} // namespace

// The chosen index is passed to the query as it is, so the names must stay in the order the query
// expects, and -1 stands for no choice. `tamami` selects which list of names is offered: the
// cheque list passes false, the movement list true.
QComboBox* cekPozisyonKutusu(QueryPanel* panel, bool tamami)
{
    QComboBox* c = panel->addChoice(QStringLiteral("Pozisyonu"), "cbPozisyon", cekPozisyonAdlari(tamami));
    c->setMaxVisibleItems(20);
    c->setCurrentIndex(-1);
    // The combo box is the filter's parent and deletes it.
    c->installEventFilter(new SecimTemizle(c));
    return c;
}

// --- Cheque list ---------------------------------------------------------------------------

Tfsormuscek::Tfsormuscek(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fsormuscek"));
    setWindowTitle(QStringLiteral("Çek Listesi"));
    // Closing deletes the window, so it must be created with new, as declareCekListeleri does.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* bar = tamamCikisBar(this, ToolButton3, ToolButton4, "ToolButton3", "ToolButton4", QStringLiteral("     &Liste     "));
    panel = new QueryPanel(this);
    std::tie(edVade1, edVade2) = yilinVadeleri(panel);
    cbFirCek = kaynakKutusu(panel);
    cbPozisyon = cekPozisyonKutusu(panel, false);
    edPortfoy = panel->addCode(QStringLiteral("Pörtföy No"), "edPortfoy", arama("CEKM", "EREFNO"));
    edCekiVeren = panel->addCode(QStringLiteral("Çeki Veren"), "edCekiVeren", arama("KART", "KODU"));
    edCiroEdilen = panel->addCode(QStringLiteral("Ciro Edilen"), "edCiroEdilen", arama("KART", "KODU"));
    edTakasBanka = panel->addCode(QStringLiteral("Takas Banka Kodu"), "edTakasBanka", arama("BANKA", "BKODU"));
    auto* sayfa = new QWidget(this);
    auto* sl = new QVBoxLayout(sayfa);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(panel);
    sl->addStretch();
    stackBarOverPanel(*this, bar, sayfa);
    resize(520, 330);
    // The clicks go through `guarded` because the handlers can stop with Abort, for example on a
    // bad portfolio number.
    connect(ToolButton3, &QToolButton::clicked, this, guarded([this] { ToolButton3Click(); }));
    connect(ToolButton4, &QToolButton::clicked, this, guarded([this] { ToolButton4Click(); }));
}

Tfsormuscek::~Tfsormuscek() = default;

void Tfsormuscek::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A window can be shown more than once, and the defaults must not overwrite what the user has
    // entered since. The flag is set before FormShow runs, so a failure there does not cause a
    // second attempt.
    if (m_gosterildi) return;
    m_gosterildi = true;
    runGuarded([this] { FormShow(); });
}

void Tfsormuscek::FormShow()
{
    setListColour(*this);
    const int yil = session().OturumTarihi.date().year();
    edVade1->setDate(QDate(yil, 1, 1));
    edVade2->setDate(QDate(yil, 12, 31));
    cbFirCek->setCurrentIndex(0);
}

// Starts from a fresh query object so that nothing from an earlier run remains. The portfolio
// number is checked last, but still before tempac reads the database.
void Tfsormuscek::sorguac()
{
    m_sorgu = CekListesiSorgu{};
    m_sorgu.Vade1 = edVade1->date();
    m_sorgu.Vade2 = edVade2->date();
    m_sorgu.FirmaCeki = cbFirCek->currentIndex() == 1;
    m_sorgu.Pozisyon = cbPozisyon->currentIndex();
    m_sorgu.PortfoyNo = edPortfoy->text();
    m_sorgu.CekiVeren = edCekiVeren->text();
    m_sorgu.CiroEdilen = edCiroEdilen->text();
    m_sorgu.TakasBanka = edTakasBanka->text();
    portfoyNoKontrol(m_sorgu.PortfoyNo);
}

void Tfsormuscek::tempac()
{
    toplam = cekListesiHazirla(dbDeri().connection(), m_sorgu, temp);
    const int ondalik = session().TutarOndalik;
    // Set after loading because the constructor defines no fields, and FieldByName needs TUTAR to
    // exist. With two decimals the format is ",0.00".
    temp.FieldByName(QStringLiteral("TUTAR")).DisplayFormat =
        QStringLiteral(",0.") + u4KarakterTekrar(u'0', ondalik);
}

// Rows and totals are dropped together, so totals never outlive the rows they were summed from.
void Tfsormuscek::tempsil()
{
    temp.Close();
    toplam = CekListesi{};
}

// Must be called between tempac and tempsil, as the request refers to `temp` by address and reads
// the totals at once. With two decimals the totals use ",0.00"; with none they use ",0", without a
// trailing point.
RaporYazdirIstegi Tfsormuscek::raporIstegi()
{
    const int ondalik = session().TutarOndalik;
    const QString bicim = ondalik > 0 ? QStringLiteral(",0.") + QString(ondalik, u'0') : QStringLiteral(",0");
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("cek_listesi");
    r.DizaynKodu = QStringLiteral("R_CEK_LISTESI");
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &temp}};
    // The codes and totals go to the design as named parameters, never as text of a script.
    for (int i = 0; i < 4; ++i) {
        // Each currency fills a pair of parameters with the same offset: i = 1 sends its code as
        // Memo32 and its total as Memo27.
        r.Parametreler.append({QStringLiteral("Memo%1").arg(31 + i), toplam.Dovizler.value(i)});
        r.Parametreler.append({QStringLiteral("Memo%1").arg(26 + i), formatNumber(toplam.Toplamlar[i], bicim)});
    }
    r.Owner = this;
    return r;
}

// The guard object is created before tempac, so its destructor empties the data on each way out,
// even when loading or printing throws. The rows are therefore gone once this method ends, and
// printing must have finished with them by then. If sorguac aborts, nothing has been loaded yet.
void Tfsormuscek::ToolButton3Click()
{
    sorguac();
    struct Sil {
        Tfsormuscek* f;
        ~Sil() { f->tempsil(); }
    } sil{this};
    tempac();
    raporYazdirSeam()(raporIstegi());
}

void Tfsormuscek::ToolButton4Click()
{
    tempsil();
    closeForm(*this);
}

bool Tfsormuscek::FormKeyDown(QKeyEvent* e)
{
    return formKey(e, [this] { ToolButton3Click(); }, [this] { ToolButton4Click(); });
}

// Keys that FormKeyDown does not take go on to the default handling.
void Tfsormuscek::keyPressEvent(QKeyEvent* e)
{
    if (!FormKeyDown(e)) QWidget::keyPressEvent(e);
}

void Tfsormuscek::FormClose()
{
    tempsil();
}

// The cleanup is guarded so that an error in it neither leaves the event handler nor keeps the
// base class from handling the close.
void Tfsormuscek::closeEvent(QCloseEvent* e)
{
    runGuarded([this] { FormClose(); });
    QWidget::closeEvent(e);
}

// --- Movement list ------------------------------------------------------------------------

Tfsormusceklst::Tfsormusceklst(QWidget* parent)
    : StokSorguListeFormu("fsormusceklst", QStringLiteral("Çek Hareket Listesi"), QStringLiteral("Excel"), true,
                          QStringLiteral("Çıkış"), parent)
{
    tbRapor1->setText(QStringLiteral("    Rapor    "));
    // The base class's export and design buttons get this window's own object names, which match
    // the tbRapor2Click and ToolButton5Click methods below.
    tbExcel->setObjectName(QStringLiteral("tbRapor2"));
    tbDizayn->setObjectName(QStringLiteral("ToolButton5"));
    // The designer's title is the cheque list's, not the window's.
    dizaynBasligi = QStringLiteral("Çek Listesi");
    std::tie(edVade1, edVade2) = yilinVadeleri(panel);
    cbFirCek = kaynakKutusu(panel);
    cbPozisyon = cekPozisyonKutusu(panel, true);
    edPortfoy = panel->addCode(QStringLiteral("Pörtföy No"), "edPortfoy", arama("CEKM", "EREFNO"));
    edCariKod = panel->addCode(QStringLiteral("Cari Kod"), "edCariKod", arama("KART", "KODU"));
    edBankaKod = panel->addCode(QStringLiteral("Banka Kodu"), "edBankaKod", arama("BANKA", "BKODU"));
    resize(900, 520);
}

// Prepares the window before it is shown: sets the default inputs, defines the result fields and
// then sets up the list. sormusceklstAc calls it explicitly.
void Tfsormusceklst::mastershow()
{
    const int yil = session().OturumTarihi.date().year();
    edVade1->setDate(QDate(yil, 1, 1));
    edVade2->setDate(QDate(yil, 12, 31));
    cbFirCek->setCurrentIndex(0);
    // The fields are defined only once, so a second call does not add them again.
    if (sonuc.fieldCount() == 0) {
        const std::tuple<const char*, QChar, int> alanlar[] = {
            {"FIRCEK", u'C', 1},   {"KODU", u'V', 20},    {"FIRMA", u'V', 100},  {"BKODU", u'V', 15},
            {"BADI", u'V', 100},   {"FIRBANKA", u'V', 15}, {"TUTAR", u'F', 0},    {"DOVKOD", u'V', 3},
            {"TUTARTL", u'F', 0},  {"VADE", u'D', 0},     {"CEKISLEM", u'V', 30}, {"EHREFNO", u'F', 0},
            {"EREFNO", u'F', 0},   {"BOREFNO", u'F', 0},  {"DURUM", u'C', 2},    {"BORCLU", u'V', 50},
            {"BANKA", u'V', 50},   {"SUBE", u'V', 50},    {"HESAPNO", u'V', 50}, {"CEKNO", u'V', 50},
            {"DOVKUR", u'F', 0},   {"TARIH", u'D', 0},    {"ISLEMTUR", u'C', 2}, {"BDOVKOD", u'V', 3},
            {"EVRAK", u'V', 30},   {"ACIKLAMA", u'V', 500}, {"OZELKOD", u'V', 20}, {"PRJNO", u'F', 0}};
        for (const auto& [ad, tip, boy] : alanlar) sonuc.addField(QLatin1String(ad), tip, boy);
        // The reference numbers are held in floating-point fields, so they need a format without
        // decimals.
        for (const char* f : {"EHREFNO", "EREFNO", "BOREFNO", "PRJNO"})
            sonuc.FieldByName(QLatin1String(f)).DisplayFormat = QStringLiteral("0");
        for (const char* f : {"TUTAR", "TUTARTL"}) sonuc.FieldByName(QLatin1String(f)).DisplayFormat = QStringLiteral(",0.00");
    }
    listeHazirla(kListeKodu);
}

// The number check comes before the query, so an invalid entry leaves the rows already listed
// untouched. cekHareketSorgusu returns the SQL and fills p with its values, which is why p is
// bound only after the query has been built.
void Tfsormusceklst::sorguac()
{
    CekHareketSorgu s;
    s.Vade1 = edVade1->date();
    s.Vade2 = edVade2->date();
    s.FirmaCeki = cbFirCek->currentIndex() == 1;
    s.Pozisyon = cbPozisyon->currentIndex();
    s.PortfoyNo = edPortfoy->text();
    s.CariKod = edCariKod->text();
    s.BankaKod = edBankaKod->text();
    portfoyNoKontrol(s.PortfoyNo);
    Params p;
    Query q(dbDeri().connection(), cekHareketSorgusu(s, p));
    q.bind(p);
    q.exec();
    sorguSatirlariniYukle(q, sonuc);
    kayitSayisiGoster();
}

// Prints the grid with the rows it already holds; the query is not run again.
void Tfsormusceklst::tbRapor1Click()
{
    formSeams().DBGridYazdir(cxGrid1, windowTitle(), QString());
}

void Tfsormusceklst::tbRapor2Click()
{
    tbExcelClick();
}

void Tfsormusceklst::ToolButton5Click()
{
    tbDizaynClick();
}

// The list must be prepared by mastershow before the window is displayed. The caller gets the
// pointer to the open window.
Tfsormusceklst* sormusceklstAc()
{
    auto* f = new Tfsormusceklst;
    f->mastershow();
    stokRaporuGoster(*f);
    return f;
}

// Only the cheque list is registered by class name here; the movement list is opened through
// sormusceklstAc.
void declareCekListeleri()
{
    declareForm({.formClass = QStringLiteral("Tfsormuscek")}, [] { return new Tfsormuscek; });
}

} // namespace vx
