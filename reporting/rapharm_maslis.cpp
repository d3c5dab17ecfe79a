/*
 * Shows the stored layouts of one code and design group in a grid and acts on the selected row: it
 * edits the layout, copies it under a new number, makes it the default, or uses it for the opener.
 * rapharm_maslisGoster fills the window's fields from the arguments, calls FormShow and then runs
 * the window modally. FormShow opens the list through ListeAc, and the actions that can change
 * stored layouts end in ListeAc too, so the grid follows the database. They read the selected row
 * through secili, which returns copies that outlast the reopening of the list.
 */
#include "reporting/rapharm_maslis.h"

#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "reporting/formyazdir.h"
#include "reporting/layoutrows.h"
#include "reporting/modalform.h"
#include "reporting/mrs.h"
#include "reporting/rapharm_frm.h"
#include "reporting/rapharm_lst.h"
#include "reporting/rapharm_rap.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

Tfrapharm_maslis* frapharm_maslis = nullptr;

Tfrapharm_maslis::Tfrapharm_maslis(QWidget* parent) : LayoutDesigner(parent)
{
    setObjectName(QStringLiteral("Tfrapharm_maslis"));
    setWindowTitle(QStringLiteral("Rapor Listesi"));
    resize(420, 360);
    auto* l = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    btnDuzelt = addButton(bar, "btnDuzelt", "Düzelt", [this] { btnDuzeltClick(); });
    btnFarkliKaydet = addButton(bar, "btnFarkliKaydet", "Farklı Kaydet", [this] { btnFarkliKaydetClick(); });
    bar->addStretch(1);
    btnCikis = addButton(bar, "btnCikis", "Çıkış", {});
    connect(btnCikis, &QToolButton::clicked, this, &QDialog::accept);
    for (QToolButton* b : {btnDuzelt, btnFarkliKaydet, btnCikis}) b->setAutoRaise(true);
    l->addLayout(bar);

    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->groupPanel()->hide();
    l->addWidget(cxGrid1, 1);
    connect(cxGrid1, &DataGrid::activated, this, guarded([this] { cxGrid1DblClick(); }));
    StatusBar1 = new QLabel(QStringLiteral("  F5 - Def.Rapor"), this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    l->addWidget(StatusBar1);
}

Tfrapharm_maslis::~Tfrapharm_maslis()
{
    // The grid is a child widget, deleted by the base class only after raphar_mlist is gone, so it
    // has to let go of the dataset here.
    cxGrid1->setDataSet(nullptr);
}

// Gives blank text instead of failing when the list was never opened, is closed or has no rows.
QString Tfrapharm_maslis::secili(const char* field) const
{
    const DataSet* d = raphar_mlist.get();
    return d && d->Active() && !d->IsEmpty() ? d->FieldByName(QLatin1String(field)).asString() : QString();
}

void Tfrapharm_maslis::FormShow()
{
    setListColour(*cxGrid1);
    if (!Baslik.trimmed().isEmpty()) setWindowTitle(Baslik);
    // Runs before ListeAc, so that the query already sees what this preparation stores.
    u4DizaynHazirla(RaporKodu, DizaynGrubu, dbDeri().connection());
    ListeAc();
    cxGrid1->setGridDef(fixedColumns({{"XDEF", "Def", 36}, {"SADI", "Rapor Adı", 280}, {"RAPNO", "No", 40}}));
    cxGrid1->setDataSet(raphar_mlist.get());
}

// Rebuilds the whole query each time, because the permission filter is asked for again and may be
// empty. A blank RapNo leaves the cursor where Open puts it.
void Tfrapharm_maslis::ListeAc(const QString& RapNo)
{
    Database& db = dbDeri().connection();
    // XDEF is computed, not stored: a row whose DEFRAP is E shows the check mark, the others show
    // nothing.
    QString sql = QStringLiteral("select YRAPHAR.*, CASE WHEN DEFRAP=:DEFMARK THEN :CHECK ELSE '' END as XDEF from YRAPHAR "
                                 "where RKODU=:RKODUAL and COALESCE(SECTIP,'')=:SECTIPAL and SECDIZ=:SECDIZAL");
    const QString filter = u4YetkiFiltre(QString());
    if (!filter.isEmpty()) sql += QStringLiteral(" and ") + filter;
    sql += QStringLiteral(" order by RKODU, RAPNO");
    if (!raphar_mlist) raphar_mlist = std::make_unique<QueryDataSet>(&db);
    // The grid is detached while the fields are dropped and rebuilt, and attached again only if it
    // was attached before. On the first call, from FormShow, it is not, and FormShow attaches it
    // after setting the columns.
    const bool shown = cxGrid1->dataSet() == raphar_mlist.get();
    if (shown) cxGrid1->setDataSet(nullptr);
    raphar_mlist->Close();
    raphar_mlist->clearFields();
    raphar_mlist->SQL = sql;
    raphar_mlist->Parameters = {{QStringLiteral("DEFMARK"), QStringLiteral("E")},
                                {QStringLiteral("CHECK"), QStringLiteral("✓")},
                                {QStringLiteral("RKODUAL"), RaporKodu},
                                {QStringLiteral("SECTIPAL"), QStringLiteral("M")},
                                {QStringLiteral("SECDIZAL"), DizaynGrubu}};
    raphar_mlist->Open();
    if (!RapNo.isEmpty()) raphar_mlist->Locate(QStringLiteral("RAPNO"), RapNo);
    if (shown) cxGrid1->setDataSet(raphar_mlist.get());
}

void Tfrapharm_maslis::yazdir(const QString& RapNo)
{
    const PrintOwner owner = printOwnerOf(SahipForm, {DetayVeri, MasterVeri, CariVeri});
    switch (CiktiTuru) {
    case 0:
        FormYazdir(RaporKodu, RapNo, DetayVeri, MasterVeri, CariVeri, AnahtarAlan, CariKod, &owner, QString(), 0);
        break;
    default:
        break;
    }
}

// The design group decides the action: F prints with the layout and keeps the list open, R passes
// the number to the opener and closes, and other groups go on to the designer.
void Tfrapharm_maslis::cxGrid1DblClick()
{
    if (!raphar_mlist || raphar_mlist->IsEmpty()) return;
    const QString rapno = secili("RAPNO");
    if (DizaynGrubu == QLatin1String("F")) {
        yazdir(rapno);
        return;
    }
    if (DizaynGrubu == QLatin1String("R")) {
        // The number is handed over only when the opener still exists and is a Tfmrs; the window
        // closes either way.
        if (auto* mrs = qobject_cast<Tfmrs*>(SahipForm.data())) mrs->RaporNo = rapno;
        accept();
        return;
    }
    btnDuzeltClick();
}

void Tfrapharm_maslis::DefRaporYap()
{
    if (!raphar_mlist || raphar_mlist->IsEmpty()) return;
    const QString rapno = secili("RAPNO");
    setDefaultLayout(dbDeri().connection(), secili("RKODU"), secili("SECDIZ"), rapno);
    // Read again so that the check mark moves to the new default, with the cursor back on the same
    // layout.
    ListeAc(rapno);
}

void Tfrapharm_maslis::btnFarkliKaydetClick()
{
    if (!raphar_mlist || raphar_mlist->IsEmpty()) return;
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    QString no;
    // Asks until the answer fits or comes back empty, which ends the action. The number stays
    // text, so 07 keeps its zero, while 7 and 123 are refused for their length.
    for (;;) {
        QString value, result;
        u4InputBox(QStringLiteral("Farklı Kaydet"), QStringLiteral("Yeni dizaynın rapor nosunu giriniz"), value, false,
                   false, result);
        if (result.isEmpty()) return;
        if (result.size() == 2 && whole.match(result).hasMatch()) {
            no = result;
            break;
        }
        u4Uyari(QStringLiteral("Lütfen 2 haneli sayı giriniz\r\n\r\nÖrneğin; 02, 08, 25, 99"));
    }
    Database& db = dbDeri().connection();
    const QString code = secili("RKODU"), group = secili("SECDIZ");
    // The number is looked for within the same code and group, before copyLayout writes anything.
    if (db.scalar(QStringLiteral("select count(*) as CNT from YRAPHAR where RKODU=:RKODU and RAPNO=:RAPNO and "
                                 "SECDIZ=:SECDIZ"),
                  {{QStringLiteral("RKODU"), code}, {QStringLiteral("RAPNO"), no}, {QStringLiteral("SECDIZ"), group}})
            .toInt()
        >= 1) {
        u4Uyari(QStringLiteral("Belirtilen rapor no mevcut\r\n\r\nLütfen başka bir rapor no belirtiniz"));
        return;
    }
    copyLayout(db, code, group, secili("RAPNO"), no);
    ListeAc(no);
}

// Opens the designer that belongs to the row's own group. R and F first need their design
// permission, and a refusal returns without reading the list again.
void Tfrapharm_maslis::btnDuzeltClick()
{
    if (!raphar_mlist || raphar_mlist->IsEmpty()) return;
    const QString code = secili("RKODU"), rapno = secili("RAPNO"), group = secili("SECDIZ");
    if (group == QLatin1String("L")) {
        rapharm_lstAc(this, Baslik, code, rapno, group);
    } else if (group == QLatin1String("R")) {
        if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_RAPORDIZAYN"), true)) return;
        rapharm_rapAc(this, code, rapno);
    } else if (group == QLatin1String("F")) {
        if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_FORMDIZAYN"), true)) return;
        Tfrapharm_frm f(this);
        // The designer works on this window's print context, which has to be in place before its
        // FormShow.
        f.RaporKodu = code;
        f.RaporNo = rapno;
        f.DizaynGrubu = group;
        f.DetayVeri = DetayVeri;
        f.MasterVeri = MasterVeri;
        f.CariVeri = CariVeri;
        f.AnahtarAlan = AnahtarAlan;
        f.CariKod = CariKod;
        f.SahipForm = SahipForm;
        f.FormShow();
        showModal(QStringLiteral("Tfrapharm_frm"), f, frapharm_frm);
        f.FormClose();
    } else {
        return;
    }
    // The designers may have renamed, deleted or added layouts.
    ListeAc(rapno);
}

void Tfrapharm_maslis::keyPressEvent(QKeyEvent* e)
{
    runGuarded([&] {
        // The window's own keys are taken before the base class sees them. Ctrl+Delete is
        // swallowed, so it does nothing in this list.
        if (e->key() == Qt::Key_F5) DefRaporYap();
        else if (e->key() == Qt::Key_F3) btnDuzeltClick();
        else if (e->key() == Qt::Key_Escape) accept();
        else if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::ControlModifier) return;
        else LayoutDesigner::keyPressEvent(e);
    });
}

// The window lives on the stack, so it and its list query end when the modal run returns.
void rapharm_maslisGoster(const RaporListesiArgs& a)
{
    Tfrapharm_maslis f(a.Owner);
    f.Baslik = a.Baslik;
    f.RaporKodu = a.RKodu;
    f.DizaynGrubu = a.SecDiz;
    f.DetayVeri = a.DetayData;
    f.MasterVeri = a.MasterData;
    f.CariVeri = a.CariData;
    f.AnahtarAlan = a.KeyField;
    f.CariKod = a.CariKod;
    f.SahipForm = a.Owner;
    f.CiktiTuru = a.CiktiTipi;
    f.BelgeAdi = a.DosyaAdi;
    // Text that is not a number becomes 0.
    f.BelgeNo = a.EvrakNo.toDouble();
    f.ProjeNo = a.DigerNo;
    f.DetaySatirlari = a.TxtCikti;
    f.FormShow();
    showModal(QStringLiteral("Tfrapharm_maslis"), f, frapharm_maslis);
}

} // namespace vx
