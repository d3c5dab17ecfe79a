/*
 * Fills a copy of an Excel template with the values a print layout asks for, then places the copy
 * under its target name and shows, mails or faxes it. ExcelDokumAl settles the target, the design
 * and the input, and Filler writes the cells one by one. Detail cells walk the records and leave
 * behind how many rows they took and the last open subtotal; the cells that come after use both.
 * The cells must therefore arrive in DOKTIP order: header (empty), H, I, S. A failing value ends
 * the run before the copy takes its target name.
 */
#include "reporting/exceldokum.h"

#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/rtfreader.h"
#include "core/u4genel.h"
#include "core/u4yazi.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/formregistry.h"
#include "framework/u4coklusecenek.h"
#include "framework/xlsxdump.h"
#include "reporting/belgesec.h"
#include "reporting/dokumrun.h"
#include "reporting/formyazdir.h"
#include "reporting/layout.h"
#include "reporting/xlsxtemplate.h"

#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace vx {

namespace {

// A value of a cell: a number or a text; none leaves the cell as the template has it.
struct Value {
    // Number goes to the sheet as a real number, Rich carries formatted runs. None differs from an
    // empty Text: None writes nothing, while an empty Text is still written to the cell.
    enum Kind { None, Text, Number, Rich } kind = None;
    QString text;
    double number = 0;
    QList<RtfRun> runs;
    static Value of(const QString& t) { return {Text, t, 0, {}}; }
    static Value num(double v) { return {Number, QString(), v, {}}; }
};

Field& fieldOf(DataSet& d, const QString& name)
{
    return d.FieldByName(name.trimmed());
}

// A BOY of 0 or less means no limit.
QString cut(const QString& text, int boy)
{
    return boy > 0 ? text.left(boy) : text;
}

// A plain field: numbers as numbers (a cut number text read back), texts cut to BOY.
Value plainField(DataSet& d, const QString& name, int boy)
{
    Field& f = fieldOf(d, name);
    if (f.DataType == u'F' || f.DataType == u'I') {
        // A null number becomes an empty text, so it does not show up as 0.
        if (f.isNull()) return Value::of(QString());
        // The cut works on the written digits, not on the value: where 12345 is written as such,
        // BOY 3 gives the number 123. A shortened text that no longer reads as a number is written
        // as text.
        const QString text = cut(dokumNumber(f.asFloat()), boy);
        bool ok = false;
        const double v = text.toDouble(&ok);
        return ok ? Value::num(v) : Value::of(text);
    }
    if (f.DataType == u'D') return Value::of(cut(f.displayText(), boy));
    return Value::of(cut(f.asString(), boy));
}

// fn is the function's name without its bracket. Whatever is not one of the first three falls to
// the dollar form, so a new currency needs its own branch here as well as an entry in the list in
// function.
QString moneyWords(const QString& fn, double v)
{
    QString s;
    if (fn == QLatin1String("PARAYAZYTL")) u4TutarYaziylaYtl(s, v, true);
    else if (fn == QLatin1String("PARAYAZTL")) u4TutarYaziylaTl(s, v, true);
    else if (fn == QLatin1String("PARAYAZEURO")) u4TutarYaziylaEuro(s, v, true);
    else u4TutarYaziylaDolar(s, v, true);
    return s;
}

// The functions of header and summary cells; a field name otherwise.
Value function(const QString& term, DataSet& d, int boy)
{
    // The bracket belongs to each prefix, which keeps PARAYAZ( from matching the longer names. Its
    // length is also the offset at which the argument starts.
    static const char* const money[] = {"PARAYAZYTL(", "PARAYAZTL(", "PARAYAZEURO(", "PARAYAZDOLAR("};
    for (const char* m : money)
        if (dokumStarts(term, m)) {
            const int n = int(std::strlen(m));
            const double v = fieldOf(d, dokumInner(term, n)).asFloat();
            return Value::of(v != 0 ? moneyWords(QString::fromLatin1(m, n - 1), v) : QStringLiteral("Sıfır"));
        }
    if (dokumStarts(term, "PARAYAZ(")) {
        const double v = fieldOf(d, dokumInner(term, 8)).asFloat();
        // Sign and decimals are dropped before the wording: -12.75 is worded as 12. The zero test
        // looks at the full value, so 0.4 passes it and goes on as "0".
        return Value::of(v != 0 ? u4SayiYaziyla(QString::number(qlonglong(std::trunc(std::fabs(v))))) : QStringLiteral("Sıfır"));
    }
    if (dokumStarts(term, "IFNOTNULL(")) {
        const QStringList a = dokumSplitFirst(dokumInner(term, 10), u',');
        // A zero amount returns None, so the cell keeps what the template has there, and the
        // second argument is not evaluated.
        if (fieldOf(d, a[0]).asFloat() == 0) return {};
        const QString x = a[1].trimmed();
        // The second argument is a literal when quoted and otherwise the name of a field in the
        // same dataset.
        return Value::of(dokumQuoted(x) ? dokumUnquote(x) : fieldOf(d, x).asString());
    }
    if (dokumStarts(term, "ALLTRIM(")) return Value::of(fieldOf(d, dokumInner(term, 8)).asString().trimmed());
    if (dokumStarts(term, "CARP(")) {
        const QStringList a = dokumSplitFirst(dokumInner(term, 5), u';');
        // The product stays a number, and BOY does not apply to it.
        return Value::num(fieldOf(d, a[0]).asFloat() * dokumTermNumber(a[1]));
    }
    if (dokumStarts(term, "SUBSTR(")) return Value::of(dokumSubstr(term, d));
    return plainField(d, term, boy);
}

// Writes the cells of one workbook. An object serves a single run: m_inserting is switched off by
// the first detail cell and is not set again.
class Filler {
public:
    // Collects the datasets a cell can name in DOSYA: the two shared ones, the detail, and those
    // the owner form lists.
    Filler(XlsxTemplate& sheet, const ExcelFillInput& in) : m_sheet(sheet), m_in(in)
    {
        m_sets.servis = &dbDeri().servis();
        m_sets.kartAdr = &dbDeri().kartAdr();
        m_sets.detail = in.detail;
        if (in.owner)
            for (const auto& [name, d] : in.owner->dataSets) m_sets.add(name, d);
        // Groups by MAHAL are made only when the owner knows the detail dataset under the name
        // "tekhar", in upper or lower case. Other details are written as plain lines.
        m_grouped = in.detail && dokumDataSetName(in.owner, in.detail).compare(QLatin1String("tekhar"), Qt::CaseInsensitive) == 0;
    }

