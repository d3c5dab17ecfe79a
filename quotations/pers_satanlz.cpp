#include "quotations/pers_satanlz.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4kur.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/guarded.h"
#include "framework/openform.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// Values of FISTURU as stored. In the invoice source the first kind adds to the actual figure and
// the second is taken off it.
const QString kSatis = QStringLiteral("Satış");
const QString kIadeAlinan = QStringLiteral("İade alınan");
// The columns that may be added up over months. The two percentages are left out, because they
// have to be worked out again from the sums. The position in this list is also the column index of
// the totals array.
const char* const kToplanan[] = {"HTUTAR", "HKATKI", "GTUTAR", "GKATKI", "FTUTAR", "FKATKI"};
const char* const kSayilar[] = {"HTUTAR", "HKATKI", "GTUTAR", "GKATKI", "FTUTAR", "FKATKI", "YTUTAR", "YKATKI"};
// Read-only in the grid. The form writes the four number columns through hesaplananYaz, while AY
// is set once, when the line is inserted.
const char* const kHesaplanan[] = {"AY", "FTUTAR", "FKATKI", "YTUTAR", "YKATKI"};

struct Tur {
    const char* kod;
    const char* modul;
    const char* ekran;
};
// G measures money, M the quantity of one STOKKOD, N the quantity of the products of one SGRUP1.
// The first entry also serves as the fallback of turOf, so its place matters.
const Tur kTurler[] = {{"G", "M_SATIS_GELIR_ANALIZ", "0085"},
                       {"M", "M_SATIS_MIKTAR_ANALIZ", "0086"},
                       {"N", "M_SATIS_MIKTARG_ANALIZ", "0084"}};

const Tur& turOf(const QString& t)
{
    for (const Tur& k : kTurler)
        if (t == QLatin1String(k.kod)) return k;
    return kTurler[0];
}

// Decides between the amount and the quantity captions of the grid.
bool miktarTuru(const QString& t)
{
    return t == QLatin1String("M") || t == QLatin1String("N");
}

// A computed column is read-only for the user, not for the form.
void hesaplananYaz(DataSet& d, const char* alan, double v)
{
    Field& f = d.FieldByName(QLatin1String(alan));
    const bool ro = f.ReadOnly;
    f.ReadOnly = false;
    // Puts back the state found before, not simply read-only, because the totals also go into
    // HTUTAR and GTUTAR, which the user may edit. The guard does so even when setValue throws.
    const auto geri = qScopeGuard([&f, ro] { f.ReadOnly = ro; });
    f.setValue(v);
}

double sayi(const DataSet& d, const char* alan)
{
    return d.FieldByName(QLatin1String(alan)).asFloat();
}

// The five key columns of the lines, equal to the header's, as a condition and its values.
QString anahtarKosulu()
{
    // In SQL an equality with NULL is never true, so a key column holding NULL would make the
    // lines impossible to find. That is why metin and pers_satanlmBeforePost turn NULL into empty
    // text.
    return QStringLiteral("YIL=:YIL AND PKODU=:PKODU AND STOKKOD=:STOKKOD AND SGRUP1=:SGRUP1 AND TUR=:TUR");
}

// The names must match those in anahtarKosulu. The pair serves the line filter, the existence
// check and the delete.
Params anahtarDegerleri(const SatisHedefi& h)
{
    return {{QStringLiteral("YIL"), h.YIL},
            {QStringLiteral("PKODU"), h.PKODU},
            {QStringLiteral("STOKKOD"), h.STOKKOD},
            {QStringLiteral("SGRUP1"), h.SGRUP1},
            {QStringLiteral("TUR"), h.TUR}};
}

