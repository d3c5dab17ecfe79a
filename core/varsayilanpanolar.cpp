/*
 * Writes the default columns and card fields of the planning boards into tables that are still
 * empty. Each public routine describes one table and passes it to writeSteps or writeCardFields,
 * which opens a transaction, leaves if it finds a row, inserts the whole set through one reused
 * query and commits. The public routines share only constants and each looks at its own table
 * alone, so they can run in any order.
 */
#include "core/varsayilanpanolar.h"

#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"

#include <QList>
#include <QString>

namespace vx {

namespace {

// One board column: no, adi and islah are stored as EKIPNO, EKIPADI and ISLAH. The DETAY flag is
// not held here because writeSteps derives it from adi.
struct Step {
    int no;
    QString adi;
    QString islah;
};

// One line of a card, stored as DOSYA, SAHA and ACIKLAMA. Its number is not held here;
// writeCardFields takes it from the position in the list.
struct CardField {
    QString dosya;
    QString saha;
    QString aciklama;
};


// The table name is joined into the SQL text because a bound parameter cannot stand for a table,
// so pass fixed names only. A query that yields no row counts as empty too.
bool isEmptyTable(Database& db, const QString& table)
{
    Query q(db, QStringLiteral("select count(*) as CNT from ") + table);
    q.exec();
    return !q.next() || q.value(QStringLiteral("CNT")).toInt() == 0;
}

// Both a caption and a marker: writeSteps compares names with it to find the detail column, so
// step lists must use this constant and not a copy of the text.
const QString kDetay = QStringLiteral("Detay Bilgi");

// Numbered group columns 1..count, then the status columns from 10 on; the last is the
// detail column.
QList<Step> steps(const QString& grup, int count, const QList<Step>& sonrakiler)
{
    QList<Step> rows;
    // With "Ekip " and 9 this gives "Ekip 1" to "Ekip 9". The prefix brings its own space, and
    // count must stay below 10 or the numbers run into the status columns.
    for (int i = 1; i <= count; ++i) rows << Step{i, grup + QString::number(i), QStringLiteral("")};
    rows << sonrakiler;
    return rows;
}

void writeSteps(const QString& table, const QList<Step>& rows)
{
    Database& db = dbDeri().connection();
    // Half a set would count as the board's own at the next run.
    Transaction tr(db);
    // The test is made inside the transaction; leaving here without a commit loses nothing, since
    // no row has been written.
    if (!isEmptyTable(db, table)) return;
    Query q(db, QStringLiteral("insert into ") + table
                    + QStringLiteral(" (EKIPNO,EKIPADI,ISLAH,DETAY,EKIPRENK,BTNRENK) "
                                     "values (:EKIPNO,:EKIPADI,:ISLAH,:DETAY,8404992,16776957)"));
    for (const Step& r : rows) {
        q.bind(QStringLiteral("EKIPNO"), r.no);
        q.bind(QStringLiteral("EKIPADI"), r.adi);
        q.bind(QStringLiteral("ISLAH"), r.islah);
        // Only the row named kDetay gets "E"; group and status columns get "H".
        q.bind(QStringLiteral("DETAY"), r.adi == kDetay ? QStringLiteral("E") : QStringLiteral("H"));
        q.exec();
    }
    // An exception from any insert skips this commit, so the next run finds no partial set.
    tr.commit();
}

// The first four lines are the same for every board and come from KART; the caller supplies only
// the fifth and sixth, from the board's own table.
void writeCardFields(const QString& table, const QString& noColumn, const CardField& besinci, const CardField& altinci)
{
    Database& db = dbDeri().connection();
    Transaction tr(db);
    if (!isEmptyTable(db, table)) return;
    const QList<CardField> rows{
        {QStringLiteral("KART"), QStringLiteral("FIRMA"), QStringLiteral("Firma")},
        {QStringLiteral("KART"), QStringLiteral("SEMT"), QStringLiteral("Semt")},
        {QStringLiteral("KART"), QStringLiteral("SEHIR"), QStringLiteral("Şehir")},
        {QStringLiteral("KART"), QStringLiteral("TELEFON"), QStringLiteral("Telefon")},
        besinci,
        altinci,
    };
    // noColumn serves as both column name and placeholder name, which is why the bind below uses
    // the same string.
    Query q(db, QStringLiteral("insert into ") + table + QStringLiteral(" (") + noColumn
                    + QStringLiteral(",DOSYA,SAHA,ACIKLAMA) values (:") + noColumn
                    + QStringLiteral(",:DOSYA,:SAHA,:ACIKLAMA)"));
    int no = 0;
    for (const CardField& r : rows) {
        // Counts from 1, so FIRMA gets 1, besinci 5 and altinci 6.
        q.bind(noColumn, ++no);
        q.bind(QStringLiteral("DOSYA"), r.dosya);
        q.bind(QStringLiteral("SAHA"), r.saha);
        q.bind(QStringLiteral("ACIKLAMA"), r.aciklama);
        q.exec();
    }
    tr.commit();
}

// Codes shared by the step lists below; "*" goes with the "Bitenler" columns.
const QString kA = QStringLiteral("A");
const QString kB = QStringLiteral("B");
const QString kBitti = QStringLiteral("*");
const QString kYok = QStringLiteral("");

} // namespace

// Nine groups and four fixed columns make 13 rows, numbered 1 to 13 without a gap.
void u4EkipMYap()
{
    writeSteps(QStringLiteral("EKIPM"), steps(QStringLiteral("Ekip "), 9,
                                                 {{10, QStringLiteral("Arızalar"), kA},
                                                  {11, QStringLiteral("Bekleyenler"), kB},
                                                  {12, QStringLiteral("Bitenler"), kBitti},
                                                  {13, kDetay, kYok}}));
}

void u4EkipMHYap()
{
    writeCardFields(QStringLiteral("EKIPMH"), QStringLiteral("EKIPMHNO"),
                {QStringLiteral("ARZ"), QStringLiteral("RTARIH"), QStringLiteral("R.Tarihi")},
                {QStringLiteral("ARZ"), QStringLiteral("BARIZ"), QStringLiteral("S.Nedeni")});
}

// Six groups leave 7 to 9 unused, because the status columns start at 10 on every board.
void u4SevkStepYap()
{
    writeSteps(QStringLiteral("SEVKSTEP"), steps(QStringLiteral("Sevkiyat Grubu "), 6,
                                                    {{10, QStringLiteral("Sevkiyatlar"), kA},
                                                     {11, QStringLiteral("Bekleyenler"), kB},
                                                     {12, QStringLiteral("Bitenler"), kBitti},
                                                     {13, kDetay, kYok}}));
}

void u4SevkStepHYap()
{
    // The shipment board's field table names its number column after the field-team one.
    writeCardFields(QStringLiteral("SEVKSTEPH"), QStringLiteral("EKIPMHNO"),
                {QStringLiteral("SIPM"), QStringLiteral("SEVKTAR"), QStringLiteral("Sevk.Tar.")},
                {QStringLiteral("SIPM"), QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")});
}

void u4AktStepYap()
{
    writeSteps(QStringLiteral("AKTSTEP"), steps(QStringLiteral("Aktivite Grubu "), 2,
                                                   {{10, QStringLiteral("Yeni Aktiviteler"), kA},
                                                    {11, QStringLiteral("Bekleyenler"), kB},
                                                    {12, QStringLiteral("Bitenler"), kBitti},
                                                    {13, kDetay, kYok}}));
}

// Unlike the shipment table, this one has a number column named after itself.
void u4AktStepHYap()
{
    writeCardFields(QStringLiteral("AKTSTEPH"), QStringLiteral("AKTSTEPHNO"),
                {QStringLiteral("GORUSMELER"), QStringLiteral("RTARIH"), QStringLiteral("R.Tarihi")},
                {QStringLiteral("GORUSMELER"), QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")});
}

// Eight groups and five fixed columns. There is one status column more than on the other boards,
// so the detail column is 14 here and not 13; only "Gönderilecekler" carries the code A.
void u4TekStepYap()
{
    writeSteps(QStringLiteral("TEKSTEP2"), steps(QStringLiteral("Teklif Grubu "), 8,
                                                    {{10, QStringLiteral("Basılacaklar"), kYok},
                                                     {11, QStringLiteral("Gönderilecekler"), kA},
                                                     {12, QStringLiteral("Sipariş Bekleyenler"), kYok},
                                                     {13, QStringLiteral("Sipariş Bekleyenler (Sevk Engelli)"), kYok},
                                                     {14, kDetay, kYok}}));
}

// The table name ends in 2 but its number column does not.
void u4TekStepHYap()
{
    writeCardFields(QStringLiteral("TEKSTEPH2"), QStringLiteral("TEKSTEPHNO"),
                {QStringLiteral("TEKLIF"), QStringLiteral("TARIH"), QStringLiteral("Tarih")},
                {QStringLiteral("TEKLIF"), QStringLiteral("EVRAKNO"), QStringLiteral("Evrak No")});
}

} // namespace vx