    // Takes two passes, since a group subtotal goes into the rightmost detail column and that must
    // be known before the first detail cell is written. Cells with YATAY 0 or less are not
    // written, but an H cell among them still counts for that column.
    void run(const QList<LayoutCell>& cells)
    {
        m_maxDetailColumn = 0;
        for (const LayoutCell& c : cells)
            if (c.DOKTIP == QLatin1String("H")) m_maxDetailColumn = std::max(m_maxDetailColumn, c.DIKEY);
        for (const LayoutCell& c : cells)
            if (c.YATAY > 0) fill(c);
    }

private:
    // Shifts a design column by XLEFT and takes it through its letter and back; the result is
    // never below column 1.
    int column(int dikey) const { return std::max(1, xlsxColumnNumber(xlsxColumnLetter(dikey + m_in.XLEFT))); }

    // Splits SAHA at the plus signs and drops blank pieces, so "A + + B" gives the two terms A and
    // B.
    QStringList terms(const LayoutCell& c) const
    {
        QStringList out;
        for (const QString& p : c.SAHA.split(u'+'))
            if (!p.trimmed().isEmpty()) out << p.trimmed();
        return out;
    }

    // GECFAT stands for the detail dataset itself, whatever name the owner has for it. For other
    // names the result can be null, which fill checks before it reads a field.
    DataSet* dataSetOf(const LayoutCell& c) const
    {
        if (c.DOSYA.trimmed().compare(QLatin1String("GECFAT"), Qt::CaseInsensitive) == 0) return m_in.detail;
        return m_sets.find(c.DOSYA, false);
    }

