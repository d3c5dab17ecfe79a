/*
 * Gathers the steps the finance forms share: joining filter text, picking first codes for new
 * records, refusing a save, loading query rows into memory tables and filling looked-up name
 * columns. The checks return nothing; they end in Abort, so a caller simply lists them in the
 * order they should apply. FinansBelgeFormu sits on top: its dataset hooks call the base form
 * first, then reread the lines through satirlariTekrarOku or write a log row through belgeLogu.
 * The flag yeniBelge runs through those hooks and decides whether a save is logged as "I" or "U".
 */
#include "finance/financeshared.h"

#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/dialect.h"
#include "core/u4genel.h"
#include "core/u4kontrol.h"
#include "core/u4yetki.h"
#include "core/dataset/dataset.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/baseformdbm.h"
#include "framework/belgecikti.h"
#include "framework/belgeformu.h"
#include "framework/dbcontrols.h"
#include "framework/dblookupedit.h"
#include "framework/u4ekranyap.h"
#include "reporting/formyazdir.h"

#include <QScopedValueRollback>
#include <QToolButton>

namespace vx {

QString joinConditions(const QString& a, const QString& b)
{
    // Blankness is tested on trimmed text, but the surviving part is returned untouched. No
    // brackets are added, so a part holding an "or" must bring its own: "x=1 or y=2" joined with
    // "z=3" would be read as x=1 or (y=2 and z=3).
    if (a.trimmed().isEmpty()) return b;
    if (b.trimmed().isEmpty()) return a;
    return a + QStringLiteral(" and ") + b;
}

namespace {

// The smallest code of a column, of the session user's rows when the table has a KNO.
QString firstCode(const QString& table, const QString& column, bool ofUser)
{
    // Table and column names cannot be bound, so they go into the text and must be program
    // constants; the user code is bound. Without ofUser the third mark becomes empty and no
    // parameter is passed.
    const QString sql = QStringLiteral("SELECT %2 FROM %1%3 ORDER BY %2 LIMIT 1")
                            .arg(table, column, ofUser ? QStringLiteral(" WHERE KNO = :KNO") : QString());
    return dbDeri().connection().scalar(sql, ofUser ? Params{{QStringLiteral("KNO"), session().KullaniciKodu}} : Params{})
        .toString();
}

} // namespace

QString firstCashBox()
{
    // User "99" picks from every card in KASAM; other users get the smallest code among their own
    // KULLANHK rows.
    if (session().KullaniciKodu == QLatin1String("99")) return firstCode(QStringLiteral("KASAM"), QStringLiteral("KASAKOD"), false);
    return firstCode(QStringLiteral("KULLANHK"), QStringLiteral("KASAKOD"), true);
}

QString firstAuthorityCode()
{
    if (u4ParamOku(QStringLiteral("YETKIKODUOTM")) != QLatin1String("E")) return QString();
    return firstCode(QStringLiteral("KULLANH"), QStringLiteral("YETKIKODU"), true);
}

void requireExistingCode(const QString& Table, const QString& Field, const QString& Code)
{
    if (!TfBelgeFormu::kodVarMi(Table, Field, Code)) Abort();
}

void satirlariYenidenOku(DataSet& satirlar, bool& yukleniyor, const DataSet& baslik, const QString& anahtar,
                         const QString& sql, const std::function<void(DataRow&, Query&)>& each)
{
    // The rollback object restores the earlier flag on every way out, including the early return
    // and an exception, so a nested reload does not clear the flag of an outer one.
    QScopedValueRollback yukleme(yukleniyor, true);
    if (satirlar.State() == DataSetState::Edit || satirlar.State() == DataSetState::Insert) satirlar.Cancel();
    satirlar.clearRows();
    // By now the old lines are gone, so a form without a header record ends with an empty table
    // rather than the previous document's lines.
    if (!baslik.Active() || baslik.IsEmpty()) return;
    Query q(*baslik.Connection, sql);
    q.bind(QStringLiteral("NO"), baslik.FieldByName(anahtar).asFloat());
    q.exec();
    sorguSatirlariniYukle(q, satirlar, each);
}

void insertRow(Database& db, const QString& table, const Params& values)
{
    // Names and marks grow in the same loop, so each column meets its own value: KODU and TUTAR
    // give "(KODU,TUTAR) VALUES (:KODU,:TUTAR)".
    QStringList names, marks;
    for (const auto& [name, value] : values) {
        names << name;
        marks << u':' + name;
    }
    db.exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(u',') + QStringLiteral(") VALUES (")
                + marks.join(u',') + u')',
            values);
}

void donemVeFisKontrolu(const QDateTime& tarih, const QString& kaynak, double fisNo)
{
    if (!u4DonemKontrol(tarih)) Abort();
    if (!u4MuhFisKontrol(kaynak, fisNo)) Abort();
}

void checkLedgerAccount(const QString& HesapKodu)
{
    requireExistingCode(QStringLiteral("MHHESAPPLAN"), QStringLiteral("HESAPKODU"), HesapKodu);
    if (!u4HesapKodKontrol(HesapKodu, true)) Abort();
}

void pointAuthorityLookups(TfBaseFormDBM& form, bool cashBoxToo)
{
    // The cast yields null when the screen lacks the control or has another kind there, so such
    // screens are passed over.
    if (auto* e = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(form.GirisPaneli, QStringLiteral("YETKIKODU"))))
        u4YetkiLookupAyarla(*e);
    if (!cashBoxToo) return;
    if (auto* e = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(form.GirisPaneli, QStringLiteral("KASAKOD"))))
        u4KasaLookupAyarla(*e);
}

void wholeNumberEdits(TfBaseFormDBM& form, std::initializer_list<const char*> fields)
{
    for (const char* f : fields)
        if (auto* e = qobject_cast<DBNumberEdit*>(u4EkranKontrolBul(form.GirisPaneli, QLatin1String(f)))) e->setDecimals(0);
}

