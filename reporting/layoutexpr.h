#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace vx {

class DataSet;
class Database;
struct LayoutCell;

// The kind of a layout cell (DOKTIP in upper case): "H" detail, blank header, "N" carry-over,
// "S" footer; any other prints nothing.
enum class CellKind { Detail, Header, CarryOver, Footer, None };
CellKind cellKindOf(const QString& doktip);

// Finds the datasets that cells name (DOSYA).
class LayoutDataSets {
public:
    virtual ~LayoutDataSets() = default;
    // "GECFAT" is the detail dataset; then the form's datasets, the data module's. Header,
    // carry-over and footer cells (exchange) try "SERFATURA" for a missing "STKFIS" and the
    // other way round. Null when none is found.
    virtual DataSet* find(const QString& name, bool exchange) const = 0;
};

// The usual lookup: the detail dataset, the form's datasets by the names cells use (their
// table names, compared without case), then the data module's servis and kartAdr.
class NamedDataSets : public LayoutDataSets {
public:
    DataSet* detail = nullptr;
    DataSet* servis = nullptr;
    DataSet* kartAdr = nullptr;
    void add(const QString& name, DataSet* d) { m_form.insert(name.toUpper(), d); }
    DataSet* find(const QString& name, bool exchange) const override;

private:
    DataSet* form(const QString& upper) const { return m_form.value(upper); }
    QHash<QString, DataSet*> m_form;
};

// What the cells of the page being composed see.
struct PageState {
    DataSet* detail = nullptr; // the document's lines (its current record for detail cells)
    DataSet* master = nullptr; // the document's header record
    QString layoutCode;        // RKODU
    int detSira = 1;           // DETSIRA: the record's number on its page
    int page = 1;
    int pageCount = 1;
    double runningTotal = 0;   // TUTARTL up to and including this page
    double pageStartTotal = 0; // TUTARTL of the pages before this one
    QList<double> discountRates; // ISKY: the rates met on this page, in order
    QList<double> discountSums;  // ISKT: the amount summed for each
};

// A cell's value before it is laid out in BOY characters.
struct CellValue {
    enum Kind {
        Nothing,    // prints nothing
        Text,       // left-aligned
        Number,     // GETDEC decimals, right-aligned in BOY
        NumberLeft, // GETDEC decimals, not aligned
    };
    Kind kind = Nothing;
    QString text;
    double number = 0;
};

// One expression of the cell vocabulary, parsed once: a function word with its
// arguments, a special name, a quoted literal or a field name.
class LayoutExpr {
public:
    enum Op {
        Empty, Field, Literal, DetSira, DetSayi, Carp, CarpDb, BolDb, BolDbKur, Topla, Substr, XSubstr, BSubstr,
        SeriNo, SahaBul, MBirFiyat, SaatNow, PrevVisit, ArzNot, OBakiye, OBakiye2, SBakiye, UsdKur, EuroKur,
        ParaYaz, ParaYazPara, IfNotNull, Ifx, AllTrim, Isky, Iskt, NakliAlt, NakliUst
    };

    static LayoutExpr parse(const QString& text);
    // A header, carry-over or footer cell: its parts between the "+" signs.
    static QList<LayoutExpr> parseParts(const QString& saha);

    Op op() const { return m_op; }
    const QString& name() const { return m_name; }
    const QStringList& args() const { return m_args; }
    // Special names and literals that read no dataset of their own (in a footer also the
    // rate codes "D" and "E").
    bool needsDataSet(CellKind kind = CellKind::Header) const;
    // xgtarih, xtekn, xbariz: the previous visit's column, printed at the cell's own place.
    bool isPreviousVisit() const { return m_op == PrevVisit; }

    // The value in a cell of that kind; cellSet is the dataset the cell names (null for
    // the names that need none). Names outside the kind's vocabulary print nothing or are
    // read as field names, as the vocabulary says; a missing field raises the data
    // layer's error, a number argument that is none the conversion's.
    CellValue evaluate(CellKind kind, const LayoutCell& cell, DataSet* cellSet, const PageState& st) const;

private:
    Op m_op = Empty;
    QString m_text; // as the cell spells it
    QString m_name; // field name, literal text, the previous-visit column, the currency word
    QStringList m_args;
};

// SAHABUL(table, field): the field of the dictionary table, read with the value bound; the
// condition is the detail's STOKKOD for STOK, the master's KODU and SISNO for TEKNIKT
// outside detail cells, else none. Empty when the table or field is not in the dictionary.
QString layoutLookupValue(const QStringList& args, CellKind kind, const PageState& st);

// The text a cell writes: numbers in the Turkish format ("1.234,50") with GETDEC decimals,
// right-aligned in BOY when the value asks for it; a number that does not fit BOY prints as
// BOY times "#". Carriage returns become blanks, line feeds go, and the text is cut to BOY.
QString cellText(const CellValue& v, int boy, int getdec);
// A number in the Turkish format with grouping and that many decimals.
QString turkishNumber(double v, int decimals);

// Line `line` (1..5) of the text wrapped at `width` characters: the cut word moves to the
// next line; text beyond five lines is never printed.
QString xsubstrLine(const QString& text, int line, int width);
// Line `line` of a CR LF text, at most `width` characters; the LF stays at its front.
QString bsubstrLine(const QString& text, int line, int width);

} // namespace vx
