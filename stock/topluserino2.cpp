/*
 * Moves the serial numbers of stock count lines between the table SAYIM_SNO and an in-memory
 * buffer, and lets a dialog replace the list of one line. Buffer rows belong to a line through
 * STHARREFNO, which holds the line's REFNO. Loading fills the buffer, the dialog works on its own
 * copy and changes the buffer when accepted, and saving checks the quantities before it deletes
 * the stored rows and inserts the buffer's. A buffer row with a blank SERINO carries a line's key
 * through to that delete although the line has no serials left.
 */
#include "stock/topluserino2.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

#include <QSet>

#include <cmath>
#include <memory>

namespace vx {

// Set by topluserino2Ac for the length of the modal call and null otherwise; it does not own the
// dialog.
Tftopluserino2* ftopluserino2 = nullptr;

namespace {

const QString kSerino = QStringLiteral("SERINO");
const QString kAciklama = QStringLiteral("ACIKLAMA");
const QString kSthar = QStringLiteral("STHARREFNO");
const QString kUrefno = QStringLiteral("UREFNO");
const QString kRefno = QStringLiteral("REFNO");
const QString kDeposay = QStringLiteral("DEPOSAY");

// True for a marker row, one with a blank SERINO. It reads by row number, so the buffer's cursor
// stays where it is.
bool isaret(const DataSet& b, int row)
{
    return b.rowValue(row, b.FieldByName(kSerino)).toString().isEmpty();
}

// Deletes the rows for which `drop` is true. `drop` reads the current row through the data set, so
// the walk has to move the cursor.
template <class Pred>
void satirlariSil(DataSet& b, Pred drop)
{
    b.First();
    while (!b.Eof()) {
        // Next is skipped after a Delete because the walk relies on the cursor then standing on
        // the following row; stepping as well would leave that row untested.
        if (drop(b)) b.Delete();
        else b.Next();
    }
}

// The REFNOs of the current line or of every line, in line order.
QList<double> satirNumaralari(DataSet& lines, bool tum)
{
    QList<double> out;
    // No open lines gives an empty list, which topluserino2Oku takes as nothing to load.
    if (!lines.Active() || lines.IsEmpty()) return out;
    const Field& ref = lines.FieldByName(kRefno);
    if (!tum) {
        out << ref.asFloat();
        return out;
    }
    for (int r = 0; r < lines.RecordCount(); ++r) out << lines.rowValue(r, ref).toDouble();
    return out;
}

} // namespace

void topluserino2TamponYap(DataSet& tampon, Database& db)
{
    // The dictionary's columns come first; the four that this code looks up by name are added
    // below when the dictionary did not supply them.
    u4AlanlariYapBag(QStringLiteral("SAYIM_SNO"), tampon, db);
    for (const QString& f : {kSthar, kUrefno})
        if (!tampon.FindField(f)) tampon.addField(f, u'F');
    if (!tampon.FindField(kSerino)) tampon.addField(kSerino, u'V', 30);
    if (!tampon.FindField(kAciklama)) tampon.addField(kAciklama, u'V', 50);
    // Buffer rows are the program's: the required flags of the table are checked at its save.
    for (int i = 0; i < tampon.fieldCount(); ++i) tampon.field(i).Required = false;
}

void topluserino2TamponaEkle(DataSet& tampon, double refno, const QString& serino, const QString& aciklama)
{
    if (!tampon.Active()) tampon.Open();
    // Values are placed by field index because the dictionary decides the column order. Columns
    // not named here stay as empty variants.
    DataSet::Row r(tampon.fieldCount());
    r[tampon.FieldByName(kSthar).index()] = refno;
    r[tampon.FieldByName(kSerino).index()] = serino;
    r[tampon.FieldByName(kAciklama).index()] = aciklama;
    // UREFNO is 0 for a count line, the same value the insert in topluserino2Kaydet writes.
    r[tampon.FieldByName(kUrefno).index()] = 0.0;
    tampon.appendRow(r);
}

void topluserino2Oku(DataSet& tmpTopSerino, DataSet& lines, bool tumSatirlar)
{
    if (!tmpTopSerino.Active()) tmpTopSerino.Open();
    // Emptied before the check for lines, so a call without lines leaves an empty buffer and not
    // the rows of an earlier load.
    tmpTopSerino.clearRows();
    const QList<double> refler = satirNumaralari(lines, tumSatirlar);
    if (refler.isEmpty()) return;
    Database& db = dbDeri().connection();
    // One statement for the count instead of one a line; rows of lines not in memory are left.
    QSet<double> istenen(refler.begin(), refler.end());
    // The distinct FISNO values, so the query below runs once per count however many of its lines
    // are in memory.
    QSet<double> sayimlar;
    const Field& fis = lines.FieldByName(QStringLiteral("FISNO"));
    if (tumSatirlar)
        for (int r = 0; r < lines.RecordCount(); ++r) sayimlar.insert(lines.rowValue(r, fis).toDouble());
    else
        sayimlar.insert(fis.asFloat());
    // Rows are collected per line first, because the query returns them by SERINO across the whole
    // count.
    QHash<double, QList<DataSet::Row>> bulunan;
    Query q(db, QStringLiteral("select N.STHARREFNO, N.SERINO, N.ACIKLAMA, N.UREFNO from SAYIM_SNO N"
                               " join SAYIM Y on Y.REFNO=N.STHARREFNO where Y.FISNO=:F order by N.SERINO"));
    for (double f : sayimlar) {
        q.bind(QStringLiteral("F"), f);
        q.exec();
        while (q.next()) {
            const double ref = q.value(0).toDouble();
            // The query returns the serials of the whole count. With `tumSatirlar` false this
            // keeps those of the current line.
            if (!istenen.contains(ref)) continue;
            DataSet::Row r(tmpTopSerino.fieldCount());
            r[tmpTopSerino.FieldByName(kSthar).index()] = ref;
            r[tmpTopSerino.FieldByName(kSerino).index()] = q.value(1).toString();
            r[tmpTopSerino.FieldByName(kAciklama).index()] = q.value(2).toString();
            r[tmpTopSerino.FieldByName(kUrefno).index()] = q.value(3).toDouble();
            bulunan[ref] << r;
        }
    }
    for (double ref : refler)
        for (const DataSet::Row& r : bulunan.value(ref)) tmpTopSerino.appendRow(r);
    tmpTopSerino.First();
}

// Deletes stored rows by the keys found in the buffer, not by `lines`. A marker row therefore gets
// its line's stored rows deleted, while a line without buffer rows keeps them. The buffer itself
// is not changed.
void topluserino2Sil(DataSet& tmpTopSerino, DataSet& /*lines*/, bool /*tumSatirlar*/)
{
    if (!tmpTopSerino.Active()) return;
    Database& db = dbDeri().connection();
    QList<double> keys;
    QSet<double> seen;
    const Field& sthar = tmpTopSerino.FieldByName(kSthar);
    for (int r = 0; r < tmpTopSerino.RecordCount(); ++r) {
        const double v = tmpTopSerino.rowValue(r, sthar).toDouble();
        // Several serials share one STHARREFNO; each key is deleted once, in order of first
        // appearance.
        if (!seen.contains(v)) {
            seen.insert(v);
            keys << v;
        }
    }
    Query del(db, QStringLiteral("delete from SAYIM_SNO where STHARREFNO=:V"));
    for (double v : keys) {
        del.bind(QStringLiteral("V"), v);
        del.exec();
    }
}

bool topluserino2Kaydet(DataSet& tmpTopSerino, DataSet& lines, bool tumSatirlar)
{
    if (!tmpTopSerino.Active()) tmpTopSerino.Open();
    const Field& sthar = tmpTopSerino.FieldByName(kSthar);
    // Serials per line key. Marker rows are left out, so an emptied line counts as 0.
    QHash<double, int> sayilar;
    for (int r = 0; r < tmpTopSerino.RecordCount(); ++r)
        if (!isaret(tmpTopSerino, r)) ++sayilar[tmpTopSerino.rowValue(r, sthar).toDouble()];

    QSet<double> kalan;
    if (lines.Active() && !lines.IsEmpty()) {
        const Field& ref = lines.FieldByName(kRefno);
        const Field& say = lines.FieldByName(kDeposay);
        const auto bak = [&](int r) {
            const double k = lines.rowValue(r, ref).toDouble();
            const int n = sayilar.value(k);
            // A line without serials passes whatever its quantity. With DEPOSAY 3, two serials
            // stop the save, while three or none let it go on.
            if (n > 0 && double(n) != lines.rowValue(r, say).toDouble()) return false;
            // Keys of the lines that passed; buffer rows with other keys are not written back.
            kalan.insert(k);
            return true;
        };
        // RecNo counts from 1 and rows from 0: with the third line current, the loop runs for r =
        // 2 alone.
        const int ilk = tumSatirlar ? 0 : lines.RecNo() - 1;
        const int son = tumSatirlar ? lines.RecordCount() : lines.RecNo();
        for (int r = ilk; r < son; ++r)
            if (!bak(r)) {
                u4Uyari(QStringLiteral("Miktardan farklı sayıda seri numarası girişi yapılmış"));
                return false;
            }
    }

    // Has to run before the buffer is pruned: the marker rows and the rows of lines no longer in
    // `lines` hold the keys whose stored rows must go.
    topluserino2Sil(tmpTopSerino, lines, tumSatirlar);
    // Leaves just the rows to insert. When `lines` is empty `kalan` is empty too, so the whole
    // buffer is dropped and nothing is inserted.
    satirlariSil(tmpTopSerino, [&](DataSet& b) {
        return !kalan.contains(b.FieldByName(kSthar).asFloat()) || b.FieldByName(kSerino).asString().isEmpty();
    });
    Query ins(dbDeri().connection(), QStringLiteral("insert into SAYIM_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO)"
                                                    " values (:STHARREFNO, :SERINO, :ACIKLAMA, 0)"));
    const Field& serino = tmpTopSerino.FieldByName(kSerino);
    const Field& aciklama = tmpTopSerino.FieldByName(kAciklama);
    for (int r = 0; r < tmpTopSerino.RecordCount(); ++r) {
        ins.bind(QStringLiteral("STHARREFNO"), tmpTopSerino.rowValue(r, sthar));
        ins.bind(QStringLiteral("SERINO"), tmpTopSerino.rowValue(r, serino));
        ins.bind(QStringLiteral("ACIKLAMA"), tmpTopSerino.rowValue(r, aciklama));
        ins.exec();
    }
    tmpTopSerino.First();
    return true;
}

void topluserino2Ac(DataSet& tmpTopSerino, DataSet& lines)
{
    if (!lines.Active() || lines.IsEmpty()) return;
    if (lines.FieldByName(kRefno).asFloat() <= 0 || lines.FieldByName(kDeposay).asFloat() <= 0) return;
    auto form = std::make_unique<Tftopluserino2>(tmpTopSerino, lines);
    ftopluserino2 = form.get();
    // Declared after `form`, so it is destroyed first: the global is null again before the dialog
    // is freed, also when the modal call throws.
    struct Reset {
        ~Reset() { ftopluserino2 = nullptr; }
    } reset;
    dialogHost().modal(QStringLiteral("Tftopluserino2"), [&form] { return form->exec(); });
}

// The quantity goes to the base class as a whole number; lround takes halves away from zero, so
// 2.5 becomes 3. The line's REFNO is kept because TamamClick needs it to find the line's rows in
// the buffer.
Tftopluserino2::Tftopluserino2(DataSet& tampon, DataSet& lines, QWidget* parent)
    : TfSeriNoGiris(lines.FieldByName(QStringLiteral("STOKKOD")).asString(),
                    int(std::lround(lines.FieldByName(kDeposay).asFloat())), QStringLiteral("&Tamam"),
                    QStringLiteral("Çı&kış"), parent),
      m_tampon(tampon), m_refno(lines.FieldByName(kRefno).asFloat())
{
    setObjectName(QStringLiteral("ftopluserino2"));
    if (tampon.Active()) {
        const Field& sthar = tampon.FieldByName(kSthar);
        for (int r = 0; r < tampon.RecordCount(); ++r) {
            // Marker rows are skipped, so a line emptied earlier opens with an empty list and not
            // with a blank serial.
            if (tampon.rowValue(r, sthar).toDouble() != m_refno || isaret(tampon, r)) continue;
            // The values are given by position: SERINO first, then ACIKLAMA.
            tmpSeriNo.appendRow({tampon.rowValue(r, tampon.FieldByName(kSerino)),
                                 tampon.rowValue(r, tampon.FieldByName(kAciklama))});
        }
    }
    tmpSeriNo.First();
}

Tftopluserino2::~Tftopluserino2() = default;

// Replaces the line's rows in the buffer with the dialog's list. When listeHazir refuses, the
// dialog stays open and the buffer is untouched; the database is not written here but in
// topluserino2Kaydet.
void Tftopluserino2::TamamClick()
{
    QStringList rows;
    if (!listeHazir(rows)) return;
    const int n = int(rows.size());
    if (!m_tampon.Active()) m_tampon.Open();
    // Takes out the old rows together with an earlier marker, so accepting twice does not double
    // the list.
    satirlariSil(m_tampon, [&](DataSet& b) { return b.FieldByName(kSthar).asFloat() == m_refno; });
    const Field& aciklamaF = tmpSeriNo.FieldByName(kAciklama);
    // Serial r of `rows` is paired with the description in row r of tmpSeriNo, so both must keep
    // the same order.
    for (int r = 0; r < n; ++r)
        topluserino2TamponaEkle(m_tampon, m_refno, rows[r], tmpSeriNo.rowValue(r, aciklamaF).toString());
    if (n == 0) topluserino2TamponaEkle(m_tampon, m_refno, QString(), QString()); // the line has no serials now
    m_tampon.First();
    accept();
}

} // namespace vx