void showOperationsButton(TfBaseFormDBM& form)
{
    // isHidden looks at the button itself; isVisible would also be false while the parent form is
    // not yet on screen.
    if (form.btnDropDown->isHidden()) form.placeOperationsButton();
}

void refuseSave(const QString& message)
{
    u4Mesaj(message, QStringLiteral("Uyarı"), 2);
    Abort();
}

bool isOneOf(const QString& value, std::initializer_list<const char*> codes)
{
    // The comparison is exact, without trimming or case folding; an empty list gives false.
    for (const char* c : codes)
        if (value == QLatin1String(c)) return true;
    return false;
}

void addNameColumns(DataSet& d, Database& db, int firmaWidth, bool project, std::function<void(DataSet&)> more)
{
    d.addCalcField(QStringLiteral("FIRMA"), u'V', firmaWidth).DisplayLabel = QStringLiteral("Firma");
    if (project) d.addCalcField(QStringLiteral("PRJKOD"), u'V', 100).DisplayLabel = QStringLiteral("Proje Adı");
    // The handler outlives this call: it keeps the address of `db`, which must therefore live as
    // long as the dataset uses it. Assigning it replaces an earlier OnCalcFields, so further
    // calculated columns have to come in through `more`.
    d.OnCalcFields = [conn = &db, project, more = std::move(more)](DataSet& row) {
        const QString kodu = row.FieldByName(QStringLiteral("KODU")).asString();
        row.FieldByName(QStringLiteral("FIRMA"))
            .setValue(kodu.trimmed().isEmpty() ? QVariant()
                                               : conn->scalar(QStringLiteral("select FIRMA from KART where KODU=:KODU"),
                                                              {{QStringLiteral("KODU"), kodu}}));
        // A project number of 0 means no project: the name becomes null without a query, as for a
        // blank account code above.
        if (project) {
            const double prj = row.FieldByName(QStringLiteral("PRJNO")).asFloat();
            row.FieldByName(QStringLiteral("PRJKOD"))
                .setValue(prj == 0 ? QVariant()
                                   : conn->scalar(QStringLiteral("select PRJKOD from TEKPROJE where PRJNO=:PRJNO"),
                                                  {{QStringLiteral("PRJNO"), prj}}));
        }
        // Runs last, so it can already read FIRMA and PRJKOD of the same row.
        if (more) more(row);
    };
}

QDate tarihDegeri(const QVariant& v)
{
    if (v.isNull()) return QDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    return parseDateText(v.toString()).date();
}

void sorguSatirlariniYukle(Query& q, DataSet& d, const std::function<void(DataRow&, Query&)>& each)
{
    d.DisableControls();
    d.clearRows();
    // Column positions are looked up once, before the rows are read. A field the query does not
    // return gets a negative index and is filled with null below.
    QList<int> sutun;
    for (int i = 0; i < d.fieldCount(); ++i) sutun << q.columnIndex(d.field(i).FieldName);
    // One row buffer serves the whole loop; every cell is assigned again on each pass, so a change
    // made by `each` does not carry into the next row.
    DataRow r(d.fieldCount());
    while (q.next()) {
        for (int i = 0; i < d.fieldCount(); ++i) r[i] = sutun[i] < 0 ? QVariant() : d.field(i).normalize(q.value(sutun[i]));
        if (each) each(r, q);
        d.appendRow(r);
    }
    d.EnableControls();
    d.First();
}

const CiktiMotoru& finansCiktiMotoru()
{
    static const CiktiMotoru m{[](const BelgeCiktisi& c) {
                                   // The owner lives on the stack, so its address is good just for
                                   // the length of the FormYazdir call.
                                   const PrintOwner o{c.form, c.sahipVerileri};
                                   FormYazdir(c.tasarim, QString(), c.satirlar, c.baslik, c.kart, c.kartAnahtari,
                                              c.kartKodu, &o, QString(), 0);
                               },
                               {},
                               {}};
    return m;
}

void FinansBelgeFormu::TabSheet1Show()
{
    Tfmastdet2i::TabSheet1Show();
    // A document still being inserted has its typed lines in memory alone; rereading here would
    // wipe them.
    if (master().State() != DataSetState::Insert) satirlariTekrarOku();
}

void FinansBelgeFormu::dSetBeforeEdit()
{
    Tfmastdet2i::dSetBeforeEdit();
    yeniBelge = false;
}

void FinansBelgeFormu::dSetBeforePost()
{
    Tfmastdet2i::dSetBeforePost();
    // Logged before the post, while the table still holds the values from before the edit.
    if (!yeniBelge) belgeLogu(QStringLiteral("U"));
}

void FinansBelgeFormu::dSetAfterPost()
{
    Tfmastdet2i::dSetAfterPost();
    if (yeniBelge) belgeLogu(QStringLiteral("I"));
    // The flag is cleared after the commit, not here: if the save is rolled back, yeniBelge stays
    // true and the next try is again logged as "I". The callback holds `this`, so the form must
    // still exist at the commit.
    master().Connection->afterCommit([this] {
        yeniBelge = false;
        satirlariTekrarOku();
    });
}

void FinansBelgeFormu::dSetAfterCancel()
{
    Tfmastdet2i::dSetAfterCancel();
    satirlariTekrarOku();
}

void FinansBelgeFormu::dSetBeforeDelete()
{
    Tfmastdet2i::dSetBeforeDelete();
    belgeLogu(QStringLiteral("D"));
}

void FinansBelgeFormu::dSetAfterDelete()
{
    Tfmastdet2i::dSetAfterDelete();
    satirlariTekrarOku();
}

} // namespace vx