    // Puts a value into the sheet by its kind. Only Rich also changes the layout, as its text
    // wraps and the row has to grow with it.
    void write(int row, int col, const Value& v)
    {
        switch (v.kind) {
        case Value::None: return;
        case Value::Text: m_sheet.setText(row, col, v.text); return;
        case Value::Number: m_sheet.setNumber(row, col, v.number); return;
        case Value::Rich: {
            m_sheet.setRuns(row, col, v.runs, m_in.richFormats);
            m_sheet.setWrap(row, col);
            // The largest run sets the size for the whole text, so the estimate leans towards a
            // taller row.
            double size = 0;
            QString text;
            for (const RtfRun& r : v.runs) {
                text += r.text;
                size = std::max(size, r.size);
            }
            // Without rich formats the sizes of the runs do not count, and the estimate uses 11
            // points.
            if (!m_in.richFormats || size <= 0) size = 11;
            // Each line of the text takes as many rows as the column's width wraps it into.
            const double perLine = std::max(1.0, m_sheet.columnWidth(col) * 11 / size);
            int lines = 0;
            // An empty line still takes one row. In a column 40 wide at 11 points, a line of 90
            // characters gives ceil(90 / 40) = 3 rows and a height of 3 * 11 * 1.3 + 10 = 52.9. At
            // 22 points only 20 characters fit on a row.
            for (const QString& l : text.split(u'\n')) lines += std::max(1, int(std::ceil(l.size() / perLine)));
            // The content's height, then ten points more; the tallest cell of the row wins.
            m_sheet.setRowHeight(row, std::max(m_sheet.rowHeight(row), lines * size * 1.3 + 10));
            return;
        }
        }
    }

    // Several terms of one cell are written one after the other.
    static Value join(const QList<Value>& parts)
    {
        QList<Value> some;
        for (const Value& v : parts)
            if (v.kind != Value::None) some << v;
        // With no value left the result is None, so the template's cell stays. A single value
        // keeps its kind, and a number on its own remains a number.
        if (some.isEmpty()) return {};
        if (some.size() == 1) return some.first();
        QString text;
        for (const Value& v : some) {
            // Two or more values always become plain text: numbers are formatted and runs lose
            // their formats.
            if (v.kind == Value::Number) text += dokumNumber(v.number);
            else if (v.kind == Value::Rich)
                for (const RtfRun& r : v.runs) text += r.text;
            else text += v.text;
        }
        return Value::of(text);
    }

    // Evaluates one term of a header cell. The clock, SAHABUL and quoted texts return before d is
    // used; for the other terms d must not be null.
    Value headerTerm(const QString& term, DataSet* d, int boy)
    {
        if (dokumIs(term, "SAATNOW")) return Value::of(QTime::currentTime().toString(QStringLiteral("HH:mm")));
        if (dokumStarts(term, "SAHABUL(")) {
            const QStringList a = dokumSplitFirst(dokumInner(term, 8), u',');
            PageState st;
            // The lookup sees only the master dataset, and both of its arguments are put in upper
            // case first.
            st.master = m_in.master;
            return Value::of(layoutLookupValue({a[0].trimmed().toUpper(), a[1].trimmed().toUpper()}, CellKind::Header, st));
        }
        if (dokumQuoted(term)) return Value::of(dokumUnquote(term));
        return function(term, *d, boy);
    }

    // Sums the expression over the STOKGRBAKIYE rows that carry the stock code of the current
    // detail record. expr is put into the query as it stands and must be a fixed text, as it is in
    // detailTerm; only the code is a parameter. An empty answer counts as 0.
    Value stockBalance(const char* expr)
    {
        const QString code = fieldOf(*m_in.detail, QStringLiteral("STOKKOD")).asString();
        const QString v = u4DegerOku(QStringLiteral("STOKGRBAKIYE"), QLatin1String(expr),
                                     QStringLiteral("STOKKOD=:STOKKOD"), Params{{QStringLiteral("STOKKOD"), code}});
        return Value::num(v.isEmpty() ? 0 : v.toDouble());
    }

    // Turns a memo into formatted runs. The kind is Rich even when the memo is empty, so the cell
    // is written in that case too.
    static Value rich(const QString& memo)
    {
        const RtfText t = readRtf(memo);
        Value v;
        v.kind = Value::Rich;
        // A memo that yields text but no runs gets one run with default formatting, otherwise its
        // text would be lost.
        if (t.runs.isEmpty() && !t.plain.isEmpty()) v.runs << RtfRun{t.plain};
        else v.runs = t.runs;
        // Line ends are reduced to the bare line feed, at which write splits the text to count
        // rows.
        for (RtfRun& r : v.runs) r.text.remove(u'\r');
        return v;
    }

