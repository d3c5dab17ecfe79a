/*
 * Turns a stored layout into a text file. TxtDokumAl checks the settings and the file name, finds
 * the design and its cells, and splits each cell into terms at the plus signs. evaluate() makes a
 * text of each term from the cell's dataset, and TxtLines collects the texts, placed by column or
 * joined with a separator. The file is opened after the terms have been evaluated, so a term that
 * throws leaves an earlier file of that name untouched.
 */
#include "reporting/txtdokum.h"

#include "core/dataset/dbdataset.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/u4crypto.h"
#include "core/u4dosya.h"
#include "core/u4genel.h"
#include "core/u4yazi.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dokyonet.h"
#include "reporting/dokumrun.h"
#include "reporting/formyazdir.h"
#include "reporting/layout.h"

#include <QSaveFile>

#include <optional>
#include <stdexcept>

namespace vx {

// Without positions the column is ignored: the line is trimmed and the text joined on, so "A" and
// then "B" with the separator ";" give "A;B". While the line is blank the text goes in alone, with
// no separator before it.
bool TxtLines::write(int line, int column, const QString& text)
{
    if (line < 0 || line >= count()) return false;
    QString& l = m_lines[line];
    if (!m_positional) {
        const QString kept = l.trimmed();
        l = kept.isEmpty() ? text : kept + m_separator + text;
        return true;
    }
    // The sum is taken in qsizetype so that a huge column cannot overflow an int. Three characters
    // at column 99998 end exactly at kColumns and pass; at 99999 they are refused.
    if (column < 1 || qsizetype(column) - 1 + text.size() > kColumns) return false;
    const qsizetype start = column - 1;
    // The line is padded first because replace() needs the place to exist: "abc" at column 5 of an
    // empty line gives four blanks and the text, length 7. Text already standing there is
    // overwritten, not shifted.
    if (l.size() < start + text.size()) l.resize(start + text.size(), u' ');
    l.replace(start, text.size(), text);
    return true;
}

// A line outside the range counts as blank, so after a refused write TxtDokumAl does not move its
// line counter further.
bool TxtLines::blank(int line) const
{
    return line < 0 || line >= count() || m_lines[line].trimmed().isEmpty();
}

// Leading blanks stay, because they carry the column positions.
QStringList TxtLines::lines() const
{
    QStringList out;
    out.reserve(m_lines.size());
    for (const QString& l : m_lines) {
        qsizetype n = l.size();
        while (n > 0 && l[n - 1].isSpace()) --n;
        out << l.left(n);
    }
    return out;
}

namespace {

const QString kRowColumn = QStringLiteral("Yazıcı için hatalı satır ve/veya sütun bilgisi girildi.");

Field& fieldOf(DataSet& d, const QString& name)
{
    return d.FieldByName(name.trimmed());
}

double numberOf(DataSet& d, const QString& name)
{
    return fieldOf(d, name).asFloat();
}

// A date-time after day 0 (30 December 1899); null and day 0 are none.
std::optional<QDateTime> dateOf(const Field& f)
{
    const QDateTime dt = f.asDateTime();
    if (!dt.isValid() || dt <= QDateTime(QDate(1899, 12, 30), QTime(0, 0))) return std::nullopt;
    return dt;
}

// A time of exactly midnight is taken as a date without a time, so no 00:00:00 is printed.
QString dateTimeText(const QDateTime& dt)
{
    return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd.MM.yyyy"))
                                    : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// A field as the plain-field rule writes it.
QString plainField(DataSet& d, const QString& name, int getdec)
{
    Field& f = fieldOf(d, name);
    if (f.DataType == u'F') return dokumNumber(u4Yuvarla(getdec, f.asFloat()));
    if (f.DataType == u'D') {
        const std::optional<QDateTime> dt = dateOf(f);
        return dt ? dateTimeText(*dt) : QString();
    }
    return f.asString();
}

// What a term needs besides its dataset: pass is 1-based and feeds DETSIRA, getdec belongs to the
// cell and rounds plain number fields, detail goes to the SAHABUL lookup and may be null.
struct TermContext {
    DataSet* detail = nullptr;
    int pass = 1;
    int getdec = 0;
};

// Tries the known forms in turn, then a quoted literal, and takes what is left as a field name, so
// a mistyped function is looked up as a field. The number given to dokumInner is the length of the
// prefix with its bracket (5 for "CARP(") and must change together with it.
QString evaluate(const QString& term, DataSet& d, const TermContext& cx)
{
    // Counts in tens: the third detail record gives 30.
    if (dokumIs(term, "DETSIRA")) return dokumNumber(10.0 * cx.pass);
    if (dokumIs(term, "XSCALAKDV")) {
        const double kdv = numberOf(d, QStringLiteral("KDV"));
        return kdv == 0 ? QStringLiteral("0") : kdv == 1 ? QStringLiteral("5") : kdv == 8 ? QStringLiteral("3") : QStringLiteral("7");
    }
    // The bracket belongs to the tested prefix, so this does not catch a CARPDB( term. Here the
    // second factor is a number written in the layout; CARPDB takes it from a second field.
    if (dokumStarts(term, "CARP(")) {
        const QStringList a = dokumSplitFirst(dokumInner(term, 5), u';');
        return dokumNumber(numberOf(d, a[0]) * dokumTermNumber(a[1]));
    }
    if (dokumStarts(term, "CARPDB(")) {
        const QStringList a = dokumSplitFirst(dokumInner(term, 7), u';');
        return dokumNumber(numberOf(d, a[0]) * numberOf(d, a[1]));
    }
    if (dokumStarts(term, "BOLDB(")) {
        const QStringList a = dokumSplitFirst(dokumInner(term, 6), u';');
        const double divisor = numberOf(d, a[1]);
        if (divisor == 0) throw std::runtime_error("Sıfıra bölme hatası: " + a[1].trimmed().toStdString());
        return dokumNumber(numberOf(d, a[0]) / divisor);
    }
    if (dokumStarts(term, "TOPLA(")) {
        // Reads up to the first closing bracket, or to the end of the term when there is none.
        // Empty names are passed over: "TOPLA(A;;B)" is A + B, and "TOPLA()" is 0.
        QString inner = term.mid(6);
        if (const qsizetype close = inner.indexOf(u')'); close >= 0) inner.truncate(close);
        double sum = 0;
        for (const QString& name : inner.split(u';'))
            if (!name.trimmed().isEmpty()) sum += numberOf(d, name);
        return dokumNumber(sum);
    }
    if (dokumStarts(term, "SAHABUL(")) {
        const QStringList a = dokumSplitFirst(dokumInner(term, 8), u',');
        PageState st;
        st.detail = cx.detail;
        return layoutLookupValue({a[0].trimmed().toUpper(), a[1].trimmed().toUpper()}, CellKind::Detail, st);
    }
    if (dokumStarts(term, "TARIHFMT(")) {
        const std::optional<QDateTime> dt = dateOf(fieldOf(d, dokumInner(term, 9)));
        return dt ? u4TarihMetin(*dt) : QString();
    }
    if (dokumStarts(term, "SUBSTR(")) return dokumSubstr(term, d);
    if (dokumStarts(term, "IFNOTNULLSTR(")) {
        const QStringList a = dokumSplitFirst(dokumInner(term, 13), u',');
        if (fieldOf(d, a[0]).asString().trimmed().isEmpty()) return QString();
        const QString x = a[1].trimmed();
        return dokumQuoted(x) ? dokumUnquote(x) : fieldOf(d, x).asString();
    }
    if (dokumQuoted(term)) return dokumUnquote(term);
    return plainField(d, term, cx.getdec);
}

// The design asked for: by number only in YRAPHAR; the default one there, else shipped.
std::optional<LayoutHeader> textDesign(Database& db, const QString& code, const QString& number)
{
    if (!number.isEmpty()) return readLayoutHeader(db, QStringLiteral("YRAPHAR"), code, number);
    return findLayoutHeader(db, code, QString());
}

} // namespace

// Conditions the user can correct end with a message and a plain return; a zero divisor or a file
// error throws, so a caller has to expect both.
void TxtDokumAl(const QString& RKodu, const QString& RapNo, DataSet* DetayData, DataSet* MasterData, DataSet* CariData,
                const QString& KeyField, const QString& CariKod, const QString& DosyaAdi, const PrintOwner* Owner,
                bool SatirBazli, bool MesajGoster)
{
    if (dokumEditing(MasterData)) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz."));
        return;
    }
    QString folder = u4ParamOku(QStringLiteral("TEKTXTPATH")).trimmed();
    if (folder.isEmpty()) folder = u4ParamOku(QStringLiteral("DOCPATH")).trimmed();
    if (folder.isEmpty()) {
        u4Uyari(QStringLiteral("Parametrelerde belge dizini girilmemiş"));
        return;
    }
    folder = dokumFolder(folder);
    QString name;
    if (!cleanDocName(u4DosyaAdiDuzelt(DosyaAdi), name)) {
        u4Uyari(QStringLiteral("Geçersiz dosya adı: ") + DosyaAdi);
        return;
    }
    const bool positional = u4ParamOku(QStringLiteral("TEKTXTTIP")) == QStringLiteral("Boşluk");
    const QString separator = u4ParamOku(QStringLiteral("TEKTXTSEP"));
    const bool perRecord = SatirBazli && DetayData;
    // A closed detail dataset gives no lines, and the file is then written empty. Without a detail
    // dataset there is one line, whatever SatirBazli says.
    const int n = perRecord ? (DetayData->Active() ? DetayData->RecordCount() : 0) : 1;