// A blank key column holds the empty text, never NULL: it is part of the key.
QString metin(const Field& f)
{
    // Qt binds a null QString as SQL NULL, so the null is exchanged for an empty string that is
    // not null.
    const QString s = f.asString();
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace

// The position plus one is the line's REFNO: Ocak is 1, Q1 is 13, Toplam is 17. Stored lines carry
// these numbers, so the order must not change.
const QStringList& hedefSatirAdlari()
{
    static const QStringList adlar{
        QStringLiteral("Ocak"),  QStringLiteral("Şubat"),   QStringLiteral("Mart"),    QStringLiteral("Nisan"),
        QStringLiteral("Mayıs"), QStringLiteral("Haziran"), QStringLiteral("Temmuz"),  QStringLiteral("Ağustos"),
        QStringLiteral("Eylül"), QStringLiteral("Ekim"),    QStringLiteral("Kasım"),   QStringLiteral("Aralık"),
        QStringLiteral("Q1"),    QStringLiteral("Q2"),      QStringLiteral("Q3"),      QStringLiteral("Q4"),
        QStringLiteral("Toplam")};
    return adlar;
}

// Reads the record the data set stands on. DOVKOD comes along for the currency conversion and for
// new lines but is not part of the key.
SatisHedefi satisHedefiOku(const DataSet& d)
{
    SatisHedefi h;
    h.PKODU = metin(d.FieldByName(QStringLiteral("PKODU")));
    h.YIL = int(d.FieldByName(QStringLiteral("YIL")).asInteger());
    h.STOKKOD = metin(d.FieldByName(QStringLiteral("STOKKOD")));
    h.SGRUP1 = metin(d.FieldByName(QStringLiteral("SGRUP1")));
    h.TUR = metin(d.FieldByName(QStringLiteral("TUR")));
    h.DOVKOD = metin(d.FieldByName(QStringLiteral("DOVKOD")));
    return h;
}

// Returns the actual figures with the month number as index, so slot 0 stays unused. Kaynak "F"
// reads invoices, "TS" quotations with TEKKABUL='E', and any other value the given quotations
// without that condition. Kind G sums document totals; the other kinds sum line quantities.
std::array<double, 13> gercekAylik(Database& db, const SatisHedefi& h, const QString& Kaynak)
{
    const Dialect& d = db.dialect();
    const bool fatura = Kaynak == QLatin1String("F");
    const bool kesin = Kaynak == QLatin1String("TS");
    // The range is open at its end: for 2024 it runs from 1 January 2024 up to, but not including,
    // 1 January 2025. A document dated 31 December with a time of 23:30 is still counted.
    Params p{{QStringLiteral("PKODU"), h.PKODU},
             {QStringLiteral("BAS"), QDateTime(QDate(h.YIL, 1, 1), QTime(0, 0))},
             {QStringLiteral("SON"), QDateTime(QDate(h.YIL + 1, 1, 1), QTime(0, 0))}};
    QString sql;
    if (h.TUR == QLatin1String("G")) {
        // The year of the document's date, read through the date index.
        if (fatura) {
            // Returned invoices are subtracted: sales of 500 and returns of 120 in one month give
            // 380.
            sql = QStringLiteral("SELECT ") + d.monthOf(QStringLiteral("TARIH"))
                  + QStringLiteral(" AS AY, SUM(CASE WHEN FISTURU=:SATIS THEN COALESCE(GENTOP,0) ELSE -COALESCE(GENTOP,0) END) AS DEGER"
                                   " FROM STKFIS WHERE PKODU=:PKODU AND FISTURU IN (:SATIS, :IADE)"
                                   " AND TARIH>=:BAS AND TARIH<:SON GROUP BY ")
                  + d.monthOf(QStringLiteral("TARIH"));
        } else {
            sql = QStringLiteral("SELECT ") + d.monthOf(QStringLiteral("TARIH"))
                  + QStringLiteral(" AS AY, SUM(COALESCE(GENTOP,0)) AS DEGER FROM TEKLIF WHERE HAZIRLAYAN=:PKODU"
                                   " AND FISTURU=:VERILEN AND TARIH>=:BAS AND TARIH<:SON")
                  + (kesin ? QStringLiteral(" AND TEKKABUL='E'") : QString()) + QStringLiteral(" GROUP BY ")
                  + d.monthOf(QStringLiteral("TARIH"));
        }
    } else {
        // EXISTS tests the product group without joining the card, so a line is counted once
        // however many cards match.
        const QString urun = h.TUR == QLatin1String("N")
                                 ? QStringLiteral(" AND EXISTS (SELECT 1 FROM STOK S WHERE S.STOKKOD=H.STOKKOD AND S.SGRUP1=:SGRUP1)")
                                 : QStringLiteral(" AND H.STOKKOD=:STOKKOD");
        // Adds just the value that the chosen condition names, so the parameters match the
        // statement.
        if (h.TUR == QLatin1String("N")) p.emplace_back(QStringLiteral("SGRUP1"), h.SGRUP1);
        else p.emplace_back(QStringLiteral("STOKKOD"), h.STOKKOD);
        // Quantities go to the month of the line's own date, while the money sums above use the
        // date of the document.
        const QString ay = d.monthOf(QStringLiteral("H.TARIH"));
        if (fatura) {
            // Invoice lines are matched by number and kind together, so a line of another kind
            // with the same FISNO is not taken in.
            sql = QStringLiteral("SELECT ") + ay
                  + QStringLiteral(" AS AY, SUM(CASE WHEN M.FISTURU=:SATIS THEN COALESCE(H.MIKTAR,0) ELSE -COALESCE(H.MIKTAR,0) END) AS DEGER"
                                   " FROM STOKHAR H JOIN STKFIS M ON M.FISNO=H.FISNO AND M.FISTURU=H.FISTURU"
                                   " WHERE M.PKODU=:PKODU AND M.FISTURU IN (:SATIS, :IADE) AND H.TARIH>=:BAS AND H.TARIH<:SON")
                  + urun + QStringLiteral(" GROUP BY ") + ay;
        } else {
            sql = QStringLiteral("SELECT ") + ay
                  + QStringLiteral(" AS AY, SUM(COALESCE(H.MIKTAR,0)) AS DEGER FROM TEKHAR H JOIN TEKLIF M ON M.FISNO=H.FISNO"
                                   " WHERE M.HAZIRLAYAN=:PKODU AND M.FISTURU=:VERILEN AND H.TARIH>=:BAS AND H.TARIH<:SON")
                  + (kesin ? QStringLiteral(" AND M.TEKKABUL='E'") : QString()) + urun + QStringLiteral(" GROUP BY ") + ay;
        }
    }
    if (fatura) {
        p.emplace_back(QStringLiteral("SATIS"), kSatis);
        p.emplace_back(QStringLiteral("IADE"), kIadeAlinan);
    } else {
        p.emplace_back(QStringLiteral("VERILEN"), QStringLiteral("Verilen"));
    }
    std::array<double, 13> aylar{};
    Query q(db, sql);
    q.bind(p);
    q.exec();
    while (q.next()) {
        const int ay = q.value(0).toInt();
        // Keeps the index within the array. A month for which no row comes back keeps its 0.
        if (ay >= 1 && ay <= 12) aylar[ay] = q.value(1).toDouble();
    }
    // Money sums are converted from the first configured currency into the target's currency, with
    // the session date passed for every month. Quantities need no conversion, and zeros are
    // skipped to spare the call.
    if (h.TUR == QLatin1String("G")) {
        const QString yerel = session().DovizKodlari[0];
        for (int ay = 1; ay <= 12; ++ay)
            if (aylar[ay] != 0)
                aylar[ay] = u4DovizCevir(yerel, h.DOVKOD, true, session().OturumTarihi, aylar[ay], 0, 0, 0, 0);
    }
    return aylar;
}

// --- The form ---------------------------------------------------------------------------

FormDeclaration Tfpers_satanlz::declarationOf(const QString& Tur)
{
    // The parameter Tur hides the type of the same name here, so the word struct is needed to
    // reach the type.
    const struct Tur& t = turOf(Tur);
    return FormDeclaration{.formClass = QStringLiteral("Tfpers_satanlz"),
                           .table = QStringLiteral("PERS_SATANLM"),
                           .module = QLatin1String(t.modul),
                           .screen = QLatin1String(t.ekran),
                           .caption = QStringLiteral("Satış Hedefleri"),
                           .queryFirst = true};
}

Tfpers_satanlz::Tfpers_satanlz(QWidget* parent)
    : TForm1(parent), pers_satanlm(nullptr, QStringLiteral("PERS_SATANLM")),
      pers_satanlz(nullptr, QStringLiteral("PERS_SATANLZ"))
{
    setWindowTitle(QStringLiteral("Satış Analizi"));
    useLiveMaster(pers_satanlm);
    // Line edits are held in memory until ApplyUpdates, so cancelling the header can drop them
    // without touching the table.
    pers_satanlz.CachedUpdates = true;
    pers_satanlz.OrderBy = QStringLiteral("REFNO");
    // The condition stays fixed; pers_satanlz_refresh changes its values whenever another header
    // becomes current.
    pers_satanlz.Filter = anahtarKosulu();
    pers_satanlz.BeforeInsert = [this](DataSet&) { pers_satanlzBeforeInsert(); };
    pers_satanlz.BeforeEdit = [this](DataSet&) { pers_satanlzBeforeEdit(); };
    pers_satanlz.BeforeDelete = [this](DataSet&) { pers_satanlzBeforeDelete(); };

    Panel3 = new QWidget(TabSheet1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* pl = new QVBoxLayout(Panel3);
    pl->setContentsMargins(0, 0, 0, 0);
    DBGrid2 = new DataGrid(Panel3);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    pl->addWidget(DBGrid2);
    // The lines take all the spare height, and the first item of the page gives up its stretch.
    if (auto* l = qobject_cast<QBoxLayout*>(TabSheet1->layout())) {
        l->addWidget(Panel3, 1);
        l->setStretch(0, 0);
    }
    // The header's three rows stay in sight above the lines.
    pnlArzGirisZemin->setMinimumHeight(96);
    DBGrid2->groupPanel()->hide();
    // The lines stay locked until dSourceStateChange sees the header being edited.
    Panel3->setEnabled(false);
    DBGrid2->setRowColorHook([this](const RowValues& r) { return DBGrid2DrawColumnCell(r); });

    QToolButton* islemler = nullptr;
    PopupMenu1 = addOperationsMenu("PopupMenu1", islemler);
    GerHesabTeklif2 = addOperation(PopupMenu1, "Gerç.Hesabı (Teklif)", QKeySequence(Qt::Key_F6), [this] { GerHesabTeklif2Click(); });
    GerHesabTeklif1 = addOperation(PopupMenu1, "Gerç.Hesabı (Teklif-Kesin Satış)", QKeySequence(Qt::Key_F7),
                                   [this] { GerHesabTeklif1Click(); });
    GerHesabFatura1 = addOperation(PopupMenu1, "Gerç.Hesabı (Fatura)", QKeySequence(Qt::Key_F8), [this] { GerHesabFatura1Click(); });
    // The right mouse button on the grid opens the same menu as the operations button.
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid2->mapToGlobal(at)); });
}

