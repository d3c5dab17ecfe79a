/*
 * Edits currency rates in a grid and keeps the pair of DOVKOD and TARIH unique. The pair is
 * checked when either field changes, again before the row is posted, and once more if the database
 * refuses the post. duplicateFree() does each of these checks, using the key that BeforeEdit
 * stored to recognise a row that keeps its own pair. The constructor leaves KUR without a
 * connection, so MasterShow() must run before the form is used.
 */
#include "accounts/kur.h"

#include "accounts/fixedcolumns.h"
#include "core/db/dberror.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/formopen.h"
#include "framework/guarded.h"

#include <QKeyEvent>

namespace vx {

namespace {

const QString kDuplicate = QStringLiteral("Aynı bilgi daha önce girilmiş");

// Drops the time so that two moments of one day compare as equal; an invalid value is passed
// through for the caller to test.
QDateTime dayOf(const QDateTime& t)
{
    return t.isValid() ? QDateTime(t.date(), QTime(0, 0)) : t;
}

} // namespace

const FormDeclaration& Tfkur::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfkur"),
                                   .table = QStringLiteral("KUR"),
                                   .module = QStringLiteral("M_GENEL_KUR_TAKIBI"),
                                   .caption = QStringLiteral("Günlük Kur Bilgi Girişi"),
                                   .menuCodes = {QStringLiteral("3201")}};
    return d;
}

Tfkur::Tfkur(QWidget* parent) : TFmastgrid(parent), KUR(nullptr, QStringLiteral("KUR"))
{
    setObjectName(QStringLiteral("Tfkur"));
    setWindowTitle(declaration().caption);
}

Tfkur::~Tfkur()
{
    // KUR is a member and is destroyed before the base class, which holds the grid, so the grid
    // must let go of it first.
    DBGrid1->setDataSet(nullptr);
}

bool Tfkur::sameKeyAsStored(const QString& dovkod, const QDateTime& tarih) const
{
    // The state is tested because m_editKod and m_editTarih keep their values after an edit ends;
    // during an insert they would belong to some earlier row.
    return KUR.State() == DataSetState::Edit && dovkod == m_editKod && dayOf(tarih) == dayOf(m_editTarih);
}

bool Tfkur::duplicateFree(const QString& dovkod, const QDateTime& tarih)
{
    // An incomplete pair passes, since the fields are validated one at a time and the other may
    // still be empty; BeforePost catches it later. An edited row with its old pair passes too, as
    // the count would find the row itself.
    if (dovkod.isEmpty() || !tarih.isValid() || sameKeyAsStored(dovkod, tarih)) return true;
    const int n = KUR.Connection
                      ->scalar(QStringLiteral("select count(*) cnt from KUR WHERE TARIH= :TARIH AND DOVKOD= :DOVKOD"),
                               {{QStringLiteral("TARIH"), dayOf(tarih)}, {QStringLiteral("DOVKOD"), dovkod}})
                      .toInt();
    if (n == 0) return true;
    u4Uyari(kDuplicate);
    return false;
}