    DokumRun run(CariData, KeyField, perRecord ? DetayData : nullptr);
    run.locate(CariKod);

    Database& db = dbDeri().connection();
    const std::optional<LayoutHeader> header = textDesign(db, RKodu, RapNo.trimmed());
    if (!header) {
        u4Uyari(QStringLiteral("Mevcut dizayn yok"));
        return;
    }
    dbDeri().servis().Open();
    run.servisOpened();
    const QList<LayoutCell> cells = readLayoutCells(db, *header, QStringLiteral("YATAY,DIKEY"), true);

    NamedDataSets sets;
    sets.servis = &dbDeri().servis();
    sets.kartAdr = &dbDeri().kartAdr();
    if (Owner)
        for (const auto& [setName, d] : Owner->dataSets) sets.add(setName, d);

    TxtLines out(n, positional, separator);
    if (!cells.isEmpty()) {
        TermContext cx;
        cx.detail = DetayData;
        int line = -1;
        if (perRecord) DetayData->First();
        for (int pass = 0; pass < n; ++pass) {
            ++line;
            cx.pass = pass + 1;
            for (const LayoutCell& cell : cells) {
                int column = cell.DIKEY;
                cx.getdec = cell.GETDEC;
                for (const QString& part : cell.SAHA.split(u'+')) {
                    const QString term = part.trimmed();
                    if (term.isEmpty()) continue;
                    DataSet* d = sets.find(cell.DOSYA, false);
                    if (!d) continue;
                    QString text = evaluate(term, *d, cx);
                    // A value with line breaks must not split the output line: CR LF inside a text
                    // becomes one blank.
                    text.replace(u'\r', u' ');
                    text.remove(u'\n');
                    // BOY cuts each term, not the cell as a whole; 0 means no limit.
                    if (cell.BOY != 0) text.truncate(std::max(cell.BOY, 0));
                    if (!out.write(line, column, text)) u4Uyari(kRowColumn);
                    // With YATAY 1 the next term stays on this line; with another value it goes
                    // one line down once something is written here.
                    if (cell.YATAY != 1 && !out.blank(line)) ++line;
                    // The terms of a cell follow each other: with DIKEY 10, "AB" lands at column
                    // 10 and the next term at 12.
                    column += int(text.size());
                }
            }
            if (perRecord) DetayData->Next();
        }
    }

    const QString path = folder + name;
    // QSaveFile writes to a temporary file and puts it in place at commit(), which also reports an
    // earlier failed write; that is why the single writes are not checked.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error((path + QStringLiteral(" dosyası oluşturulamadı: ") + file.errorString()).toStdString());
    for (const QString& l : out.lines()) file.write(toCp1254(l + QStringLiteral("\r\n")));
    if (!file.commit()) throw std::runtime_error((path + QStringLiteral(" dosyası yazılamadı: ") + file.errorString()).toStdString());

    if (MesajGoster) u4Uyari(QStringLiteral("Döküm tamamlanmıştır"));
}

} // namespace vx