Tfpers_satanlz::~Tfpers_satanlz()
{
    // The grid is a child widget and is destroyed after the data set members of this class, so it
    // must let go of them first.
    DBGrid2->setDataSet(nullptr);
}

// The order counts: connections, then fields, then the inherited show, then the lines and their
// formats, and the grid is attached last, when its columns are ready.
void Tfpers_satanlz::MasterShow()
{
    IcGuncelleme = false;
    EkranKodu = QLatin1String(turOf(Tur).ekran);
    Database& db = Baglanti ? *Baglanti : dbDeri().connection();
    pers_satanlm.Connection = &db;
    pers_satanlz.Connection = &db;
    // The fields are built from the table once; a second show keeps those already there. The YIL
    // format below needs them in place.
    if (pers_satanlm.fieldCount() == 0) u4AlanlariYapBag(pers_satanlm.TableName, pers_satanlm, db);
    if (pers_satanlz.fieldCount() == 0) u4AlanlariYapBag(pers_satanlz.TableName, pers_satanlz, db);
    pers_satanlm.FieldByName(QStringLiteral("YIL")).DisplayFormat = QStringLiteral("0"); // a year, not an amount
    TForm1::MasterShow();
    setWindowTitle(QStringLiteral("Satış Analizi"));
    pers_satanlz_refresh();
    bicimleriAyarla();
    DBGrid2->setDataSet(&pers_satanlz);
    // The sums follow when the cursor leaves one of the entered figures.
    connect(DBGrid2->view()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            guarded([this](const QModelIndex& now, const QModelIndex& before) {
                // Skips the first selection, which has no cell before it, and signals that report
                // the same cell again.
                if (!before.isValid() || (now.isValid() && now.column() == before.column() && now.row() == before.row()))
                    return;
                const QList<GridColumnDef>& c = DBGrid2->gridDef().columns;
                // The column number comes from the view, so it is checked against the grid's
                // definition before it is used as an index.
                if (before.column() < c.size()) DBGrid2ColExit(c[before.column()].fieldName);
            }));
}

