/*
 * Refills the firm database's system tables from a definition file and recreates the views those
 * tables describe. The tables to copy are declared as lists of columns with a value kind, and
 * copyTable runs one generic read, empty and insert for them. PARL takes a longer path that puts
 * the firm's own values back, and revisionDictionary then derives the dictionary rows of the
 * revision tables from the rows just copied. The views are a separate step that reads YVIEW from
 * the firm, so it has to follow the copy to see the new definitions.
 */
#include "core/sistemtablolari.h"

#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <vector>

namespace vx {

namespace {

// How a value travels: text, whole number, floating point, long text.
enum class Kind { Text, Int, Float, Memo };

// The name is used three ways: to find the column in the source, to name it in the insert and to
// name its parameter. It must therefore be spelled as both databases know it.
struct Column {
    const char* name;
    Kind kind;
};

// Source and target differ for YETKIH, which is copied into YETKIHM. Columns are matched by name,
// so the order they have in the definition file does not matter, and source columns not listed
// here are ignored.
struct CopiedTable {
    const char* source;
    const char* target;
    std::vector<Column> columns;
};

constexpr Kind T = Kind::Text;
constexpr Kind I = Kind::Int;
constexpr Kind F = Kind::Float;
constexpr Kind M = Kind::Memo;

// Kept apart from the table lists because copyParameters passes it to insertRows itself.
const std::vector<Column>& parlColumns()
{
    static const std::vector<Column> c = {{"PRJKOD", T},  {"PARGRP", T},   {"PARSIRA", T}, {"PARADI", T},  {"PARKOD", T},
                                          {"PARDATA", T}, {"PARDATADET", T}, {"PARTIP", T}, {"PARBOY", I},  {"PARPIC", T},
                                          {"PARVAL", T},  {"PARFONK", T},  {"PARPAR", T}};
    return c;
}

// Serves the plain copy and also revisionDictionary, whose two select lists supply values in
// exactly this order. A column added, removed or moved here must be changed in both selects as
// well, or values land in the wrong column.
const std::vector<Column>& ysahaColumns()
{
    static const std::vector<Column> c = {{"PRJKOD", T}, {"DOSYA", T}, {"SIRA", I},  {"DSART", T}, {"PDOSYA", T},
                                          {"PSAHA", T},  {"AUTOINC", T}, {"NOTNULL", T}, {"RAPOR", T}, {"FORM", T},
                                          {"LISTE", T},  {"SADI", T},  {"SACIK", T}, {"TIP", T},   {"BOY", I}};
    return c;
}

// In the order of copying; PARL (between YITML and YMENUSYS) has its own step.
const std::vector<CopiedTable>& copiedBeforeParl()
{
    static const std::vector<CopiedTable> t = {
        {"YRAPHARM", "YRAPHARM",
         {{"RAPHARNO", F}, {"PRJKOD", T}, {"RKODU", T},   {"RAPNO", T},       {"SECTIP", T},      {"SECDIZ", T},
          {"DEFRAP", T},   {"SADI", T},   {"TIP", T},     {"DOSYA", T},       {"DEF2", T},        {"SAHA", T},
          {"ACIKLAMA", T}, {"YATAY", I},  {"DIKEY", I},   {"BOY", I},         {"DOKTIP", T},      {"TOPLAM", T},
          {"XLEFT", I},    {"XTOP", I},   {"XWIDTH", I},  {"XHEIGHT", I},     {"YCINS", T},       {"GETDEC", I},
          {"YAZTIP", T},   {"YAZFONTNAME", T}, {"YAZFONTSIZE", I}, {"YAZPRNNAME", T}, {"YAZSATIRARA", I},
          {"RDOSYA", T},   {"RSAHA", T},  {"RFILTRE", T}}},
        {"YMSG", "YMSG", {{"PRJKOD", T}, {"MSGID", I}, {"MSGDIL", T}, {"MSG", T}}},
        {"YIND", "YIND", {{"PRJKOD", T}, {"IKOD", T}, {"IADI", T}, {"DOSYA", T}, {"PK", T}, {"FK", T}, {"IUNIQUE", T}}},
        {"YINDFIELD", "YINDFIELD",
         {{"INDFLDNO", F}, {"PRJKOD", T}, {"IKOD", T}, {"ALANADI", T}, {"IORDER", T}, {"DOSYA", T}}},
        {"YDOSYAL", "YDOSYAL",
         {{"PRJKOD", T}, {"DOSYA", T}, {"ADI", T}, {"DPAR", T}, {"DSART", T}, {"LOBJ", T}, {"FOBJ", T},
          {"LOGDOSYA", T}, {"RLTNDOSYA", T}}},
        {"YSAHA", "YSAHA", ysahaColumns()},
        {"YITML", "YITML",
         {{"PRJKOD", T},   {"XOBJ", T},     {"XOBJNAME", T}, {"XSEKTOR", T},  {"XITM", T},    {"XTYP", T},
          {"XLEFT", I},    {"XTOP", I},     {"XWIDTH", I},   {"XHEIGHT", I},  {"XPARENT", T}, {"XITMGET", T},
          {"XITMTIP", T},  {"XITMSAY", T},  {"XLTABLE", T},  {"XLFILTER", T}, {"XLORDER", T}, {"XLKEY", T},
          {"XINDEX", T},   {"XTAB", I},     {"XNULL", T},    {"XTABLE", T},   {"ITEMLIST", T}, {"ITEMVALUE", T},
          {"XREADONLY", T}}},
    };
    return t;
}

// YETKIH and YVIEW are copied like the rest; the long view text travels as Memo, which carried()
// treats the same as Text.
const std::vector<CopiedTable>& copiedAfterParl()
{
    static const std::vector<CopiedTable> t = {
        {"YMENUSYS", "YMENUSYS",
         {{"ID", I}, {"PARENT_ID", I}, {"MENU_SIRA", T}, {"MENU_ADI", T}, {"MENU_DEFINE", T}, {"SEKTOR", T},
          {"IMAGEINDEX", I}}},
        // The definition file's rights master list is the firm's YETKIHM.
        {"YETKIH", "YETKIHM", {{"MODUL", T}, {"YETKIKODU", T}, {"ACIKLAMA", T}}},
        {"YOKOD", "YOKOD",
         {{"GRUP", T}, {"SIRA", T}, {"USTFALAN", T}, {"FALAN", T}, {"ACIKLAMA", T}, {"BOY", I}, {"SEKTOR", T},
          {"MODUL", T}}},
        {"YVIEW", "YVIEW", {{"VIEWNO", F}, {"VIEWADI", T}, {"VIEWKOMUT", M}}},
    };
    return t;
}

// A null text arrives as an empty string, a null number as 0.
QVariant carried(const QVariant& v, Kind kind)
{
    switch (kind) {
    // Goes through double, so a number stored as text or as floating point is accepted too. The
    // fraction is cut, not rounded: 7.9 arrives as 7.
    case Kind::Int: return v.isNull() ? qlonglong(0) : qlonglong(v.toDouble());
    case Kind::Float: return v.isNull() ? 0.0 : v.toDouble();
    case Kind::Text:
    case Kind::Memo: break;
    }
    return v.isNull() ? QStringLiteral("") : v.toString();
}

// Each parameter bears its column's name, which lets insertRows bind by name. For YMSG the values
// part reads (:PRJKOD,:MSGID,:MSGDIL,:MSG), while the column names themselves are quoted for the
// engine.
QString insertStatement(const Dialect& d, const QString& target, const std::vector<Column>& columns)
{
    QStringList names, params;
    for (const Column& c : columns) {
        const QString n = QString::fromLatin1(c.name);
        names << d.quoteIdent(n);
        params << u':' + n;
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(target, names.join(u','), params.join(u','));
}

// Inserts every row of the open source query (positioned on its first row).
void insertRows(Database& firm, Query& src, const QString& source, const QString& target,
                const std::vector<Column>& columns)
{
    // One statement serves all the rows; only its bound values change from row to row.
    Query ins(firm, insertStatement(firm.dialect(), target, columns));
    QList<int> at;
    for (const Column& c : columns) {
        // Positions are looked up once, before the first insert. A listed column that the source
        // lacks raises an error naming table and column, and the caller's transaction then brings
        // back the rows already removed from the target.
        const int i = src.columnIndex(QString::fromLatin1(c.name));
        if (i < 0)
            throw DbError(QStringLiteral("Tanım dosyasında alan yok: %1.%2").arg(source, QString::fromLatin1(c.name)),
                          src.sql());
        at << i;
    }
    // The caller has already stepped onto the first row to learn whether there is one, so the loop
    // inserts before it advances. A plain while over next() would lose that row.
    do {
        for (int k = 0; k < int(columns.size()); ++k)
            ins.bind(QString::fromLatin1(columns[k].name), carried(src.value(at[k]), columns[k].kind));
        ins.exec();
    } while (src.next());
}

// The target is emptied only after the source has shown a first row, and the same open query then
// feeds insertRows.
void copyTable(Database& firm, Database& sys, const CopiedTable& t)
{
    Query src(sys, QStringLiteral("SELECT * from ") + QLatin1String(t.source));
    src.exec();
    // An empty table of the definition file leaves the firm's rows alone.
    if (!src.next()) return;
    firm.exec(firm.dialect().truncateTable(QString::fromLatin1(t.target)));
    insertRows(firm, src, QString::fromLatin1(t.source), QString::fromLatin1(t.target), t.columns);
}

// Replaces PARL but keeps what the firm has set: the old rows are parked in TEMPPARL, the
// definition rows are inserted, and then PARDATA is written back by PARKOD. If the firm had '5'
// for a code and the definition file brings '1', the row ends with the new description and the
// value '5'.
void copyParameters(Database& firm, Database& sys)
{
    Query src(sys, QStringLiteral("SELECT * from PARL"));
    src.exec();
    // Leaves before TEMPPARL is made, so a definition file without parameters changes nothing
    // here.
    if (!src.next()) return;
    const Dialect& d = firm.dialect();
    // A TEMPPARL that exists already is an earlier copy and the one restored from.
    firm.tryExec(d.createTableAs(QStringLiteral("TEMPPARL"), QStringLiteral("select * from PARL")));
    firm.tryExec(d.truncateTable(QStringLiteral("PARL")));
    insertRows(firm, src, QStringLiteral("PARL"), QStringLiteral("PARL"), parlColumns());

    // Read whole before writing: one connection keeps one result open at a time.
    QList<QPair<QVariant, QVariant>> old;
    {
        // Rows whose PARSIRA is '00' are left out of the restore and so take the PARDATA of the
        // definition file.
        Query q(firm, QStringLiteral("select PARKOD,PARDATA from TEMPPARL where PARSIRA<>:PARSIRAAL"));
        q.bind(QStringLiteral("PARSIRAAL"), QStringLiteral("00"));
        q.exec();
        while (q.next()) old.append({q.value(0), q.value(1)});
    }
    Query found(firm, QStringLiteral("select PARKOD,PARDATA from PARL where PARKOD=:PARKODAL"));
    Query upd(firm, QStringLiteral("update PARL set PARDATA=:PARDATAAL where PARKOD=:PARKODAL"));
    for (const auto& [kod, data] : old) {
        found.bind(QStringLiteral("PARKODAL"), kod);
        found.exec();
        const bool exists = found.next();
        // Releases the result before the update runs on the same connection.
        found.raw().finish();
        // A code that the definition file no longer has is not added back; its old value goes with
        // TEMPPARL.
        if (!exists) continue;
        upd.bind(QStringLiteral("PARDATAAL"), data).bind(QStringLiteral("PARKODAL"), kod);
        upd.exec();
    }
    // Has to go at the end: a TEMPPARL still there at the next run would be taken as the copy to
    // restore from, and values changed since would be lost.
    firm.exec(QStringLiteral("drop table TEMPPARL"));
}

// One of the columns that a revision table has ahead of the fields of its own table. The members
// fill the YSAHA columns of the same meaning: sira is the position, boy the width, and notNull
// holds 'E' for required or 'H' for not.
struct RevisionColumn {
    int sira;
    const char* sadi;
    const char* sacik;
    const char* tip;
    int boy;
    const char* notNull;
};

// Describes a revision table X_LOG for each table X whose LOGDOSYA is 'E': first its YDOSYAL row,
// then the fixed columns, then a copy of the columns of X. It works on the firm's rows, so YDOSYAL
// and YSAHA must have been copied before.
void revisionDictionary(Database& firm)
{
    const Dialect& d = firm.dialect();
    // The new rows get LOGDOSYA 'H'. That keeps them out of the later selects on 'E', so X_LOG
    // does not get an X_LOG_LOG or a second set of columns.
    firm.exec(QStringLiteral("INSERT INTO YDOSYAL \n"
                             "(PRJKOD,DOSYA,ADI,DPAR,DSART,LOBJ,FOBJ,LOGDOSYA,RLTNDOSYA)\n"
                             "select PRJKOD,DOSYA||'_LOG',ADI,DPAR,DSART,LOBJ,FOBJ,'H','' from YDOSYAL "
                             "where LOGDOSYA='E'"));
    QStringList cols;
    for (const Column& c : ysahaColumns()) cols << d.quoteIdent(QString::fromLatin1(c.name));
    const QString into = QStringLiteral("INSERT INTO YSAHA (") + cols.join(u',') + QStringLiteral(")\n");

    static const RevisionColumn fixed[] = {
        {1, "LOGREFNO", "Log Ref.No", "F", 8, "E"},           {2, "LOGREFNOUST", "Log Üst.Ref.No", "F", 8, "E"},
        {3, "LOGUSER", "Kullanıcı Adı", "V", 10, "E"},         {4, "LOGTARIH", "İşlem Tarihi", "D", 8, "E"},
        {5, "LOGTIP", "İşlem Kodu", "V", 1, "E"},              {6, "LOGACIK", "İşlem Açıklaması", "T", 16, "H"},
    };
    // Parameters in a select list have no type of their own on PostgreSQL: the numbers are cast.
    Query six(firm, into
                        + QStringLiteral("select PRJKOD,DOSYA||'_LOG',CAST(:SIRA AS INTEGER),'','','',\n"
                                         "       'H',:NOTNULL,'E','E','E',:SADI,:SACIK,:TIP,CAST(:BOY AS INTEGER) "
                                         "from YDOSYAL where LOGDOSYA='E'"));
    // Each pass adds one fixed column to all the revision tables at once, since the select returns
    // a row per table with LOGDOSYA 'E'.
    for (const RevisionColumn& r : fixed) {
        six.bind(QStringLiteral("SIRA"), r.sira)
            .bind(QStringLiteral("NOTNULL"), QString::fromUtf8(r.notNull))
            .bind(QStringLiteral("SADI"), QString::fromUtf8(r.sadi))
            .bind(QStringLiteral("SACIK"), QString::fromUtf8(r.sacik))
            .bind(QStringLiteral("TIP"), QString::fromUtf8(r.tip))
            .bind(QStringLiteral("BOY"), r.boy);
        six.exec();
    }
    // The table's own fields move up by six to make room for the fixed columns: SIRA 1 becomes 7.
    // Adding a fixed column means raising this offset too. NOTNULL is quoted because it is a
    // keyword in SQLite and PostgreSQL.
    firm.exec(into
              + QStringLiteral("select PRJKOD,DOSYA||'_LOG',SIRA+6,DSART,PDOSYA,PSAHA,\n"
                               "       AUTOINC,%1,RAPOR,FORM,LISTE,SADI,SACIK,TIP,BOY from YSAHA\n"
                               "where DOSYA in (select DOSYA from YDOSYAL where LOGDOSYA='E')")
                    .arg(d.quoteIdent(QStringLiteral("NOTNULL"))));
}


// Returns a finished list, so no result is open on the connection while the callers drop and
// create views. Names come trimmed, and the callers skip the blank ones.
QList<QPair<QString, QString>> firmViews(Database& firm)
{
    QList<QPair<QString, QString>> views;
    Query q(firm, QStringLiteral("select * from YVIEW"));
    q.exec();
    while (q.next()) views.append({q.text(QStringLiteral("VIEWADI")).trimmed(), q.text(QStringLiteral("VIEWKOMUT"))});
    return views;
}

} // namespace

// The order matters at the end: revisionDictionary needs the fresh YDOSYAL and YSAHA rows. An
// error in any step leaves before the commit, so the firm does not end up with half of the old
// tables and half of the new.
void u4SistemTablolariAktar(Database& Firma, Database& SysBaglanti)
{
    Transaction tx(Firma);
    for (const CopiedTable& t : copiedBeforeParl()) copyTable(Firma, SysBaglanti, t);
    copyParameters(Firma, SysBaglanti);
    for (const CopiedTable& t : copiedAfterParl()) copyTable(Firma, SysBaglanti, t);
    revisionDictionary(Firma);
    tx.commit();
}

void u4SistemTablolariAktar(Database& SysBaglanti)
{
    u4SistemTablolariAktar(dbDeri().connection(), SysBaglanti);
}

void u4ViewlariOlustur(Database& Firma)
{
    // Read before the transaction starts and before anything is dropped; both loops work from this
    // one list.
    const auto views = firmViews(Firma);
    // All dropped first, the last first: PostgreSQL refuses to drop a view another one reads.
    // One transaction, so a create that fails leaves every view as it was.
    Transaction tx(Firma);
    // A view that does not exist yet, as on a first run, must not stop the routine, so a failed
    // drop is ignored. A failed create below is not.
    for (auto it = views.crbegin(); it != views.crend(); ++it)
        if (!it->first.isEmpty()) Firma.tryExec(QStringLiteral("drop view ") + it->first);
    for (const auto& [name, komut] : views)
        if (!name.isEmpty()) Firma.exec(QStringLiteral("create view ") + name + QStringLiteral("\nas ") + komut);
    tx.commit();
}

void u4ViewlariOlustur()
{
    u4ViewlariOlustur(dbDeri().connection());
}

void dropViews(Database& Firma)
{
    // A firm that has not had its system tables built yet has no YVIEW, and reading it would
    // throw.
    if (!Firma.tableExists(QStringLiteral("YVIEW"))) return;
    const auto views = firmViews(Firma);
    for (auto it = views.crbegin(); it != views.crend(); ++it)
        if (!it->first.isEmpty()) Firma.tryExec(QStringLiteral("drop view ") + it->first);
}

} // namespace vx