    // Reads a description from the stock card of the current detail record, with one query for
    // each call, so once per line. A code without a card gives an empty text. The field name comes
    // from detailTerm and is part of the statement, while the code is bound.
    Value stockDescription(const char* field)
    {
        Query q(dbDeri().connection(),
                QStringLiteral("select %1 from STOK where STOKKOD=:STOKKOD").arg(QLatin1String(field)));
        q.bind(QStringLiteral("STOKKOD"), fieldOf(*m_in.detail, QStringLiteral("STOKKOD")).asString());
        q.exec();
        return rich(q.next() ? q.value(0).toString() : QString());
    }

    // Evaluates one term for the current detail record. Only CARP reads from the cell's own
    // dataset; the other terms that need a field read it from the detail, whatever DOSYA says.
    Value detailTerm(const QString& term, DataSet& cellSet, int boy)
    {
        DataSet& d = *m_in.detail;
        // The number follows the row offset, so the line written at the base row gets 1.
        if (dokumIs(term, "DETSIRA")) return Value::num(m_shift + 1);
        if (dokumIs(term, "XGRBAKIYE")) return stockBalance("sum(BAKIYE)");
        if (dokumIs(term, "XGRREZERVE")) return stockBalance("sum(REZERVE)");
        if (dokumIs(term, "XGRSIPVER")) return stockBalance("sum(SIPVERILEN)");
        if (dokumIs(term, "XGRBEKLSIP")) return stockBalance("sum(BEKLSIP)");
        if (dokumIs(term, "XGRKULBAKIYE")) return stockBalance("sum(BAKIYE-REZERVE-BEKLSIP)");
        if (dokumIs(term, "XSTOKDETAY")) return stockDescription("STOKDETAY");
        if (dokumIs(term, "XSTOKDETAY2")) return stockDescription("STOKDETAY2");
        if (dokumStarts(term, "CARP(")) {
            const QStringList a = dokumSplitFirst(dokumInner(term, 5), u';');
            return Value::num(fieldOf(cellSet, a[0]).asFloat() * dokumTermNumber(a[1]));
        }
        Field& f = fieldOf(d, term);
        // A field of type T is a memo and goes through the RTF reader; BOY does not cut it.
        if (f.DataType == u'T') return rich(f.asString());
        return plainField(d, term, boy);
    }

    // Rows are inserted only while the first detail cell is written. Later detail cells walk the
    // same records and find the rows already there; inserting again would push the finished
    // columns apart.
    void insertAt(int row)
    {
        if (m_inserting) m_sheet.insertRow(row);
    }

    void fill(const LayoutCell& c)
    {
        const int col = column(c.DIKEY);
        // YATAY is moved down by XTOP: 5 with an XTOP of 2 gives row 7.
        const int base = c.YATAY + m_in.XTOP;
        const QStringList ts = terms(c);
        if (ts.isEmpty()) return;
        const bool gecfat = c.DOSYA.trimmed().compare(QLatin1String("GECFAT"), Qt::CaseInsensitive) == 0;
        // The unit price has its own walk through the records, chosen before DOKTIP is looked at,
        // and only when it is the cell's sole term.
        if (gecfat && ts.size() == 1 && ts.first().toLower() == QLatin1String("mbirfiyat")) {
            unitPrices(base, col);
            return;
        }
        const QString kind = c.DOKTIP;
        DataSet* d = dataSetOf(c);
        if (kind.isEmpty()) {
            QList<Value> parts;
            for (const QString& t : ts) {
                // These terms need no dataset. The list must match the early returns of
                // headerTerm, because d may be null and is dereferenced for any other term.
                const bool free = dokumIs(t, "SAATNOW") || dokumStarts(t, "SAHABUL(") || dokumQuoted(t);
                if (!free && !d) continue;
                parts << headerTerm(t, d, c.BOY);
            }
            write(base, col, join(parts));
        } else if (kind == QLatin1String("H")) {
            if (d && m_in.detail) detail(c, *d, ts, base, col);
        } else if (kind == QLatin1String("I")) {
            if (d && m_grouped && m_subtotal > 0) {
                m_sheet.setNumber(base + m_shift, col, m_subtotal);
                m_subtotal = 0;
                ++m_shift;
                m_sheet.insertRow(base + m_shift);
            }
        } else if (kind == QLatin1String("S")) {
            // Below the lines; a quoted text (a caption beside a total) needs no dataset.
            QList<Value> parts;
            for (const QString& t : ts) {
                if (dokumQuoted(t)) parts << Value::of(dokumUnquote(t));
                else if (d) parts << function(t, *d, c.BOY);
            }
            // The minus one counts one line as already having its row in the design: a cell
            // designed for row 20 goes to row 22 after three lines.
            write(base + m_shift - 1, col, join(parts));
        }
    }