void Tfpers_satanlz::bicimleriAyarla()
{
    const int ondalik = session().TutarOndalik;
    // With two decimals the display format becomes ",0.##" and the edit format "#.##".
    const QString goster = QStringLiteral(",0.") + QString(ondalik, u'#');
    const QString duzenle = QStringLiteral("#.") + QString(ondalik, u'#');
    for (const char* a : kSayilar) {
        Field& f = pers_satanlz.FieldByName(QLatin1String(a));
        f.DisplayFormat = goster;
        f.EditFormat = duzenle;
    }
    for (const char* a : kHesaplanan) pers_satanlz.FieldByName(QLatin1String(a)).ReadOnly = true;
    const bool miktar = miktarTuru(Tur);
    // The second text is for the money kind, the third for the quantity kinds; the order of the
    // rows is the order of the grid columns.
    const struct {
        const char *alan, *tutar, *miktar;
    } basliklar[] = {{"AY", "Ay", "Ay"},
                     {"HTUTAR", "Hedef.Tutar", "Hedef.Miktar"},
                     {"HKATKI", "Hedef.Katkı", "Hedef.Katkı"},
                     {"GTUTAR", "Gerçek.Tutar", "Gerçek.Miktar"},
                     {"GKATKI", "Gerçek.Katkı", "Gerçek.Katkı"},
                     {"FTUTAR", "Fark Tutar", "Fark Miktar"},
                     {"FKATKI", "Fark Katkı", "Fark Katkı"},
                     {"YTUTAR", "Ger.Tutar%", "Ger.Miktar%"},
                     {"YKATKI", "Ger.Katkı%", "Ger.Katkı%"}};
    GridDef g;
    for (const auto& b : basliklar) {
        GridColumnDef c;
        c.fieldName = QLatin1String(b.alan);
        c.caption = QString::fromUtf8(miktar ? b.miktar : b.tutar);
        c.width = c.fieldName == QLatin1String("AY") ? 80 : 100;
        g.columns << c;
        pers_satanlz.FieldByName(c.fieldName).DisplayLabel = c.caption;
    }
    DBGrid2->setGridDef(g);
}

