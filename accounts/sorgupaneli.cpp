/*
 * Builds the filter panel of the balance screens and turns its contents into SQL conditions. Data
 * goes one way: query() copies the widgets into a BalanceQuery, and balanceConditions() makes a
 * QueryFilter with named parameters from it. balanceNeedsCard() tells from the same struct whether
 * those conditions touch KART. The constructor creates the widgets first and calls fillFields() at
 * the end, because that fills combos which must already exist.
 */
#include "accounts/sorgupaneli.h"

#include "core/dict/tabledef.h"
#include "framework/dblookupedit.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <tuple>

namespace vx {

namespace {

QueryLookup okod(const char* falan)
{
    return {.table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"),
            .filter = QStringLiteral("falan='%1'").arg(QLatin1String(falan))};
}

} // namespace

// Columns with the prefix A come from the movements and those with B from the card. A new B
// condition must also be counted in balanceNeedsCard(). Codes are trimmed here because query()
// passes most of them on as typed, so an edit holding only spaces counts as blank.
QueryFilter balanceConditions(Database& db, const BalanceQuery& q)
{
    QueryFilter f;
    f.dates(QStringLiteral("A.HTARIH"), QStringLiteral("HTARIH1"), QStringLiteral("HTARIH2"), q.from, q.to);
    f.dates(QStringLiteral("A.CVADE"), QStringLiteral("CVADE1"), QStringLiteral("CVADE2"), q.vadeFrom, q.vadeTo);
    f.ends(QStringLiteral("A.KODU"), QStringLiteral("Fromkod"), QStringLiteral("Tokod"), q.koduFrom.trimmed(),
           q.koduTo.trimmed());
    f.equals(QStringLiteral("A.DOVKOD"), QStringLiteral("DOVKOD"), q.dovkod.trimmed());
    f.equals(QStringLiteral("B.OZELKOD1"), QStringLiteral("OKOD1"), q.okod1.trimmed());
    f.equals(QStringLiteral("B.OZELKOD2"), QStringLiteral("OKOD2"), q.okod2.trimmed());
    f.equals(QStringLiteral("B.OZELKOD3"), QStringLiteral("OKOD3"), q.okod3.trimmed());
    f.equals(QStringLiteral("A.OZELKOD"), QStringLiteral("CHOZELKOD"), q.chOzelkod.trimmed());
    f.ends(QStringLiteral("B.GRKOD"), QStringLiteral("GRKOD"), QStringLiteral("GRKOD2"), q.grkodFrom.trimmed(),
           q.grkodTo.trimmed());
    bool any = false;
    // The dictionary builder is made only when at least one free condition has a value; without
    // one, this function does not use the database.
    for (const FreeCondition& c : q.free) any = any || !c.value.trimmed().isEmpty();
    if (any) {
        const FreeConditionBuilder kart(db, QStringLiteral("KART"), QStringLiteral("B"));
        // The parameter name follows the slot, not the number of filled conditions: if only the
        // third has a value, it is still SERBEST3. So two slots on the same column keep separate
        // parameters.
        for (size_t i = 0; i < q.free.size(); ++i) kart.add(f, q.free[i], QStringLiteral("SERBEST%1").arg(i + 1));
    }
    return f;
}

// Mirrors the B columns of balanceConditions(): three special codes, the group range and the free
// conditions. The movement's own special code is left out since it is a column of A. The five
// texts are joined before trimming, so one filled code is enough: " " and "G1" give "G1", hence
// true.
bool balanceNeedsCard(const BalanceQuery& q)
{
    bool any = !(q.okod1 + q.okod2 + q.okod3 + q.grkodFrom + q.grkodTo).trimmed().isEmpty();
    for (const FreeCondition& c : q.free) any = any || !c.value.trimmed().isEmpty();
    return any;
}

BalanceQueryPanel::BalanceQueryPanel(Database& db, bool currency, bool dueDates, QWidget* parent)
    : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("SorguPaneli"));
    auto* panel = new QueryPanel(this);
    std::tie(aDateEdit1, aDateEdit2) = panel->addDates(QStringLiteral("Tarih"), "aDateEdit1", "aDateEdit2");
    // Without dueDates the two edits stay null, and query() tests for that. Edit7 works the same
    // way with currency.
    if (dueDates) std::tie(aDateEdit3, aDateEdit4) = panel->addDates(QStringLiteral("Vade"), "aDateEdit3", "aDateEdit4");
    std::tie(Edit1, Edit2) = panel->addRange(QStringLiteral("Cari Kodu"), "Edit1", "Edit2",
                                             {.table = QStringLiteral("KART"), .key = QStringLiteral("KODU")});
    if (currency) Edit7 = panel->addCode(QStringLiteral("Döv.Kodu"), "Edit7", {});
    Edit3 = panel->addCode(QStringLiteral("Cari Öz.Kod 1"), "Edit3", okod("MOZELKOD1"));
    Edit4 = panel->addCode(QStringLiteral("Cari Öz.Kod 2"), "Edit4", okod("MOZELKOD2"));
    Edit5 = panel->addCode(QStringLiteral("Cari Öz.Kod 3"), "Edit5", okod("MOZELKOD3"));
    edtcharokod = panel->addCode(QStringLiteral("Cari Har.Öz.Kod"), "edtcharokod", okod("CARIHAR"));
    const QueryLookup grup{.table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"),
                           .filter = QStringLiteral("FALAN='CKARTGRUP'")};
    std::tie(edtGrupKod, edtGrupKod2) = panel->addRange(QStringLiteral("Cari Grup Kod"), "edtGrupKod", "edtGrupKod2", grup);

    // Pointers to the members, so that the loop below can store each new widget in its named
    // field. The position in these arrays is the slot number used by fillFields() and query().
    QComboBox** names[] = {&fldname, &fldname2, &fldname3};
    QComboBox** signs[] = {&fldsign, &fldsign2, &fldsign3};
    TaComboEdit** values[] = {&Edit27, &Edit28, &Edit29};
    const char* nameIds[] = {"fldname", "fldname2", "fldname3"};
    const char* signIds[] = {"fldsign", "fldsign2", "fldsign3"};
    const char* valueIds[] = {"Edit27", "Edit28", "Edit29"};
    // The free conditions are wider than a filter edit: a grid of their own under the filters.
    auto* free = new QGridLayout;
    free->setContentsMargins(12, 0, 12, 0);
    const int captionWidth = 130;
    for (int i = 0; i < 3; ++i) {
        auto* row = new QWidget(this);
        row->setMinimumWidth(460);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        auto* n = new QComboBox(row);
        n->setObjectName(QLatin1String(nameIds[i]));
        n->setMinimumWidth(130);
        auto* s = new QComboBox(row);
        s->setObjectName(QLatin1String(signIds[i]));
        s->addItems(freeConditionOperators());
        s->setMinimumWidth(80);
        auto* v = new TaComboEdit(row);
        v->setObjectName(QLatin1String(valueIds[i]));
        v->setMinimumWidth(150);
        h->addWidget(n);
        h->addWidget(s);
        // Only the value edit stretches, so it takes the width the two combos leave over.
        h->addWidget(v, 1);
        *names[i] = n;
        *signs[i] = s;
        *values[i] = v;
        auto* caption = new QLabel(QStringLiteral("C.Kart"), this);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        free->addWidget(caption, i, 0);
        free->addWidget(row, i, 1);
    }
    free->setColumnMinimumWidth(0, captionWidth);
    // Column 2 holds nothing; it takes the spare width and keeps the captions and rows to the
    // left.
    free->setColumnStretch(2, 1);
    auto* panel2 = new QueryPanel(this);
    aCalcEdit1 = new TaCalcEdit(this);
    aCalcEdit1->setObjectName(QStringLiteral("aCalcEdit1"));
    aCalcEdit1->setFixedWidth(120);
    panel2->addRow(QStringLiteral("Min.Tutar TL"), aCalcEdit1);
    Edit6 = panel2->addCode(QStringLiteral("Borç/Alacak [B/A/ ]"), "Edit6", {});
    Edit6->setMaxLength(1);
    Edit8 = panel2->addCode(QStringLiteral("Bakiyesiz [E/H]"), "Edit8", {});
    Edit8->setMaxLength(1);
    // The same start value as BalanceQuery::bakiyesiz, so an untouched panel leaves out zero
    // balances.
    Edit8->setText(QStringLiteral("H"));

    // One caption column down the three parts.
    for (QueryPanel* p : {panel, panel2})
        if (auto* g = qobject_cast<QGridLayout*>(p->layout())) g->setColumnMinimumWidth(0, captionWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    layout->addLayout(free);
    layout->addWidget(panel2);
    fillFields();
}

