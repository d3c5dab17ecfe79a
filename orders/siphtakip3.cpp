/*
 * Shows the operation steps of one order line, those to do beside those done, and moves a step
 * from one side to the other. listeleriAc splits them by whether SIPTAKIPH holds a row for the
 * line and the step number. The two buttons write through siparisIslemiKaydet and
 * siparisIslemiSil, each in its own transaction, and then read both lists again, so the grids show
 * what is stored.
 */
#include "orders/siphtakip3.h"

#include "core/dataset/dbdataset.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/fixedcolumns.h"
#include "core/session.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// The date and time columns exist only for done steps; the query of the steps to do has no such
// values.
GridDef adimSutunlari(bool yapilan)
{
    if (yapilan)
        return fixedColumns({{"ISLEMSIRA", "Sıra", 40},
                             {"ISLEMADI", "İşlem", 150},
                             {"ISLEMYZD", "%", 40},
                             {"TARIH", "Tarih", 80},
                             {"SAAT", "Saat", 45}});
    return fixedColumns({{"ISLEMSIRA", "Sıra", 40}, {"ISLEMADI", "İşlem", 180}, {"ISLEMYZD", "%", 40}});
}

// The grid is read-only, so steps change through the two buttons alone.
DataGrid* adimGrid(QWidget* parent, const char* ad, bool yapilan)
{
    auto* g = new DataGrid(parent);
    g->setObjectName(QLatin1String(ad));
    g->setEditable(false);
    g->setGridDef(adimSutunlari(yapilan));
    g->groupPanel()->hide();
    return g;
}

} // namespace

// Stores a copy of the step's name and percentage. The done list reads this copy, so a later
// change to the step's definition in SIPTISLEM doesn't alter what was recorded.
void siparisIslemiKaydet(double SipNo, double SipHNo, int IslemSira, const QString& IslemAdi, int IslemYzd)
{
    Database& db = dbDeri().connection();
    Transaction t(db);
    // The number is drawn inside the transaction, and the commit is reached only when both the
    // draw and the insert have succeeded.
    const double refno = u4NumaraAl(QStringLiteral("SIPTAKIPHREFNO"), QStringLiteral("SIPTAKIPH"), QStringLiteral("REFNO"));
    // The name is cut to 50 characters. TARIH is the session's date while SAAT is the computer's
    // clock, so the two can belong to different days.
    db.exec(QStringLiteral("INSERT INTO SIPTAKIPH (REFNO, SIPNO, SIPHNO, ISLEMSIRA, ISLEMADI, ISLEMYZD, KAPALI, TARIH, "
                           "SAAT) VALUES (:REFNO, :SIPNO, :SIPHNO, :ISLEMSIRA, :ISLEMADI, :ISLEMYZD, 'H', :TARIH, :SAAT)"),
            {{QStringLiteral("REFNO"), refno},
             {QStringLiteral("SIPNO"), SipNo},
             {QStringLiteral("SIPHNO"), SipHNo},
             {QStringLiteral("ISLEMSIRA"), IslemSira},
             {QStringLiteral("ISLEMADI"), IslemAdi.left(50)},
             {QStringLiteral("ISLEMYZD"), IslemYzd},
             {QStringLiteral("TARIH"), session().OturumTarihi},
             {QStringLiteral("SAAT"), QTime::currentTime().toString(QStringLiteral("HH:mm"))}});
    t.commit();
}

// Deletes by REFNO and not by step number, so another record of the same step on the line would
// stay.
void siparisIslemiSil(double RefNo)
{
    Database& db = dbDeri().connection();
    Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM SIPTAKIPH WHERE REFNO=:REFNO"), {{QStringLiteral("REFNO"), RefNo}});
    t.commit();
}

// The stock code serves as the window title. The lists are loaded last, once both grids exist to
// receive them.
Tfsiphtakip3::Tfsiphtakip3(const QString& IslemTipi_, const QString& StokKod, double SipHNo_, double SipNo_,
                           QWidget* parent)
    : QDialog(parent), IslemTipi(IslemTipi_), SipHNo(SipHNo_), SipNo(SipNo_)
{
    setObjectName(QStringLiteral("fsiphtakip3"));
    setWindowTitle(StokKod);
    resize(820, 420);
    auto* sol = new QGroupBox(QStringLiteral("Yapılacak İşlemler"), this);
    grdYapilacak = adimGrid(sol, "grdYapilacak", false);
    (new QVBoxLayout(sol))->addWidget(grdYapilacak);
    auto* sag = new QGroupBox(QStringLiteral("Yapılan İşlemler"), this);
    grdYapilan = adimGrid(sag, "grdYapilan", true);
    (new QVBoxLayout(sag))->addWidget(grdYapilan);
    btnEkle = new QToolButton(this);
    btnEkle->setObjectName(QStringLiteral("btnEkle"));
    btnEkle->setText(QStringLiteral(">"));
    btnEkle->setMinimumSize(36, 36);
    btnCikar = new QToolButton(this);
    btnCikar->setObjectName(QStringLiteral("btnCikar"));
    btnCikar->setText(QStringLiteral("<"));
    btnCikar->setMinimumSize(36, 36);
    auto* orta = new QVBoxLayout;
    orta->addStretch(1);
    orta->addWidget(btnEkle);
    orta->addWidget(btnCikar);
    orta->addStretch(1);
    auto* ana = new QHBoxLayout(this);
    ana->addWidget(sol, 3);
    ana->addLayout(orta);
    ana->addWidget(sag, 4);
    connect(btnEkle, &QToolButton::clicked, this, guarded([this] { btnEkleClick(); }));
    connect(btnCikar, &QToolButton::clicked, this, guarded([this] { btnCikarClick(); }));
    listeleriAc();
}