// Reads the lines that belong to the current header. Cached line edits are dropped first, so it
// must not run while unsaved figures are still needed.
void Tfpers_satanlz::pers_satanlz_refresh()
{
    if (pers_satanlz.Active()) pers_satanlz.CancelUpdates();
    SatisHedefi h;
    if (pers_satanlm.Active() && !pers_satanlm.IsEmpty() && pers_satanlm.State() != DataSetState::Insert)
        h = satisHedefiOku(pers_satanlm);
    else
        h.YIL = -1; // a new header has no lines yet
    pers_satanlz.FilterParams = anahtarDegerleri(h);
    if (pers_satanlz.Active()) pers_satanlz.Refresh();
    else pers_satanlz.Open();
}

void Tfpers_satanlz::TabSheet1Show()
{
    TForm1::TabSheet1Show();
    pers_satanlz_refresh();
}

bool Tfpers_satanlz::unsavedChanges()
{
    if (pers_satanlz.Active()) {
        // Moves a figure still being typed into the record, so that the checks after it can see
        // it.
        pers_satanlz.UpdateRecord();
        if (pers_satanlz.Modified() || pers_satanlz.UpdatesPending()) return true;
    }
    return TForm1::unsavedChanges();
}

// --- The header -------------------------------------------------------------------------

void Tfpers_satanlz::dSetNewRecord()
{
    TForm1::dSetNewRecord();
    pers_satanlmNewRecord();
}

// A new header takes the form's kind, and for kind G the first configured currency. The two
// product columns start as empty text because both belong to the key. The refresh then empties the
// grid, as the header is still being inserted.
void Tfpers_satanlz::pers_satanlmNewRecord()
{
    pers_satanlm.FieldByName(QStringLiteral("TUR")).setValue(Tur);
    pers_satanlm.FieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral(""));
    pers_satanlm.FieldByName(QStringLiteral("SGRUP1")).setValue(QStringLiteral(""));
    if (Tur == QLatin1String("G")) pers_satanlm.FieldByName(QStringLiteral("DOVKOD")).setValue(session().DovizKodlari[0]);
    pers_satanlz_refresh();
}

void Tfpers_satanlz::dSetBeforePost()
{
    TForm1::dSetBeforePost();
    pers_satanlmBeforePost();
}