// Can be called again at any time after construction: each combo is cleared before it is filled.
// The values typed beside the combos are not touched.
void BalanceQueryPanel::fillFields()
{
    const QStringList fields = FreeConditionBuilder(m_db, QStringLiteral("KART")).fields();
    // The user reads the field's caption; the condition takes its name.
    QHash<QString, QString> captions;
    // Keys are in upper case and are looked up the same way, so the case of a name does not
    // matter.
    for (const FieldDef& f : readFieldDefs(m_db, QStringLiteral("KART"))) captions.insert(f.name.toUpper(), f.label());
    const QString starts[] = {QStringLiteral("KODU"), QStringLiteral("KODU"), QStringLiteral("OZELKOD3")};
    QComboBox* names[] = {fldname, fldname2, fldname3};
    QComboBox* signs[] = {fldsign, fldsign2, fldsign3};
    for (int i = 0; i < 3; ++i) {
        names[i]->clear();
        // The caption is shown and the name is kept as item data, which query() reads. A field
        // without a caption shows its name.
        for (const QString& f : fields) names[i]->addItem(captions.value(f.toUpper(), f), f);
        // Items were added in the order of the list, so the position in the list is the index in
        // the combo. A missing start name gives -1, which becomes 0, the first field.
        names[i]->setCurrentIndex(std::max(0, int(fields.indexOf(starts[i]))));
        signs[i]->setCurrentIndex(0);
    }
}

