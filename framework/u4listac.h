#pragma once
#include "core/db/database.h"
#include "core/seam.h"
#include "framework/columnlookup.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace vx {

class DataSet;

// What a lookup is asked for: the eleven arguments of u4listAc but the result.
struct ListeAcIstegi {
    QString Table{};      // table or view; "XSTOKAGAC" / "MHHESAPPLAN" pick their own dialogs
    QString Filter{};     // condition without "where"; :NAME parameters come from CallerDataSet
    QString Order{};      // sub-system order of the TEKNIKT list
    QString KeyField{};   // returned when ReturnFields is blank
    QString ReturnFields{}; // one field, or several separated by ";"
    QString SelectText{}; // a whole statement listed as it is
    DataSet* CallerDataSet = nullptr;
    QString StartText{};  // put into the search edit on opening
    QString LayoutCode{}; // layout instead of "L_" + Table; the chart-of-accounts mode for MHHESAPPLAN
    QString Caption{};
    Params FilterValues{}; // values of Filter's :NAME parameters, before the caller's fields
};

// Lets the user choose a row of a table and hands back its value(s) in Result; Result stays
// as it was when the user cancels or Table is blank.
void u4listAc(const QString& Table, const QString& Filter, const QString& Order, const QString& KeyField,
    const QString& ReturnFields, const QString& SelectText, DataSet* CallerDataSet, const QString& StartText,
    const QString& LayoutCode, const QString& Caption, QString& Result);
void u4listAcBaglanti(const QString& Table, const QString& Filter, const QString& Order, const QString& KeyField,
    const QString& ReturnFields, const QString& SelectText, DataSet* CallerDataSet, const QString& StartText,
    const QString& LayoutCode, const QString& Caption, Database& Connection, QString& Result);
void u4listAcBaglanti(const ListeAcIstegi& Istek, Database& Connection, QString& Result);
void u4listAc(const ListeAcIstegi& Istek, QString& Result);

// The lookup list as a grid's column-lookup opener (DataGrid::setLookupOpener): u4listAc on
// the column's table and key from the cell's text, the lines as the caller's dataset.
QString listColumnLookup(const ColumnLookup& lookup, DataSet& lines, const QString& text);

// The dialogs other units supply. Each answers true and fills Result when the user chose a
// row. Not installed: the stock tree and the chart of accounts do nothing, the classic
// dialog gives way to the generic one.
Seam<bool(Database&, QString& Result)>& stokAgacListeSeam();                          // STOKKOD
Seam<bool(const QString& Mode, Database&, QString& Result)>& hesapPlaniListeSeam();  // HESAPKODU
Seam<bool(const ListeAcIstegi&, Database&, QString& Result)>& klasikListeSeam();

namespace listac {

enum class Diyalog { Yok, StokAgaci, HesapPlani, Klasik, Genel };
// Which dialog serves the table: those names exactly, then the parameter U4LISTTIP
// (U4LISTTIP_TEKN for TEKNIKT) exactly "Standart" for the classic one.
Diyalog diyalogSec(const QString& Table);

// The caller's filter with the user's record authority: YETKIKODU and KASAKOD conditions for
// a table whose dictionary (or, without one, whose columns) holds them, as "(filter) and ...".
QString yetkiliFiltre(Database& db, const QString& Table, const QString& Filter);

// Caption of an OKOD list: the YOKOD description of the family named by "FALAN='...'"; empty
// when the filter names none or the description is blank.
QString okodBaslik(Database& db, const QString& Filter, const Params& Values = {});

// The primary-key fields of a table from the dictionary (YINDFIELD, IKOD "PK_%").
QStringList anahtarAlanlar(Database& db, const QString& Table);

// The layout's select list with the key fields in front ("*" for none).
QString sahaListesi(Database& db, const QString& Table, const QString& SahaListesi);

// The name of the search pattern's parameter in the list statement.
inline constexpr char16_t kAramaParametresi[] = u"VX_ARAMA";

struct ListeSorgusu {
    QString sql;
    Params params;
    QString kosul; // the condition alone (without "where"); empty for a select text
    QString sira;  // the order alone
};

// What the list query is made from (the dialog's XlTable, XlFilter, XlSelect, the layout's
// select list) and what it is searched by.
struct ListeTanimi {
    QString Table;
    QString Filter; // with the authority condition already in
    QString Select;
    QString SahaListesi;
    DataSet* CallerDataSet = nullptr;
    Params Degerler{}; // the filter's bound values; the caller's fields give the others
};

// The list statement: SelectText as it is, or the layout's columns (with the key fields in
// front) from the table, the filter, top-level systems only for TEKNIKT, the server-side
// search term "field LIKE :VX_ARAMA" with "%" + AramaMetni + "%" bound, ordered by the
// search field. Every other parameter takes the caller's field of the same name as text;
// those of a select text take the field's typed value.
ListeSorgusu listeSorgusu(Database& db, const ListeTanimi& t, const QString& AramaAlani,
    const QString& AramaMetni = QString());

// The statement's parameters filled from the caller's dataset as text; a parameter without a
// field of that name is refused. `except` is left alone.
void parametreDoldur(Database& db, const QString& sql, DataSet* caller, Params& params, const QString& except = QString());

// The text of a server-side search typed as "*text*" (more than two characters); empty when
// the text is not one.
QString sunucuAramasi(const QString& text);

// The value(s) of the chosen row: one field, or the ";"-separated fields left to right with
// empty names skipped and ";" put before a part only when the result so far is not blank.
QString sonucMetni(const QString& DonusAlanlari, const std::function<QVariant(const QString&)>& deger);

// The value(s) of the current record of a list (sonucMetni); empty for a closed or empty
// list; a field the list does not have is refused.
QString kayitSonucu(const DataSet* Liste, const QString& DonusAlanlari);

// Installed systems whose parent is itself a sub-system or does not exist (the TEKNIKT list
// cannot show them); Kodu null: all accounts.
int tekniktHataliBaglanti(Database& db, const QVariant& Kodu);
inline constexpr char16_t kHataliSistemMesaji[] = u"Hatalı sistem bağlantısı var. Bazı sistemler gözükmeyebilir.";

} // namespace listac

} // namespace vx