// Prepares the lines just before the header is written: it completes the key, passes it to the
// lines, recomputes the sums and sends the cached edits to the table.
void Tfpers_satanlz::pers_satanlmBeforePost()
{
    // A kind's other key column stays the empty text, never NULL.
    for (const char* a : {"STOKKOD", "SGRUP1"}) {
        Field& f = pers_satanlm.FieldByName(QLatin1String(a));
        if (f.isNull()) f.setValue(QStringLiteral(""));
    }
    // The first save of a header stops here; its lines are created afterwards, in
    // pers_satanlmAfterPost.
    if (!pers_satanlz.Active() || pers_satanlz.IsEmpty()) return;
    const SatisHedefi h = satisHedefiOku(pers_satanlm);
    {
        // Without the flag pers_satanlzBeforeEdit would refuse the quarter and year lines, and
        // they would keep the old key. The guard clears it even if a post fails.
        IcGuncelleme = true;
        const auto temizle = qScopeGuard([this] { IcGuncelleme = false; });
        if (pers_satanlz.State() == DataSetState::Edit) pers_satanlz.Post();
        // The lines take the header's key, so a changed key carries them along.
        for (int r = 1; r <= pers_satanlz.RecordCount(); ++r) {
            pers_satanlz.setRecNo(r);
            pers_satanlz.Edit();
            pers_satanlz.FieldByName(QStringLiteral("PKODU")).setValue(h.PKODU);
            pers_satanlz.FieldByName(QStringLiteral("YIL")).setValue(h.YIL);
            pers_satanlz.FieldByName(QStringLiteral("STOKKOD")).setValue(h.STOKKOD);
            pers_satanlz.FieldByName(QStringLiteral("SGRUP1")).setValue(h.SGRUP1);
            pers_satanlz.FieldByName(QStringLiteral("TUR")).setValue(h.TUR);
            pers_satanlz.Post();
        }
    }
    // Called after the block above has ended, because it raises and clears the same flag itself.
    ToplamlariHesapla();
    // Inside the save's transaction: a header refused later leaves the stored lines as they were.
    if (pers_satanlz.UpdatesPending()) pers_satanlz.ApplyUpdates();
}

void Tfpers_satanlz::dSetAfterPost()
{
    TForm1::dSetAfterPost();
    pers_satanlmAfterPost();
}

// Completes the seventeen lines of the saved header. This must follow the update of the lines'
// key: lines already moved to the new key are found there and not inserted again.
void Tfpers_satanlz::pers_satanlmAfterPost()
{
    const QStringList& adlar = hedefSatirAdlari();
    for (int i = 0; i < adlar.size(); ++i) HedefSatiriEkle(i + 1, adlar[i]);
    Database& db = *pers_satanlm.Connection;
    // Within a transaction the reading waits for the commit. The form may be gone by then, so the
    // callback holds a QPointer and not a bare this.
    if (!db.inTransaction()) {
        pers_satanlz_refresh();
        return;
    }
    db.afterCommit([self = QPointer<Tfpers_satanlz>(this)] {
        if (self) self->pers_satanlz_refresh();
    });
}

// Saving a header again adds nothing where the line exists; the count by key and REFNO prevents
// duplicates.
void Tfpers_satanlz::HedefSatiriEkle(int REFNO, const QString& AY)
{
    const SatisHedefi h = satisHedefiOku(pers_satanlm);
    Database& db = *pers_satanlm.Connection;
    Params p = anahtarDegerleri(h);
    p.emplace_back(QStringLiteral("REFNO"), REFNO);
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM PERS_SATANLZ WHERE ") + anahtarKosulu()
                      + QStringLiteral(" AND REFNO=:REFNO"),
                  p)
            .toInt()
        > 0)
        return;
    // Added after the count, because that statement does not name these two parameters.
    p.emplace_back(QStringLiteral("AY"), AY);
    p.emplace_back(QStringLiteral("DOVKOD"), h.DOVKOD);
    db.exec(QStringLiteral("INSERT INTO PERS_SATANLZ (YIL,PKODU,REFNO,STOKKOD,TUR,SGRUP1,AY,DOVKOD) "
                           "VALUES (:YIL,:PKODU,:REFNO,:STOKKOD,:TUR,:SGRUP1,:AY,:DOVKOD)"),
            p);
}

void Tfpers_satanlz::dSetAfterCancel()
{
    TForm1::dSetAfterCancel();
    pers_satanlmAfterCancel();
}

void Tfpers_satanlz::pers_satanlmAfterCancel()
{
    // Throws away the cached line edits together with the cancelled header and shows the stored
    // lines again.
    pers_satanlz_refresh();
}

