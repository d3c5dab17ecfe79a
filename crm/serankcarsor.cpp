/*
 * Searches service slips by date, service, status and free conditions, and writes the chosen
 * slip's customer and service into the survey sheet. serankcarsorAc calls FormShow before exec, so
 * the combos are filled before tbListeClick reads them. Each search replaces the dataset in liste,
 * which the dialog owns and the grid only points to. A double click or Enter ends in
 * DBGrid1DblClick, which also leaves the criteria on the sheet, and the next FormShow repeats the
 * search from them.
 */
#include "crm/serankcarsor.h"

#include "core/dmderi.h"
#include "core/u4liste.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "crm/freeconditioncombos.h"
#include "crm/serankcarsorgu.h"
#include "crm/soruformm.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

// The keys are the dialog's own (`keyPressEvent`).
Tfserankcarsor::Tfserankcarsor(TfSoruformM& sheet, QWidget* parent)
    : ReportDialog("Tfserankcarsor", QStringLiteral("Sorgu"), Shape::Flush, parent), m_sheet(sheet)
{
    setToolBar({ReportButton::liste("tbListe", QStringLiteral("     Liste     ")).runs([this] { tbListeClick(); })
                    .into(&tbListe),
                ReportButton::cikis("tbCikis").afterSeparator().runs([this] { tbCikisClick(); }).into(&tbCikis)});

    auto* panel = new QueryPanel(this);
    std::tie(edTarih1, edTarih2) = panel->addDates(QStringLiteral("Gidilen Tarih"), "edTarih1", "edTarih2");
    edYsKodu = panel->addCode(QStringLiteral("Yetkili Servis"), "edYsKodu",
                              {.table = QStringLiteral("KART"), .key = QStringLiteral("KODU"), .filter = QStringLiteral("CKP='S'")});
    edTakip = panel->addCode(QStringLiteral("Takip Kodu"), "edTakip",
                             {.table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"), .filter = QStringLiteral("falan='ISLAH'")});

    // The free conditions: field, sign, value.
    auto* conds = new QWidget(this);
    auto* g = new QGridLayout(conds);
    // The control pointers come in by reference, so one call both builds a row and fills three
    // members. Object names are the prefix plus a suffix: "Kart1" gives Kart1Alan, Kart1Isaret and
    // Kart1Deger.
    const auto row = [&](int r, const QString& caption, const char* name, QComboBox*& field, QComboBox*& sign,
                         QLineEdit*& value) {
        g->addWidget(new QLabel(caption, conds), r, 0);
        field = new QComboBox(conds);
        field->setObjectName(QString::fromLatin1(name) + QStringLiteral("Alan"));
        sign = new QComboBox(conds);
        sign->setObjectName(QString::fromLatin1(name) + QStringLiteral("Isaret"));
        value = new QLineEdit(conds);
        value->setObjectName(QString::fromLatin1(name) + QStringLiteral("Deger"));
        field->setMinimumWidth(160);
        g->addWidget(field, r, 1);
        g->addWidget(sign, r, 2);
        g->addWidget(value, r, 3);
    };
    row(0, QStringLiteral("C.Kart"), "Kart1", cbKart1, cbIsaret1, edKart1);
    row(1, QStringLiteral("C.Kart"), "Kart2", cbKart2, cbIsaret2, edKart2);
    row(2, QStringLiteral("Sistem Kartı"), "Sistem", cbSistem, cbIsaret3, edSistem);
    g->setColumnStretch(3, 1);

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));

    QVBoxLayout* layout = body();
    layout->setSpacing(2);
    layout->addWidget(panel);
    layout->addWidget(conds);
    layout->addWidget(DBGrid1, 1);
    resize(980, 620);

    connect(DBGrid1, &DataGrid::activated, this, guarded([this] { DBGrid1DblClick(); }));
}

Tfserankcarsor::~Tfserankcarsor()
{
    // Members are destroyed before the child widgets, so liste goes while the grid still exists;
    // the grid has to let go of it first.
    DBGrid1->setDataSet(nullptr);
}

void Tfserankcarsor::FormShow()
{
    Database& db = dbDeri().connection();
    const FreeConditionBuilder kart = serAnketKartKosulu(db);
    fillFreeConditionCombos(cbKart1, cbIsaret1, kart, QStringLiteral("KODU"));
    // The last argument is the label of a group added in serAnketKartKosulu, so the two texts have
    // to stay the same.
    fillFreeConditionCombos(cbKart2, cbIsaret2, kart, QStringLiteral("Tüm Telefonlar"));
    fillFreeConditionCombos(cbSistem, cbIsaret3, serAnketSistemKosulu(db), QStringLiteral("Tüm Seri Numaraları"));
    GridDef shape;
    QString title, columns;
    u4ListeSahaYapBag(&shape, QStringLiteral("L_KART2"), title, columns, db);
    DBGrid1->setGridDef(shape);
    // DBGrid1DblClick fills SorguKodu. When it is blank there is no earlier choice to return to,
    // and the grid stays without a dataset until a search is run.
    if (m_sheet.SorguKodu.trimmed().isEmpty()) return;
    edTarih1->setDate(m_sheet.SorguTarih1.date());
    edTarih2->setDate(m_sheet.SorguTarih2.date());
    edYsKodu->setText(m_sheet.SorguYsKodu);
    // Runs the search with the restored dates and service; status and free conditions start
    // afresh. The loop below relies on liste having been created here.
    tbListeClick();
    // Back on the customer chosen last.
    for (liste->First(); !liste->Eof(); liste->Next())
        if (liste->FieldByName(QStringLiteral("KODU")).asString().startsWith(m_sheet.SorguKodu, Qt::CaseInsensitive)) break;
    // The customer may no longer be in the result; the loop then ends past the last row and the
    // cursor goes back to the top.
    if (liste->Eof()) liste->First();
    DBGrid1->setFocus();
}