    // Writes the unit prices downwards from base, one row per record. It inserts no rows and
    // leaves m_shift at the number of records.
    void unitPrices(int base, int col)
    {
        DataSet* d = m_in.detail;
        m_shift = 0;
        if (!d || !d->Active()) return;
        for (d->First(); !d->Eof(); d->Next()) {
            const double price = fieldOf(*d, QStringLiteral("FIYAT")).asFloat();
            const double rate = fieldOf(*d, QStringLiteral("DOVKUR")).asFloat();
            // A price with a rate is converted: 10 at a rate of 32.5 gives 325. A rate of 0 leaves
            // the price as it is.
            m_sheet.setNumber(base + m_shift, col, rate != 0 ? price * rate : price);
            ++m_shift;
        }
        // Back to the first record, because later cells read their fields from wherever the
        // dataset stands.
        d->First();
    }

    void detail(const LayoutCell& c, DataSet& cellSet, const QStringList& ts, int base, int col)
    {
        DataSet& d = *m_in.detail;
        m_shift = 0;
        m_group.clear();
        m_subtotal = 0;
        if (d.Active()) {
            for (d.First(); !d.Eof();) {
                const int row = base + m_shift;
                insertAt(row);
                if (m_grouped) {
                    const QString mahal = fieldOf(d, QStringLiteral("MAHAL")).asString();
                    // A new location is handled in up to two passes over the same record: the
                    // first closes the old group, the second writes the heading. Lines A, A, B
                    // give the rows heading A, line, line, subtotal, blank, heading B, line. An
                    // empty location at the start equals the empty m_group and gets no heading.
                    if (mahal.toUpper() != m_group.toUpper()) {
                        if (m_subtotal > 0) {
                            m_sheet.setNumber(row, column(m_maxDetailColumn), m_subtotal);
                            m_subtotal = 0;
                            ++m_shift;
                            // The blank row between a subtotal and the next heading.
                            insertAt(base + m_shift);
                            ++m_shift;
                        } else {
                            m_sheet.setText(row, column(1), mahal);
                            // Remembering the location ends the repetition, since the next pass
                            // finds it equal and writes the line.
                            m_group = mahal;
                            ++m_shift;
                        }
                        continue; // the same record again
                    }
                    // Added only when the line itself is written; the passes for subtotal and
                    // heading leave through the continue above.
                    m_subtotal += fieldOf(d, QStringLiteral("NETTUTAR")).asFloat();
                }
                QList<Value> parts;
                for (const QString& t : ts) parts << detailTerm(t, cellSet, c.BOY);
                write(row, col, join(parts));
                ++m_shift;
                d.Next();
            }
            d.First();
        }
        // Switched off even when the dataset was closed or had no records.
        m_inserting = false;
    }

    // Both references belong to the caller and must outlive the object.
    XlsxTemplate& m_sheet;
    const ExcelFillInput& m_in;
    NamedDataSets m_sets;
    bool m_grouped = false;
    int m_maxDetailColumn = 0;
    // Rows used so far below the base row, with headings, subtotals and blanks included.
    int m_shift = 0;
    bool m_inserting = true;
    // Sum of NETTUTAR for the open group; 0 means that no subtotal is due.
    double m_subtotal = 0;
    QString m_group;
};

bool oldFormat(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("xls") || suffix == QLatin1String("doc");
}

// The document is an .xlsx file: a template of another kind (a macro workbook) would give a
// file that its program refuses under that name.
bool workbook(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0;
}

} // namespace

void excelHucreleriDoldur(XlsxTemplate& sheet, const QList<LayoutCell>& cells, const ExcelFillInput& in)
{
    Filler(sheet, in).run(cells);
}