void Tfpers_satanlz::dSetBeforeDelete()
{
    TForm1::dSetBeforeDelete();
    pers_satanlmBeforeDelete();
}

// Runs while the header is still the current record, since the key of the lines to delete is read
// from it.
void Tfpers_satanlz::pers_satanlmBeforeDelete()
{
    pers_satanlm.Connection->exec(QStringLiteral("DELETE FROM PERS_SATANLZ WHERE ") + anahtarKosulu(),
                                  anahtarDegerleri(satisHedefiOku(pers_satanlm)));
}

// Ties the lines to the header: they can be edited just while the header is in edit or insert, so
// that their changes are written with its post.
void Tfpers_satanlz::dSourceStateChange()
{
    TForm1::dSourceStateChange();
    const DataSetState st = dSource.State();
    const bool duzenleniyor = st == DataSetState::Edit || st == DataSetState::Insert;
    Panel3->setEnabled(duzenleniyor);
    DBGrid2->setEditable(duzenleniyor);
}

// --- The lines --------------------------------------------------------------------------

void Tfpers_satanlz::pers_satanlzBeforeInsert()
{
    // The set of lines is fixed, so the grid may not add one. HedefSatiriEkle inserts by SQL and
    // does not pass through here.
    Abort();
}

void Tfpers_satanlz::pers_satanlzBeforeEdit()
{
    if (!IcGuncelleme && pers_satanlz.FieldByName(QStringLiteral("REFNO")).asInteger() > 12) Abort();
}

void Tfpers_satanlz::pers_satanlzBeforeDelete()
{
    Abort();
}

// Leaving an entered column recomputes all sums. ToplamlariHesapla moves the record itself, which
// can bring control back here, so calls during its run are ignored.
void Tfpers_satanlz::DBGrid2ColExit(const QString& FieldName)
{
    if (m_toplaniyor) return;
    for (const char* a : {"HTUTAR", "GTUTAR", "HKATKI", "GKATKI"})
        if (FieldName.compare(QLatin1String(a), Qt::CaseInsensitive) == 0) {
            ToplamlariHesapla();
            return;
        }
}

// Quarter lines and the year line get their own colours; month lines return nothing and keep the
// grid's.
std::optional<RowColors> Tfpers_satanlz::DBGrid2DrawColumnCell(const RowValues& row) const
{
    const int refno = row.value(QStringLiteral("REFNO")).toInt();
    if (refno >= 13 && refno <= 16) return RowColors{QColor(0, 128, 192), QColor()};
    if (refno == 17) return RowColors{QColor(128, 128, 192), QColor()};
    return std::nullopt;
}

void Tfpers_satanlz::SatirFarkHesapla()
{
    DataSet& d = pers_satanlz;
    if (d.State() != DataSetState::Edit) d.Edit();
    const double h = sayi(d, "HTUTAR"), g = sayi(d, "GTUTAR"), hk = sayi(d, "HKATKI"), gk = sayi(d, "GKATKI");
    hesaplananYaz(d, "FTUTAR", g - h);
    hesaplananYaz(d, "YTUTAR", h == 0 ? 0 : g * 100 / h);
    hesaplananYaz(d, "FKATKI", gk - hk);
    hesaplananYaz(d, "YKATKI", hk == 0 ? 0 : gk * 100 / hk);
    d.Post();
}