BalanceQuery BalanceQueryPanel::query() const
{
    BalanceQuery q;
    q.from = aDateEdit1->date();
    q.to = aDateEdit2->date();
    if (aDateEdit3) q.vadeFrom = aDateEdit3->date();
    if (aDateEdit4) q.vadeTo = aDateEdit4->date();
    q.koduFrom = Edit1->text();
    q.koduTo = Edit2->text();
    if (Edit7) q.dovkod = Edit7->text();
    q.okod1 = Edit3->text();
    q.okod2 = Edit4->text();
    q.okod3 = Edit5->text();
    q.chOzelkod = edtcharokod->text();
    q.grkodFrom = edtGrupKod->text();
    q.grkodTo = edtGrupKod2->text();
    const QComboBox* names[] = {fldname, fldname2, fldname3};
    const QComboBox* signs[] = {fldsign, fldsign2, fldsign3};
    const TaComboEdit* values[] = {Edit27, Edit28, Edit29};
    for (int i = 0; i < 3; ++i) q.free[i] = {names[i]->currentData().toString(), signs[i]->currentText(), values[i]->text()};
    q.minimum = aCalcEdit1->value();
    // Trimmed and put in upper case, so "b" arrives as "B", the form BalanceQuery documents for
    // its letters.
    q.side = Edit6->text().trimmed().toUpper();
    q.bakiyesiz = Edit8->text().trimmed().toUpper();
    return q;
}

} // namespace vx