// Runs the export from the chooser to the output. Until place succeeds only the partial copy is
// written, so the early returns and a failing fill come before the target gets its name.
void ExcelDokumAl(const QString& RKodu, const QString& RapNo, DataSet* DetayData, DataSet* MasterData, DataSet* CariData,
                  const QString& KeyField, const QString& CariKod, const QString& BelgeAdi, double BelgeNo,
                  double ProjeNo, const PrintOwner* Owner, const QString& MailAdres)
{
    // A record still being edited is refused, so the document does not show values that are not
    // saved.
    if (dokumEditing(MasterData)) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz."));
        return;
    }
    QWidget* form = Owner ? Owner->form : nullptr;
    Tfbelgesec chooser(form);
    chooser.ProjeNo = ProjeNo;
    chooser.Sahip = form;
    chooser.TeklifMalzeme = false;
    chooser.BelgeNo = BelgeNo;
    chooser.Edit1->setText(BelgeAdi);
    QString target, sablon;
    const TemplateTarget kind{QStringLiteral("xlsx"), QStringLiteral("Parametrelerdeki belgelerin saklanacağı alan belirtilmemiş"),
                              [](const QString& path) {
                                  // The old formats are tested first because they get advice on
                                  // how to convert them; the next test would turn them away with a
                                  // more general message.
                                  if (oldFormat(path))
                                      return path + QStringLiteral(" eski Excel biçiminde. Şablonu bir kez Excel çalışma "
                                                                   "kitabı (.xlsx) olarak kaydedip yeniden seçiniz.");
                                  if (!workbook(path)) return path + QStringLiteral(" bir Excel çalışma kitabı (.xlsx) değil.");
                                  return QString();
                              }};
    if (!chooseTarget(chooser, kind, target, sablon)) return;

    // The template is filled in a copy beside the target, which takes its name when done.
    PartialCopy part(target);
    if (!part.copyFrom(sablon)) return;

    DokumRun run(CariData, KeyField, DetayData);
    run.locate(CariKod);
    Database& db = dbDeri().connection();
    // An empty RapNo asks for the default design.
    const std::optional<LayoutHeader> header = findLayoutHeader(db, RKodu, RapNo.trimmed());
    if (!header) {
        u4Uyari(QStringLiteral("Mevcut dizayn yok"));
        return;
    }
    ExcelFillInput in;
    in.detail = DetayData;
    in.master = MasterData;
    in.owner = Owner;
    in.XTOP = header->XTOP;
    in.XLEFT = header->XLEFT;
    in.richFormats = u4ParamOku(QStringLiteral("TEKSTOKACIKFRMT")) == QLatin1String("E");

    std::unique_ptr<XlsxTemplate> book;
    try {
        book = std::make_unique<XlsxTemplate>(part.path());
    } catch (const std::exception& e) {
        u4Uyari(QStringLiteral("Excel açılamadı. Sistem Mesajı: ") + QString::fromUtf8(e.what()));
        return;
    }
    // The cells can read from this dataset, so it is opened before the fill, and run is told about
    // it.
    dbDeri().servis().Open();
    run.servisOpened();
    // The cells are read in DOKTIP order, which Filler relies on. This call is outside the try
    // blocks, so an error in a value goes to the caller.
    excelHucreleriDoldur(*book, readLayoutCells(db, *header, QStringLiteral("DOKTIP"), true), in);

    try {
        book->save();
        // The workbook object is destroyed before the copy is given its final name.
        book.reset();
        if (!part.place(chooser)) return;
        // The document is already in place here. An answer other than E, F or M simply leaves it
        // there.
        const QString way = askOutputWay(form);
        if (way == QLatin1String("E")) {
            xlsxOpenSeam()(target);
            return;
        }
        const QString konu = outputSubject(form, BelgeNo);
        if (way == QLatin1String("F"))
            openDeclaredForm(QStringLiteral("Tfsendfax"), {.owner = form,
                                                          .ek = {{QStringLiteral("Kodlar"), QStringList{QString()}},
                                                                 {QStringLiteral("Adlar"), QStringList{QString()}},
                                                                 {QStringLiteral("Numaralar"), QStringList{QString()}},
                                                                 {QStringLiteral("Belge"), target}}});
        else if (way == QLatin1String("M"))
            openDeclaredForm(QStringLiteral("Tfmailsend"),
                             {.owner = form,
                              .ek = {{QStringLiteral("Kodlar"), QStringList{QString()}},
                                     {QStringLiteral("Adlar"), QStringList{QString()}},
                                     {QStringLiteral("Adresler"), QStringList{MailAdres}},
                                     {QStringLiteral("Konu"), konu},
                                     {QStringLiteral("EkDosya"), target}}});
    } catch (const SilentAbort&) {
        // An abort goes on to the caller without a message. Handlers are tried in order, so this
        // one has to stay above the general one.
        throw;
    } catch (const std::exception& e) {
        u4Uyari(QStringLiteral("Sistem Hatası : ") + QString::fromUtf8(e.what()));
    }
}

} // namespace vx