void Tfserankcarsor::tbListeClick()
{
    SerAnketKriter k;
    k.tarih1 = edTarih1->date();
    k.tarih2 = edTarih2->date();
    k.ysKodu = edYsKodu->text();
    k.takipKodu = edTakip->text();
    k.kart1 = {freeConditionField(cbKart1), cbIsaret1->currentText(), edKart1->text()};
    k.kart2 = {freeConditionField(cbKart2), cbIsaret2->currentText(), edKart2->text()};
    k.sistem = {freeConditionField(cbSistem), cbIsaret3->currentText(), edSistem->text()};
    Database& db = dbDeri().connection();
    Params p;
    // Built before the old list is touched, so a refused field leaves the previous result in the
    // grid. The call may also fill k.tarih2: with only the first date entered, the last takes the
    // same day, and the next line shows it in the edit.
    const QString sql = serAnketSorgusu(db, k, p);
    if (k.tarih2.isValid()) edTarih2->setDate(k.tarih2);
    // The grid must drop the old dataset before the assignment below deletes it.
    DBGrid1->setDataSet(nullptr);
    liste = std::make_unique<QueryDataSet>(&db);
    liste->SQL = sql;
    liste->Parameters = p;
    liste->addField(QStringLiteral("GTARIH"), u'D'); // a date on every engine (SQLite gives text)
    liste->Open();
    DBGrid1->setDataSet(liste.get());
}

void Tfserankcarsor::DBGrid1DblClick()
{
    if (!liste || !liste->Active() || liste->IsEmpty()) return;
    const QString kodu = liste->FieldByName(QStringLiteral("KODU")).asString();
    // A text comes back only for a customer surveyed before. Any answer but yes returns here, with
    // the dialog still open and the sheet unchanged.
    if (const QString soru = serAnketUyarisi(dbDeri().connection(), kodu); !soru.isEmpty())
        if (u4Mesaj(soru, QStringLiteral("Uyarı"), 1) != mrYes) return;
    DataSet& s = m_sheet.soruformm;
    // A sheet already in edit or insert is written to as it is; calling Edit is needed only from
    // another state.
    if (s.State() != DataSetState::Edit && s.State() != DataSetState::Insert) {
        // A frozen sheet refuses with its own message.
        try {
            s.Edit();
        } catch (const SilentAbort&) {
            return;
        }
    }
    s.FieldByName(QStringLiteral("KODU")).setValue(kodu);
    // The service is the one on the chosen slip, not the one typed as a criterion, which may be
    // blank. The values are set but not posted here.
    s.FieldByName(QStringLiteral("YSKODU")).setValue(liste->FieldByName(QStringLiteral("YSKODU")).value());
    // Kept on the sheet because this dialog is destroyed on return. An empty QTime with a valid
    // date means midnight, and FormShow reads back only the date.
    m_sheet.SorguTarih1 = QDateTime(edTarih1->date(), QTime());
    m_sheet.SorguTarih2 = QDateTime(edTarih2->date(), QTime());
    m_sheet.SorguYsKodu = edYsKodu->text();
    m_sheet.SorguKodu = kodu;
    accept();
}

bool Tfserankcarsor::DBGrid1KeyDown(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    DBGrid1DblClick();
    // Reported as handled even when the choice was refused, so Enter goes no further.
    return true;
}

void Tfserankcarsor::keyPressEvent(QKeyEvent* e)
{
    guarded([&] {
        if (DBGrid1->hasFocus() && DBGrid1KeyDown(e)) return;
        // QDialog's own handler would click a default button on Enter, so the key stops here when
        // the focus is outside the grid.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return; // no default button
        QDialog::keyPressEvent(e); // the dialog's keys alone, not the base's
    })();
}

void Tfserankcarsor::tbCikisClick()
{
    reject();
}

void serankcarsorAc(TfSoruformM& sheet)
{
    // Lives on the stack with the sheet as parent, so it is gone before the sheet could delete it.
    // The lambda holds a reference to it and has to run within this call.
    Tfserankcarsor f(sheet, &sheet);
    f.FormShow();
    dialogHost().modal(QStringLiteral("Tfserankcarsor"), [&f] { return f.exec() == QDialog::Accepted ? mrOk : mrCancel; });
}

} // namespace vx