void Tfkur::MasterShow()
{
    // The connection comes first because the next call uses it, and the FieldByName() calls below
    // need the fields in place.
    KUR.Connection = dbDeri().DBConn.get();
    u4AlanlariYapBag(KUR.TableName, KUR, *KUR.Connection);
    KUR.OrderBy = QStringLiteral("TARIH desc");
    KUR.KeyFields = {QStringLiteral("DOVKOD"), QStringLiteral("TARIH")};
    for (const char* f : {"ALIS", "SATIS"}) KUR.FieldByName(QLatin1String(f)).DisplayFormat = QStringLiteral(",0.#####");
    KUR.FieldByName(QStringLiteral("TARIH")).EditFormat = QStringLiteral("!99/99/0000;1;_");

    // The new code comes from the field being validated and the date from the row; the TARIH
    // handler does it the other way round. Abort() gives the change up.
    KUR.FieldByName(QStringLiteral("DOVKOD")).OnValidate = [this](Field& f) {
        QString sonuc;
        u4KodKontrol(QStringLiteral("DOVIZ"), QStringLiteral("DOVKOD"), QString(), QString(), QString(),
                     QStringLiteral("0"), f.asString(), sonuc);
        if (sonuc == QLatin1String("0")) Abort();
        if (!duplicateFree(f.asString(), KUR.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
    };
    KUR.FieldByName(QStringLiteral("TARIH")).OnValidate = [this](Field& f) {
        if (!duplicateFree(KUR.FieldByName(QStringLiteral("DOVKOD")).asString(), f.asDateTime())) Abort();
    };
    KUR.OnNewRecord = [](DataSet& d) {
        d.FieldByName(QStringLiteral("TARIH")).setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    };
    // Keeps the pair as stored, before the user can change it, for sameKeyAsStored().
    KUR.BeforeEdit = [this](DataSet& d) {
        m_editKod = d.FieldByName(QStringLiteral("DOVKOD")).asString();
        m_editTarih = d.FieldByName(QStringLiteral("TARIH")).asDateTime();
    };
    KUR.BeforePost = [this](DataSet& d) {
        const QString kod = d.FieldByName(QStringLiteral("DOVKOD")).asString();
        const QDateTime tarih = d.FieldByName(QStringLiteral("TARIH")).asDateTime();
        // Checked first, because duplicateFree() lets an incomplete pair through and the period
        // check needs a valid date.
        if (!tarih.isValid() || kod.trimmed().isEmpty()) {
            u4Mesaj(QStringLiteral("Eksik bilgi girdiniz"), QStringLiteral("Uyarı"), 2);
            Abort();
        }
        if (!u4DonemKontrol(tarih)) Abort();
        // A row another user saved since the change check.
        if (!duplicateFree(kod, tarih)) Abort();
    };
    KUR.BeforeDelete = [](DataSet& d) {
        // A deletion has to pass the same period check as a save.
        if (!u4DonemKontrol(d.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
    };
    dsource.setDataSet(&KUR);
    ModulKodu = QStringLiteral("M_GENEL_KUR_TAKIBI");
    TFmastgrid::MasterShow();

    DBGrid1->setGridDef(
        fixedColumns({{"DOVKOD", "Döv.Kod", 70}, {"TARIH", "Tarih", 100}, {"ALIS", "Alış", 110}, {"SATIS", "Satış", 110}}));
    DBGrid1->setColumnLookup(QStringLiteral("DOVKOD"), QStringLiteral("DOVIZ"), QStringLiteral("DOVKOD"));
}

void Tfkur::btnpostClick()
{
    if (KUR.State() != DataSetState::Insert && KUR.State() != DataSetState::Edit) return;
    // Read before the post, so the handler below tests the pair that was sent.
    const QString kod = KUR.FieldByName(QStringLiteral("DOVKOD")).asString();
    const QDateTime tarih = KUR.FieldByName(QStringLiteral("TARIH")).asDateTime();
    try {
        KUR.Post(); // its own transaction
    } catch (const DbError&) {
        // Two saves of one pair at once: the key let only the first in.
        if (KUR.State() != DataSetState::Browse && !sameKeyAsStored(kod, tarih) && !duplicateFree(kod, tarih)) Abort();
        throw;
    }
}

void Tfkur::keyPressEvent(QKeyEvent* e)
{
    // Only Esc without modifiers is handled here; Shift+Esc, for example, goes to the base class.
    if (e->key() != Qt::Key_Escape || e->modifiers() != Qt::NoModifier) {
        TFmastgrid::keyPressEvent(e);
        return;
    }
    runGuarded([this] {
        if (KUR.State() == DataSetState::Edit || KUR.State() == DataSetState::Insert) btncancelClick();
        else btnCikisClick();
    });
}

Tfkur* kurAc()
{
    auto* f = openMdiForm<Tfkur>(nullptr);
    f->MasterShow();
    return f;
}

void declareKur()
{
    declareForm(DeclaredForm{Tfkur::declaration(), [](const FormOptions&) -> QWidget* { return kurAc(); }, {}});
}

} // namespace vx
