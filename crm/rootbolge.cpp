/*
 * Keeps one sales region on an entry page with the list of its routes below, and opens the route
 * form from that list. Both openers go through bolgeAc, which hands the query flag and the region
 * code to the form; MasterShow then puts the code into a new record. The route list depends on
 * BOLGEKODU of the current dSet record, so rootrefresh runs again when the entry page is shown and
 * after the add button. Baglanti has to be set before the list gets its layout or is loaded.
 */
#include "crm/rootbolge.h"

#include "accounts/carikart2.h"
#include "accounts/sublist.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "crm/rootbilgi.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace vx {

namespace {

const QString kROOT_BOLGE = QStringLiteral("ROOT_BOLGE");
const QString kBOLGEKODU = QStringLiteral("BOLGEKODU");

} // namespace

const FormDeclaration& Tfrootbolge::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfrootbolge"),
                                   .table = kROOT_BOLGE,
                                   .module = QStringLiteral("M_ROOT_BOLGE"),
                                   .screen = QStringLiteral("1368"),
                                   .caption = QStringLiteral("Bölge Rotaları"),
                                   .returnField = kBOLGEKODU,
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("1310")},
                                   .newRecordTables = {kROOT_BOLGE},
                                   .newRecordRight = QStringLiteral("M_ROOT_BOLGE")};
    return d;
}

Tfrootbolge::Tfrootbolge(QWidget* parent) : TfBaseFormDBM(parent)
{
    takeDeclaration(declaration());
    PageDetay = new QTabWidget(TabSheet1);
    PageDetay->setObjectName(QStringLiteral("PageDetay"));
    tsRoot = new QWidget;
    tsRoot->setObjectName(QStringLiteral("tsRoot"));
    PageDetay->addTab(tsRoot, QStringLiteral("Root Bilgileri"));
    btnEkle = ekleButonu(tsRoot, "btnEkle", QStringLiteral("Yeni Aktivite"));
    rootlar = std::make_unique<SubList>(tsRoot, "DBGrid2");
    rootlar->onOpen([this] { DBGrid2DblClick(); });
    PageDetay->setMinimumHeight(150);
    if (auto* l = qobject_cast<QBoxLayout*>(TabSheet1->layout())) {
        l->addWidget(PageDetay, 1);
        l->setStretch(0, 0);
    }
    connect(btnEkle, &QToolButton::clicked, this, guarded([this] { btnEkleClick(); }));
}

// Defined here because the header only forward-declares SubList, and unique_ptr needs the full
// type to delete it.
Tfrootbolge::~Tfrootbolge() = default;

void Tfrootbolge::MasterShow()
{
    resize(720, 540);
    // A connection set beforehand is kept. The next line dereferences the pointer, so this
    // fallback can't move below it.
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    rootlar->setLayout(QStringLiteral("L_ROOTM"), *Baglanti);
    TfBaseFormDBM::MasterShow();
    setWindowTitle(declaration().caption);
    pnlArzGirisZemin->setMinimumHeight(180);
    if (!BolgeKodu.isEmpty()) {
        if (!onEntryPage()) SayfaDegistir(TabSheet1, true);
        if (!dSet.Active()) dSet.Open();
        // Append runs only from Browse: a dataset that is already inserting keeps its new record
        // and just receives the code.
        if (dSet.State() == DataSetState::Browse) dSet.Append();
        dSet.FieldByName(kBOLGEKODU).setValue(BolgeKodu);
    }
    // The representative's numbers are typed in the session's telephone format.
    const QString mask = telefonMaskesi(session().TelefonFormati);
    for (const char* tel : {"TEMCEP", "TEMTEL"}) {
        if (Field* f = dSet.FindField(QLatin1String(tel))) f->EditFormat = session().TelefonFormati;
        if (auto* e = qobject_cast<QLineEdit*>(u4EkranKontrolBul(GirisPaneli, QLatin1String(tel))); e && !mask.isEmpty())
            e->setInputMask(mask);
    }
    // On the list page no region is open yet, so the routes wait for TabSheet1Show.
    if (!listTabVisible()) rootrefresh();
}

// A region opened from its list (double click, Enter) shows its routes.
void Tfrootbolge::TabSheet1Show()
{
    TfBaseFormDBM::TabSheet1Show();
    rootrefresh();
}

void Tfrootbolge::rootrefresh()
{
    const Field* f = dSet.Active() ? dSet.FindField(kBOLGEKODU) : nullptr;
    // A record still being inserted counts too, even where IsEmpty is true. Without a record the
    // key is an empty text and the load still runs, so the grid doesn't keep the routes of the
    // region shown before.
    const QString kod = f && (!dSet.IsEmpty() || dSet.State() == DataSetState::Insert) ? f->asString() : QString();
    rootlar->load(*Baglanti, QStringLiteral("ROOTM"), QStringLiteral("select * from ROOTM where BOLGEKODU=:BOLGEKODU"),
                  {{kBOLGEKODU, kod}});
    if (Field* r = rootlar->data ? rootlar->data->FindField(QStringLiteral("REFNO")) : nullptr)
        r->DisplayFormat = QStringLiteral("0");
}

void Tfrootbolge::DBGrid2DblClick()
{
    if (!rootlar->hasRow()) return;
    // REFNO is read as a double and rounded to a whole number before it becomes text: 1250000
    // gives "1250000", where QString::number on the double would give "1.25e+06" and miss the key.
    const qint64 no = qRound64(rootlar->value("REFNO").toDouble());
    rootbilgiAc({.filtre = QStringLiteral("REFNO=:REFNO"),
                 .parametreler = {{QStringLiteral("REFNO"), no}},
                 .kod = QString::number(no),
                 .owner = this});
}

void Tfrootbolge::btnEkleClick()
{
    // A region still being inserted is not in the table yet, so no route is started for it; one
    // being edited passes.
    if (dSet.State() == DataSetState::Insert) return;
    const Field* f = dSet.Active() && !dSet.IsEmpty() ? dSet.FindField(kBOLGEKODU) : nullptr;
    if (!f) return;
    rootbilgiAc({.yeni = true,
                 .owner = this,
                 .ek = {{QStringLiteral("BolgeKodu"), f->asString()},
                        {QStringLiteral("CagiranAdi"), QStringLiteral("rootbolge")}}});
    rootrefresh();
}

namespace {

// The query flag lists every region: no condition and no row limit. A code starts a new region.
Tfrootbolge* bolgeAc(FormOptions o)
{
    const bool sorgu = o.sorgu;
    const QString kod = o.kod;
    // Both are taken out of the options before openForm sees them and are set on the form itself,
    // so the code reaches MasterShow only through BolgeKodu.
    o.sorgu = false;
    o.kod.clear();
    return openForm<Tfrootbolge>(o, [&](Tfrootbolge& f) {
        f.SorguModu = sorgu;
        f.SorguFiltre.clear();
        f.SorguTop.clear();
        f.BolgeKodu = kod;
    });
}

} // namespace

Tfrootbolge* rootbolgeAc(const FormOptions& options)
{
    return bolgeAc(options);
}

void declareRootbolge()
{
    declareForm(DeclaredForm{Tfrootbolge::declaration(), [](const FormOptions& o) -> QWidget* { return bolgeAc(o); },
                             [](const QString&, const QString& Code, const QString&, QWidget* OwnerForm) -> QWidget* {
                                 // Of the four arguments only the code and the owner are used; the
                                 // code starts a new region.
                                 return rootbolgeAc({.yeni = true, .kod = Code, .owner = OwnerForm});
                             }});
}

} // namespace vx