// The data sets are members and are destroyed before QDialog deletes its child grids, so the grids
// are detached first.
Tfsiphtakip3::~Tfsiphtakip3()
{
    grdYapilacak->setDataSet(nullptr);
    grdYapilan->setDataSet(nullptr);
}

// Replaces both data sets with newly read ones. The grids are detached beforehand because
// assigning the new pointers destroys the old sets.
void Tfsiphtakip3::listeleriAc()
{
    Database& db = dbDeri().connection();
    grdYapilacak->setDataSet(nullptr);
    grdYapilan->setDataSet(nullptr);
    // With steps 1, 2 and 3 defined and 2 recorded for the line, this gives 1 and 3. The match is
    // on the line and the step number, not on the step's name.
    m_yapilacak = std::make_unique<QueryDataSet>(
        &db, QStringLiteral("SELECT T.ISLEMSIRA, T.ISLEMADI, T.ISLEMYZD FROM SIPTISLEM T WHERE T.ISLEMTIPI=:ISLEMTIPI AND "
                            "NOT EXISTS (SELECT 1 FROM SIPTAKIPH A WHERE A.SIPHNO=:SIPHNO AND A.ISLEMSIRA=T.ISLEMSIRA) "
                            "ORDER BY T.ISLEMSIRA"));
    m_yapilacak->Parameters = {{QStringLiteral("ISLEMTIPI"), IslemTipi}, {QStringLiteral("SIPHNO"), SipHNo}};
    m_yapilacak->Open();
    // REFNO settles the order among records with the same step number.
    m_yapilan = std::make_unique<QueryDataSet>(
        &db, QStringLiteral("SELECT REFNO, ISLEMSIRA, ISLEMADI, ISLEMYZD, TARIH, SAAT FROM SIPTAKIPH WHERE SIPHNO=:SIPHNO "
                            "ORDER BY ISLEMSIRA, REFNO"));
    m_yapilan->Parameters = {{QStringLiteral("SIPHNO"), SipHNo}};
    // A date on either engine (SQLite gives a statement's dates as text).
    m_yapilan->addField(QStringLiteral("TARIH"), u'D').DisplayFormat = QStringLiteral("dd.MM.yyyy");
    m_yapilan->Open();
    grdYapilacak->setDataSet(m_yapilacak.get());
    grdYapilan->setDataSet(m_yapilan.get());
}

// Records the current step of the left grid; an empty list or a step number of 0 or less does
// nothing.
void Tfsiphtakip3::btnEkleClick()
{
    QueryDataSet& d = *m_yapilacak;
    if (!d.Active() || d.IsEmpty()) return;
    const int sira = d.FieldByName(QStringLiteral("ISLEMSIRA")).asInteger();
    if (sira <= 0) return;
    siparisIslemiKaydet(SipNo, SipHNo, sira, d.FieldByName(QStringLiteral("ISLEMADI")).asString(),
                        d.FieldByName(QStringLiteral("ISLEMYZD")).asInteger());
    // This destroys the set that d refers to, so d must not be used after it.
    listeleriAc();
}

// Takes back the current record of the right grid. The step returns to the left once no record of
// its number is left for the line and its type still defines it.
void Tfsiphtakip3::btnCikarClick()
{
    QueryDataSet& d = *m_yapilan;
    if (!d.Active() || d.IsEmpty()) return;
    if (d.FieldByName(QStringLiteral("ISLEMSIRA")).asInteger() < 1) return;
    siparisIslemiSil(d.FieldByName(QStringLiteral("REFNO")).asFloat());
    // As in btnEkleClick, d is no longer valid after this call.
    listeleriAc();
}

// The dialog lives on the stack, which is enough because the call returns only after it closes.
// Its result is not used, as each step was already stored when its button was pressed.
void siphtakip3Ac(const QString& IslemTipi, const QString& StokKod, double SipHNo, double SipNo)
{
    Tfsiphtakip3 f(IslemTipi, StokKod, SipHNo, SipNo);
    dialogHost().modal(QStringLiteral("Tfsiphtakip3"), [&f] { return f.exec(); });
}

} // namespace vx
