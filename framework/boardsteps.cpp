/*
 * Shows board steps and card fields as forms whose new rows start with defaults: a step gets its
 * two colours and "H" in DETAY, a card field gets its key from a counter. The step form works on a
 * live table, and each scroll sets the colour swatches again from the texts in the entry panel.
 * Both forms set the whole-number format twice, on their dataset when shown and on their query
 * after it opens.
 */
#include "framework/boardsteps.h"

#include "core/dataset/field.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/u4numara.h"
#include "framework/dblookupedit.h"
#include "framework/openform.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace vx {

namespace {
// A new step: a dark blue column whose rows are almost white.
constexpr int kStepColour = 8404992;
constexpr int kStepButtonColour = 16776957;

// Step and field numbers are whole numbers kept in a float column: shown without decimals.
void wholeNumbers(DataSet* d, const QString& field)
{
    // A null dataset or a missing field is passed over without an error.
    if (Field* f = d ? d->FindField(field) : nullptr) f->DisplayFormat = QStringLiteral("0");
}
} // namespace

void showStepColours(QWidget* panel)
{
    if (!panel) return;
    for (TQDXDBComEdit5* e : panel->findChildren<TQDXDBComEdit5*>()) {
        // findChildren returns derived classes as well; only the exact class goes on.
        if (e->metaObject() != &TQDXDBComEdit5::staticMetaObject) continue;
        const QString field = e->dataField().trimmed().toUpper();
        if (field != QLatin1String("EKIPRENK") && field != QLatin1String("BTNRENK")) continue;
        bool number = false;
        const int colour = e->text().trimmed().toInt(&number);
        // Empty or not a number: no swatch rather than an error at every move.
        if (number) e->renkGoster(colour);
        else e->setPalette(QPalette());
    }
}

BoardStepForm::BoardStepForm(QWidget* parent, const FormDeclaration& declaration,
                             std::function<void()> openDetailFields)
    : TForm1(parent), steps(nullptr, declaration.table), m_openDetailFields(std::move(openDetailFields))
{
    applyDeclaration(*this, declaration);
    setWindowTitle(declaration.caption);
    useLiveMaster(steps);
    steps.AfterScroll = [this](DataSet&) { stepsAfterScroll(); };
}

void BoardStepForm::MasterShow()
{
    // A form without a connection of its own works on the shared one.
    steps.Connection = Baglanti ? Baglanti : dbDeri().DBConn.get();
    // A closed dataset without fields gets them from the table now, before the base MasterShow
    // runs.
    if (!steps.Active() && steps.fieldCount() == 0) u4AlanlariYapBag(steps.TableName, steps, *steps.Connection);
    TForm1::MasterShow();

    mDetaySahalari = addOperation(ppMenu, "Detay Sahaları", QKeySequence(Qt::Key_F8), [this] { mDetaySahalariClick(); });
    mDetaySahalari->setObjectName(QStringLiteral("mDetaySahalari"));
    placeOperationsButton();
    wholeNumbers(&steps, QStringLiteral("EKIPNO"));
    showStepColours(GirisPaneli);
}

void BoardStepForm::qryAfterOpen()
{
    TForm1::qryAfterOpen();
    wholeNumbers(qry, QStringLiteral("EKIPNO"));
}

void BoardStepForm::mDetaySahalariClick()
{
    // With an empty callback the operation does nothing.
    if (m_openDetailFields) m_openDetailFields();
}

void BoardStepForm::stepsAfterScroll()
{
    // With no step under the cursor the colours stay as they were.
    if (steps.Eof()) return;
    showStepColours(GirisPaneli);
}

void BoardStepForm::dSetNewRecord()
{
    TForm1::dSetNewRecord();
    // The base class sets its defaults first, so these three values win over them.
    steps.FieldByName(QStringLiteral("EKIPRENK")).setValue(kStepColour);
    steps.FieldByName(QStringLiteral("BTNRENK")).setValue(kStepButtonColour);
    steps.FieldByName(QStringLiteral("DETAY")).setValue(QStringLiteral("H"));
}

BoardCardFieldsForm::BoardCardFieldsForm(QWidget* parent, const FormDeclaration& declaration,
                                         const QString& counterFlag, const QString& keyField)
    : TfBaseFormDBM(parent), m_counterFlag(counterFlag), m_keyField(keyField)
{
    applyDeclaration(*this, declaration);
    setWindowTitle(declaration.caption);
}

void BoardCardFieldsForm::MasterShow()
{
    TfBaseFormDBM::MasterShow();
    wholeNumbers(&dSet, m_keyField);
}

void BoardCardFieldsForm::qryAfterOpen()
{
    TfBaseFormDBM::qryAfterOpen();
    wholeNumbers(qry, m_keyField);
}

void BoardCardFieldsForm::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    // The counter is asked on the form's own connection if there is one, otherwise on the shared
    // one.
    Database& db = Baglanti ? *Baglanti : dbDeri().connection();
    dSet.FieldByName(m_keyField).setValue(u4NumaraAlBag(m_counterFlag, DosyaAdi, m_keyField, db));
}

} // namespace vx