// Recomputes the month lines first, then fills the quarters and the year from them. Nothing is
// written to the database here; the results stay in the cache.
void Tfpers_satanlz::ToplamlariHesapla()
{
    DataSet& d = pers_satanlz;
    if (!d.Active() || d.IsEmpty()) return;
    m_toplaniyor = true;
    IcGuncelleme = true;
    d.DisableControls();
    const int yer = d.RecNo();
    // Runs on every way out, exceptions included. The old row is restored before the controls
    // wake, and m_toplaniyor falls last, so that the cursor moves made here do not start another
    // round.
    const auto birak = qScopeGuard([this, yer] {
        IcGuncelleme = false;
        if (yer >= 1 && yer <= pers_satanlz.RecordCount()) pers_satanlz.setRecNo(yer);
        pers_satanlz.EnableControls();
        m_toplaniyor = false;
    });
    // A figure still in edit is posted first, so that it counts in the sums.
    if (d.State() == DataSetState::Edit || d.State() == DataSetState::Insert) d.Post();
    // Rows 0 to 3 are the quarters and row 4 is the year; the columns follow kToplanan.
    double toplam[5][6] = {};
    for (int r = 1; r <= d.RecordCount(); ++r) {
        d.setRecNo(r);
        const int refno = int(d.FieldByName(QStringLiteral("REFNO")).asInteger());
        if (refno < 1 || refno > 12) continue;
        // Must come before the adding, because FTUTAR and FKATKI are among the summed columns and
        // would otherwise be old values.
        SatirFarkHesapla();
        // Integer division maps months to quarters: REFNO 3 gives 5/3-1 = 0, REFNO 4 gives 6/3-1 =
        // 1 and REFNO 12 gives 14/3-1 = 3.
        const int ceyrek = (refno + 2) / 3 - 1;
        for (int i = 0; i < 6; ++i) toplam[ceyrek][i] += sayi(d, kToplanan[i]);
    }
    for (int q = 0; q < 4; ++q)
        for (int i = 0; i < 6; ++i) toplam[4][i] += toplam[q][i];
    for (int k = 0; k < 5; ++k) {
        if (!d.Locate(QStringLiteral("REFNO"), 13 + k)) continue;
        d.Edit();
        for (int i = 0; i < 6; ++i) hesaplananYaz(d, kToplanan[i], toplam[k][i]);
        d.Post();
        // The percentages come from the sums, not from an average of the months. Targets of 100
        // and 300 with actuals of 100 and 150 give 250/400, so 62.5 percent, where averaging would
        // give 75.
        SatirFarkHesapla();
    }
}

void Tfpers_satanlz::GerHesabTeklif2Click()
{
    GercekHesapla(QStringLiteral("T"));
}

void Tfpers_satanlz::GerHesabTeklif1Click()
{
    GercekHesapla(QStringLiteral("TS"));
}

void Tfpers_satanlz::GerHesabFatura1Click()
{
    GercekHesapla(QStringLiteral("F"));
}

// Replaces GTUTAR in the month lines with figures from the chosen source. It needs a saved header,
// because before the first save there are no lines to fill.
void Tfpers_satanlz::GercekHesapla(const QString& Kaynak)
{
    if (!pers_satanlm.Active() || pers_satanlm.IsEmpty() || pers_satanlm.State() == DataSetState::Insert) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return;
    }
    if (u4Mesaj(QStringLiteral("Devam etmek istiyor musunuz?"), QStringLiteral("Uyarı"), 1) != mrYes) return;
    DataSet& d = pers_satanlz;
    if (d.State() == DataSetState::Edit) d.Post();
    // Puts the header into edit, since the new figures reach the table only when the header is
    // posted.
    if (pers_satanlm.State() == DataSetState::Browse) pers_satanlm.Edit();
    const std::array<double, 13> aylar = gercekAylik(*pers_satanlm.Connection, satisHedefiOku(pers_satanlm), Kaynak);
    for (int r = 1; r <= d.RecordCount(); ++r) {
        d.setRecNo(r);
        const int refno = int(d.FieldByName(QStringLiteral("REFNO")).asInteger());
        if (refno < 1 || refno > 12) continue;
        d.Edit();
        // A month without documents gets 0, and typed values are overwritten; GKATKI is left as it
        // was.
        d.FieldByName(QStringLiteral("GTUTAR")).setValue(aylar[refno]);
        d.Post();
    }
    ToplamlariHesapla();
    d.First();
}

// The filter limits the headers to the given kind, and a given module code takes the place of the
// kind's own. The kind is quoted by the dialect because the filter is plain SQL text. The callback
// hands over Tur, which MasterShow depends on.
Tfpers_satanlz* pers_satanlzAc(bool SorguModu, const QString& Tur, const QString& ModulKodu)
{
    FormDeclaration d = Tfpers_satanlz::declarationOf(Tur);
    if (!ModulKodu.isEmpty()) d.module = ModulKodu;
    const Dialect& dialect = dbDeri().connection().dialect();
    return openForm<Tfpers_satanlz>(d, {.sorgu = SorguModu, .filtre = QStringLiteral("TUR=") + dialect.quoteLiteral(Tur)},
                                    [&](Tfpers_satanlz& f) {
                                        f.Tur = Tur;
                                        f.ModulKodu = d.module;
                                    });
}

} // namespace vx
