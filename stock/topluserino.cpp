/*
 * Keeps the serial numbers of stock movements and work orders in a buffer between the database and
 * the entry dialog. topluserinoOku fills the buffer, the dialog replaces the rows of one line in
 * it, and topluserinoKaydet checks the buffer and writes it to STOKHAR_SNO. Pressing Tamam
 * therefore stores nothing until the save runs. The key field passed in selects the mode: UREFNO
 * for a work order, otherwise rows belong to a movement by STHARREFNO. The buffer has to keep the
 * rows of removed and emptied lines until the save, because deletion takes its movement keys from
 * there.
 */
#include "stock/topluserino.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/sqltext.h"
#include "core/db/turkish.h"
#include "core/dmderi.h"
#include "stock/topluserino3.h"
#include "core/u4alan.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4listac.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <memory>

namespace vx {

// Points to the dialog while topluserinoAc runs it and is null otherwise. The dialog is owned by
// that function, so the pointer must not be kept or deleted elsewhere.
Tftopluserino* ftopluserino = nullptr;

namespace {

const QString kSerino = QStringLiteral("SERINO");
const QString kAciklama = QStringLiteral("ACIKLAMA");
const QString kSthar = QStringLiteral("STHARREFNO");
const QString kUrefno = QStringLiteral("UREFNO");

// The field name is compared without regard to case. Another name, whatever it is, selects
// movement mode.
bool isWorkOrderMode(const QString& keyField)
{
    return keyField.compare(QStringLiteral("UREFNO"), Qt::CaseInsensitive) == 0;
}

// The buffer field a line's rows are matched by: STHARREFNO, or UREFNO for a work order.
const QString& ownerField(bool workOrder)
{
    return workOrder ? kUrefno : kSthar;
}

// A missing field reads as 0, which the checks for a positive key or quantity in topluserinoAc
// then turn away.
double num(const DataSet& d, const QString& f)
{
    const Field* x = d.FindField(f);
    return x ? x->asFloat() : 0;
}

QString text(const DataSet& d, const QString& f)
{
    const Field* x = d.FindField(f);
    return x ? x->asString() : QString();
}

// The buffer's rows are walked by row index; a marker row (blank SERINO) stands for a line
// whose list was emptied in the dialog: the next save deletes the line's stored rows.
bool isMarker(const DataSet& d, int row)
{
    return d.rowValue(row, d.FieldByName(kSerino)).toString().isEmpty();
}

void appendBuffer(DataSet& b, const QVariant& sthar, const QString& serino, const QString& aciklama,
    const QVariant& urefno)
{
    b.Append();
    b.FieldByName(kSthar).setValue(sthar);
    b.FieldByName(kSerino).setValue(serino);
    b.FieldByName(kAciklama).setValue(aciklama);
    b.FieldByName(kUrefno).setValue(urefno);
    b.Post();
}

// Deletes the buffer rows that `drop` picks, keeping the others in order.
template <class Pred>
void removeRows(DataSet& b, Pred drop)
{
    b.First();
    while (!b.Eof()) {
        // Delete leaves the cursor on the row that followed, so calling Next as well would skip a
        // row unseen.
        if (drop(b)) b.Delete();
        else b.Next();
    }
}

// Runs `f` for the current line or, with all lines, for each line; all lines end on the first.
template <class F>
void forLines(DataSet& lines, bool all, F f)
{
    // The callback reads the current row, so for a single line the cursor must already stand on it
    // and is not moved.
    if (!all) {
        f();
        return;
    }
    lines.First();
    while (!lines.Eof()) {
        f();
        lines.Next();
    }
    lines.First();
}

bool duzenlemede(const DataSet& d)
{
    return d.State() == DataSetState::Edit || d.State() == DataSetState::Insert;
}

} // namespace

// Builds the statement for the serial numbers in hand in a depot just before a given movement. A
// serial counts as in hand when it has more entries (G) than issues (C): G, C, G leaves 1 and is
// listed, G, C leaves 0 and is not. The caller has to bind STOKKOD, DEPOKOD, TARIH and ANAHTAR,
// plus ICERIR and S0, S1 and so on when the arguments ask for them.
QString eldekiSeriNoSql(bool icerir, int sadece)
{
    // On the same day, movements without REFNOK count only below the given key, so the line being
    // edited does not count itself there. A movement with a REFNOK is placed by that number
    // instead of its own. The description is taken from entries, since an issue yields null in the
    // case.
    QString sql = QStringLiteral(
        "select S.SERINO as SERINO,"
        " max(case when H.GC='G' then S.ACIKLAMA end) as ACIKLAMA"
        " from STOKHAR_SNO S join STOKHAR H on H.REFNO=S.STHARREFNO"
        " where H.STOKKOD=:STOKKOD and H.DEPOKOD=:DEPOKOD"
        " and (H.TARIH<:TARIH"
        " or (H.TARIH=:TARIH and COALESCE(H.REFNOK,0)=0 and H.REFNO<:ANAHTAR)"
        " or (H.REFNOK>0 and H.REFNOK<:ANAHTAR))");
    if (icerir) sql += QStringLiteral(" and S.SERINO LIKE :ICERIR") + QString::fromUtf16(detail::kLikeEscape);
    if (sadece > 0) {
        QStringList names;
        // The numbering has to match the names that eldekiSeriNolar binds: three serials give :S0,
        // :S1 and :S2.
        for (int i = 0; i < sadece; ++i) names << QStringLiteral(":S%1").arg(i);
        sql += QStringLiteral(" and S.SERINO in (") + names.join(u',') + u')';
    }
    sql += QStringLiteral(
        " group by S.SERINO"
        " having sum(case when H.GC='G' then 1 else 0 end)-sum(case when H.GC='C' then 1 else 0 end)>0"
        " order by S.SERINO");
    return sql;
}

std::vector<EldekiSeriNo> eldekiSeriNolar(Database& db, const SeriNoSatiri& satir, const QString& icerir,
    const QStringList& sadece)
{
    // Blank search text means no filter. The same flag goes to the statement and to the binding
    // below, so that ICERIR is bound exactly when the statement contains it.
    const bool ara = !icerir.trimmed().isEmpty();
    Params p{{QStringLiteral("STOKKOD"), satir.stokKod},
             {QStringLiteral("DEPOKOD"), satir.depoKod},
             {QStringLiteral("TARIH"), satir.tarih},
             {QStringLiteral("ANAHTAR"), satir.anahtar}};
    // The user's text is escaped before the wildcards go around it, so a percent sign typed in is
    // searched for as a character. A search for 12 becomes %12%.
    if (ara) p.push_back({QStringLiteral("ICERIR"), u'%' + detail::likeLiteral(icerir) + u'%'});
    for (int i = 0; i < sadece.size(); ++i) p.push_back({QStringLiteral("S%1").arg(i), sadece[i]});
    const QString sql = eldekiSeriNoSql(ara, int(sadece.size()));
    Query q(db, sql);
    q.bind(p);
    q.exec();
    std::vector<EldekiSeriNo> out;
    while (q.next()) out.push_back({q.value(0).toString(), q.value(1).toString()});
    return out;
}

// Answers for each serial, at the same index as in the input, whether it is in hand. One query
// fetches the whole in-hand list, and both sides are folded with turkishUpper, so ab1 matches a
// stored AB1.
std::vector<bool> seriNolarElde(Database& db, const SeriNoSatiri& satir, const QStringList& seriler)
{
    std::vector<bool> out(size_t(seriler.size()), false);
    if (seriler.isEmpty()) return out;
    QSet<QString> elde;
    for (const EldekiSeriNo& e : eldekiSeriNolar(db, satir)) elde.insert(turkishUpper(e.serino));
    for (int i = 0; i < seriler.size(); ++i) out[size_t(i)] = elde.contains(turkishUpper(seriler[i]));
    return out;
}

// Takes the fields from the table's definition and adds those that are still absent. The later
// code can then use FieldByName on the four fields without testing for them.
void topluserinoTamponYap(DataSet& tampon)
{
    u4AlanlariYap(QStringLiteral("STOKHAR_SNO"), tampon);
    for (const QString& f : {kSthar, kUrefno})
        if (!tampon.FindField(f)) tampon.addField(f, u'F');
    if (!tampon.FindField(kSerino)) tampon.addField(kSerino, u'V', 30);
    if (!tampon.FindField(kAciklama)) tampon.addField(kAciklama, u'V', 50);
}

void topluserinoOku(const QString& KeyField, DataSet& tmpTopSerino, DataSet& lines, bool tumSatirlar)
{
    const bool wo = isWorkOrderMode(KeyField);
    if (!tmpTopSerino.Active()) tmpTopSerino.Open();
    // Emptied before the check for lines, so a document without lines does not keep the serials of
    // the one read before.
    removeRows(tmpTopSerino, [](DataSet&) { return true; });
    if (!lines.Active() || lines.IsEmpty()) return;
    Database& db = dbDeri().connection();
    Query q(db, wo ? QStringLiteral("select STHARREFNO, SERINO, ACIKLAMA, UREFNO from STOKHAR_SNO where UREFNO=:K order by SERINO")
                   : QStringLiteral("select STHARREFNO, SERINO, ACIKLAMA, UREFNO from STOKHAR_SNO where STHARREFNO=:K order by SERINO"));
    // The statement is set up once and bound anew for each line. In work order mode the key field
    // is UREFNO, and q.value(0) still brings the stored STHARREFNO along.
    forLines(lines, tumSatirlar, [&] {
        q.bind(QStringLiteral("K"), num(lines, KeyField));
        q.exec();
        while (q.next())
            appendBuffer(tmpTopSerino, q.value(0), q.value(1).toString(), q.value(2).toString(), q.value(3));
    });
    tmpTopSerino.First();
}

// Deletes the stored serials that the save will write again or that are to disappear. In movement
// mode the keys come from the buffer, not from the lines: a line taken out of the document is
// still known there, and an emptied one is known through its marker. A movement with no buffer row
// keeps its stored serials unless a linked one is deleted.
void topluserinoSil(const QString& KeyField, DataSet& tmpTopSerino, DataSet& lines, bool tumSatirlar)
{
    Database& db = dbDeri().connection();
    if (isWorkOrderMode(KeyField)) {
        db.exec(QStringLiteral("delete from STOKHAR_SNO where UREFNO=:U"), {{QStringLiteral("U"), num(lines, kUrefno)}});
        return;
    }
    QList<double> keys;
    const Field& sthar = tmpTopSerino.FieldByName(kSthar);
    for (int r = 0; r < tmpTopSerino.RecordCount(); ++r) {
        const double v = tmpTopSerino.rowValue(r, sthar).toDouble();
        // A movement of 20 serials has 20 buffer rows but needs its deletes run once.
        if (!keys.contains(v)) keys << v;
    }
    // REFNOK ties a movement to another one. Saving a single line whose REFNOK is 50 also clears
    // the serials of movement 50; otherwise the serials of movements that point to the deleted key
    // are cleared.
    const double refnok = num(lines, QStringLiteral("REFNOK"));
    for (double v : keys) {
        db.exec(QStringLiteral("delete from STOKHAR_SNO where STHARREFNO=:V"), {{QStringLiteral("V"), v}});
        if (!tumSatirlar && refnok > 0)
            db.exec(QStringLiteral("delete from STOKHAR_SNO where STHARREFNO=:V"), {{QStringLiteral("V"), refnok}});
        else
            // As a range: with the statistics of a firm whose REFNOK is nearly always 0,
            // SQLite plans an equality on it as a scan of every movement.
            db.exec(QStringLiteral("delete from STOKHAR_SNO where STHARREFNO in"
                                   " (select REFNO from STOKHAR where REFNOK>=:V1 and REFNOK<=:V2)"),
                {{QStringLiteral("V1"), v}, {QStringLiteral("V2"), v}});
    }
}

// Checks the lines first and touches the stored rows afterwards, so a false return, given after a
// warning, leaves the database and the buffer's rows as they were. In work order mode uretimRefNo
// becomes the STHARREFNO of the written rows; movement mode does not use it.
bool topluserinoKaydet(const QString& KeyField, DataSet& tmpTopSerino, DataSet& lines, bool tumSatirlar,
    double uretimRefNo)
{
    const bool wo = isWorkOrderMode(KeyField);
    const QString& owner = ownerField(wo);
    if (!tmpTopSerino.Active()) tmpTopSerino.Open();
    const Field& ownerF = tmpTopSerino.FieldByName(owner);
    const Field& serinoF = tmpTopSerino.FieldByName(kSerino);

    // 1. The counts, and the serial numbers that the key would take for one.
    QList<double> kept;
    bool ok = true;
    QString hata;
    forLines(lines, tumSatirlar, [&] {
        // forLines cannot be stopped early, so after a wrong count the remaining lines pass
        // through here without being checked.
        if (!ok) return;
        const double key = num(lines, KeyField);
        int count = 0;
        QSet<QString> seen;
        for (int r = 0; r < tmpTopSerino.RecordCount(); ++r) {
            if (tmpTopSerino.rowValue(r, ownerF).toDouble() != key || isMarker(tmpTopSerino, r)) continue;
            ++count;
            const QString s = tmpTopSerino.rowValue(r, serinoF).toString();
            const QString folded = turkishUpper(s);
            // The first duplicate is reported, for example ab1 after AB1. It does not end the
            // loop, so a wrong count found later replaces the message.
            if (seen.contains(folded) && hata.isEmpty())
                hata = u'"' + s + QStringLiteral("\" seri numarası bu satırda büyük/küçük harf farkıyla iki kez girilmiş");
            seen.insert(folded);
        }
        // A line without serials passes, because entering them is optional here. Once there is
        // one, the number must equal the quantity: 2 serials for a quantity of 3 are refused, and
        // a quantity of 2.5 can never match.
        if (count > 0 && double(count) != num(lines, QStringLiteral("MIKTAR"))) {
            ok = false;
            hata = QStringLiteral("Miktardan farklı sayıda seri numarası girişi yapılmış");
            return;
        }
        // The keys of the lines that still exist; the pruning below uses them in movement mode.
        kept << key;
    });
    if (ok && !hata.isEmpty()) ok = false;
    if (!ok) {
        u4Uyari(hata);
        return false;
    }

    // 2. Delete, 3. prune, 4. write.
    topluserinoSil(KeyField, tmpTopSerino, lines, tumSatirlar);
    const double recordKey = wo ? num(lines, kUrefno) : 0;
    // Pruning has to follow the delete. If movement 7 was removed from the document, its buffer
    // rows first let topluserinoSil clear the stored serials, and are then dropped here so that
    // they are not written back.
    removeRows(tmpTopSerino, [&](DataSet& b) {
        const double v = b.FieldByName(owner).asFloat();
        return wo ? v != recordKey : !kept.contains(v);
    });
    Database& db = dbDeri().connection();
    Query ins(db, QStringLiteral("insert into STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO)"
                                 " values (:STHARREFNO, :SERINO, :ACIKLAMA, :UREFNO)"));
    for (int r = 0; r < tmpTopSerino.RecordCount(); ++r) {
        if (isMarker(tmpTopSerino, r)) continue;
        // In work order mode the dialog puts the work order's key into the buffer's STHARREFNO, so
        // that value is not written; the caller's production movement number takes its place.
        const QVariant sthar = wo ? QVariant(uretimRefNo) : tmpTopSerino.rowValue(r, ownerF);
        ins.bind(QStringLiteral("STHARREFNO"), sthar);
        ins.bind(QStringLiteral("SERINO"), tmpTopSerino.rowValue(r, serinoF));
        ins.bind(QStringLiteral("ACIKLAMA"), tmpTopSerino.rowValue(r, tmpTopSerino.FieldByName(kAciklama)));
        // Movement rows carry UREFNO 0, which keeps them out of the reads and deletes that work by
        // a positive work order key.
        ins.bind(QStringLiteral("UREFNO"), wo ? QVariant(recordKey) : QVariant(0.0));
        ins.exec();
    }
    // Stored now as the list says: the markers have done their work.
    removeRows(tmpTopSerino, [](DataSet& b) { return b.FieldByName(kSerino).asString().isEmpty(); });
    tmpTopSerino.First();
    return true;
}

// Counts upward from a first serial. AB0099 with 10 pieces gives a width of 3, the prefix AB0 and
// the number 99, so the result runs from AB0099 to AB0108. The list is cleared first and stays
// empty when the method returns false.
bool seriNoUret(const QString& bas, int miktar, QStringList& sonuc, QString* hataliKisim)
{
    sonuc.clear();
    // One digit more than the count has, which leaves room for a carry: 10 pieces work on the last
    // 3 characters.
    const int w = int(QString::number(miktar).size()) + 1;
    // A start no longer than the width is taken whole as the number and padded: 7 with 3 pieces
    // gives 07, 08, 09.
    const QString tail = bas.size() <= w ? bas : bas.right(w);
    const QString prefix = bas.size() <= w ? QString() : bas.left(bas.size() - w);
    bool ok = false;
    const qlonglong b = tail.trimmed().toLongLong(&ok);
    if (!ok) {
        // Reports the part that is not a number, so the caller can name it; the pointer may be
        // null.
        if (hataliKisim) *hataliKisim = tail;
        return false;
    }
    for (int i = 1; i <= miktar; ++i)
        sonuc << prefix + QStringLiteral("%1").arg(b + i - 1, w, 10, QChar(u'0'));
    return true;
}

// Opens the dialog for the current line and returns when it closes. Without a line, a positive key
// or a positive quantity it returns silently, since serials need a key to belong to and a quantity
// to match.
void topluserinoAc(const QString& KeyField, DataSet& tmpTopSerino, DataSet& lines)
{
    if (!lines.Active() || lines.IsEmpty()) return;
    if (num(lines, KeyField) <= 0 || num(lines, QStringLiteral("MIKTAR")) <= 0) return;
    auto form = std::make_unique<Tftopluserino>(KeyField, tmpTopSerino, lines);
    ftopluserino = form.get();
    // Declared after form, so it is destroyed before it: the global pointer is cleared before the
    // dialog is deleted, also when an exception leaves the function.
    struct Reset {
        ~Reset() { ftopluserino = nullptr; }
    } reset;
    dialogHost().modal(QStringLiteral("Tftopluserino"), [&form] { return form->exec(); });
}

namespace {

// Cuts off decimals, so 2.7 becomes 2. A missing field gives 0.
int satirMiktari(DataSet& lines)
{
    const Field* f = lines.FindField(QStringLiteral("MIKTAR"));
    return f ? int(f->asFloat()) : 0;
}

} // namespace

// Copies the line's serials from the buffer into the dialog's own list, tmpSeriNo. Editing works
// on that copy, so leaving without Tamam keeps the buffer as it was. The line's key is read once
// and identifies its rows from then on.
Tftopluserino::Tftopluserino(const QString& KeyField, DataSet& tampon, DataSet& lines, QWidget* parent)
    : TfSeriNoGiris(text(lines, QStringLiteral("STOKKOD")), satirMiktari(lines), QStringLiteral("     Tamam     "),
                    QStringLiteral("Çıkış"), parent),
      m_tampon(tampon), m_lines(lines), m_keyField(KeyField), m_isWorkOrder(isWorkOrderMode(KeyField))
{
    setObjectName(QStringLiteral("ftopluserino"));
    m_anahtar = num(lines, KeyField);
    // A work order has no direction of its own here and is treated as an entry, so TamamClick
    // refuses serials already in hand.
    m_gc = m_isWorkOrder ? QStringLiteral("G") : text(lines, QStringLiteral("GC"));

    if (tampon.Active()) {
        const Field& ownerF = tampon.FieldByName(ownerField(m_isWorkOrder));
        for (int r = 0; r < tampon.RecordCount(); ++r) {
            // A marker is not loaded: a line emptied earlier opens with an empty list, not with a
            // blank serial.
            if (tampon.rowValue(r, ownerF).toDouble() != m_anahtar || isMarker(tampon, r)) continue;
            tmpSeriNo.Append();
            tmpSeriNo.FieldByName(kSerino).setValue(tampon.rowValue(r, tampon.FieldByName(kSerino)));
            tmpSeriNo.FieldByName(kAciklama).setValue(tampon.rowValue(r, tampon.FieldByName(kAciklama)));
            tmpSeriNo.Post();
        }
    }
    tmpSeriNo.First();

    // The lookup lists serials in hand, which fits an issue; an entry brings in new ones.
    if (!m_isWorkOrder && m_gc == QLatin1String("C")) {
        m_listButton = true;
        Grid->setColumnButton(kSerino, guarded(this, &Tftopluserino::SeriNoListele));
    }
    btnCokluSecim = new QPushButton(QStringLiteral("Çoklu Seçim"), this);
    btnCokluSecim->setObjectName(QStringLiteral("btnCokluSecim"));
    // Otherwise Enter in the dialog could press this button, as Qt makes push buttons in a dialog
    // auto-default.
    btnCokluSecim->setAutoDefault(false);
    btnCokluSecim->setVisible(m_isWorkOrder || m_gc == QLatin1String("C"));
    yanDugmeler->insertWidget(1, btnCokluSecim);
    connect(btnCokluSecim, &QPushButton::clicked, this, guarded(this, &Tftopluserino::CokluSecimClick));
}

Tftopluserino::~Tftopluserino() = default;

// Product, depot and date come from the current row of the lines, the key from the constructor.
// The cursor of the lines therefore has to stay on this line while the dialog is open.
SeriNoSatiri Tftopluserino::satir() const
{
    return {text(m_lines, QStringLiteral("STOKKOD")), text(m_lines, QStringLiteral("DEPOKOD")),
            m_lines.FieldByName(QStringLiteral("TARIH")).asDateTime(), m_anahtar};
}

void Tftopluserino::CokluSecimClick()
{
    const SeriNoSatiri s = satir();
    topluserino3Ac(s.stokKod, s.depoKod, s.anahtar, s.tarih);
}

void Tftopluserino::SeriNoListele()
{
    // The lookup reads the in-hand statement itself, with the line's values: no work table.
    const SeriNoSatiri s = satir();
    // One row that carries the parameters: its four field names are exactly those that
    // eldekiSeriNoSql(false, 0) expects, the form without a search text or a list of serials.
    DataSet degerler;
    degerler.addField(QStringLiteral("STOKKOD"), u'V', 30);
    degerler.addField(QStringLiteral("DEPOKOD"), u'V', 15);
    degerler.addField(QStringLiteral("TARIH"), u'D');
    degerler.addField(QStringLiteral("ANAHTAR"), u'F');
    degerler.Open();
    degerler.Append();
    degerler.FieldByName(QStringLiteral("STOKKOD")).setValue(s.stokKod);
    degerler.FieldByName(QStringLiteral("DEPOKOD")).setValue(s.depoKod);
    degerler.FieldByName(QStringLiteral("TARIH")).setValue(s.tarih);
    degerler.FieldByName(QStringLiteral("ANAHTAR")).setValue(s.anahtar);
    degerler.Post();
    QString secilen;
    u4listAc(QStringLiteral("STOKHAR_SNO"), QString(), QString(), kSerino, kSerino, eldekiSeriNoSql(false, 0),
        &degerler, QString(), QStringLiteral("L_TMPSERINO"), QStringLiteral("Serino Bilgileri"), secilen);
    // An empty choice leaves the list untouched.
    if (secilen.isEmpty()) return;
    // Settles an open cell editor before the row is changed from here, so the typed text and the
    // chosen serial do not compete.
    Grid->commitEditor();
    // Fields can be set only in an edit or insert state. An empty list gets a new row, an existing
    // row has its serial replaced, and a row already being edited is used as it is.
    if (!duzenlemede(tmpSeriNo)) {
        if (tmpSeriNo.IsEmpty()) tmpSeriNo.Append();
        else tmpSeriNo.Edit();
    }
    tmpSeriNo.FieldByName(kSerino).setValue(secilen);
    tmpSeriNo.Post();
}

// Checks the list against the stock and then replaces the line's rows in the buffer. An issue
// needs each serial in hand, an entry needs each one not in hand. The first mismatch is reported
// and ends the method before the buffer is touched, with the dialog still open.
void Tftopluserino::TamamClick()
{
    QStringList rows;
    if (!listeHazir(rows)) return;
    const int n = int(rows.size());
    if (n > 0) {
        const std::vector<bool> elde = seriNolarElde(dbDeri().connection(), satir(), rows);
        const bool cikis = m_gc == QLatin1String("C");
        for (int r = 0; r < n; ++r) {
            const bool var = elde[size_t(r)];
            if (cikis && !var) {
                // Record numbers start at 1 and the list at 0, so rows[2] is record 3. This puts
                // the cursor on the serial that the warning names, and relies on rows having the
                // order of tmpSeriNo.
                tmpSeriNo.setRecNo(r + 1);
                u4Uyari(u'"' + rows[r] + QStringLiteral("\" seri numaralı ürün elinizde bulunmamaktadır"));
                return;
            }
            if (!cikis && var) {
                tmpSeriNo.setRecNo(r + 1);
                u4Uyari(u'"' + rows[r] + QStringLiteral("\" seri numaralı ürün elinizde zaten var"));
                return;
            }
        }
    }
    if (!m_tampon.Active()) m_tampon.Open();
    const QString& owner = ownerField(m_isWorkOrder);
    // Removes this line's old rows, a marker included; the rows of other lines stay in the buffer.
    removeRows(m_tampon, [&](DataSet& b) { return b.FieldByName(owner).asFloat() == m_anahtar; });
    const QVariant urefno = m_isWorkOrder ? QVariant(m_anahtar) : QVariant(0.0);
    for (int r = 0; r < n; ++r)
        appendBuffer(m_tampon, m_anahtar, rows[r], tmpSeriNo.rowValue(r, tmpSeriNo.FieldByName(kAciklama)).toString(),
            urefno);
    // Without this row topluserinoSil would find no key for an emptied movement, and its stored
    // serials would survive the save.
    if (n == 0) appendBuffer(m_tampon, m_anahtar, QString(), QString(), urefno); // the line has no serials now
    m_tampon.First();
    accept();
}

} // namespace vx
