/*
 * Keeps estimated income and expense rows in CARIHARGG and repeats one of them into later months.
 * tahminigelirgiderAc opens the entry form for one kind, and that kind, held in Tur, decides the
 * list condition, the titles and the BA of new rows. From a saved row, otomatikolusturClick hands
 * the values to a dialog that asks for a date range. tahminiTarihler turns the range into dates
 * and tahminiSatirlariYaz inserts a row for each of them, straight through the connection and not
 * through the form's data set.
 */
#include "finance/tahminigelirgider.h"

#include "framework/plainform.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4kur.h"
#include "core/u4numara.h"
#include "core/ui/u4fmsg.h"
#include "finance/financeshared.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/openform.h"
#include "framework/unboundedits.h"
#include "reporting/modalform.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

namespace vx {

Tftahminigelirgideroto* ftahminigelirgideroto = nullptr;

const FormDeclaration& Tftahminigelirgider::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tftahminigelirgider"),
                                   .table = QStringLiteral("CARIHARGG"),
                                   .module = QStringLiteral("M_TAHMINI_GELIRGIDER"),
                                   .screen = QStringLiteral("1405"),
                                   .caption = QStringLiteral("Tahmini Gelir / Gider"),
                                   .returnField = QStringLiteral("REFNO")};
    return d;
}

Tftahminigelirgider::Tftahminigelirgider(QWidget* parent) : TfBaseFormDBM(parent)
{
    applyDeclaration(*this, declaration());
    setWindowTitle(QStringLiteral("Tahmini Gelir"));
}

// Tur has to be set before this runs, because the title and the action's label are read from it.
// Anything but "B", an empty Tur included, counts as income.
void Tftahminigelirgider::MasterShow()
{
    AnahtarAlanlar = {QStringLiteral("REFNO")};
    TfBaseFormDBM::MasterShow();
    // Both handlers write only TUTARTL, never TUTAR or DOVKOD, so neither can set off the other.
    dSet.FieldByName(QStringLiteral("TUTAR")).OnChange = [this](Field&) { TUTARChange(); };
    dSet.FieldByName(QStringLiteral("DOVKOD")).OnChange = [this](Field&) { DOVKODChange(); };
    const bool gelir = Tur != QLatin1String("B");
    setWindowTitle(gelir ? QStringLiteral("Tahmini Gelir") : QStringLiteral("Tahmini Gider"));
    // A second call finds the pointer set and adds no second menu entry.
    if (!otomatikolustur) {
        otomatikolustur = addOperation(ppMenu, gelir ? "Otomatik Gelir Oluştur" : "Otomatik Gider Oluştur", QKeySequence(),
                                       [this] { otomatikolusturClick(); });
        otomatikolustur->setObjectName(QStringLiteral("otomatikolustur"));
        showOperationsButton(*this);
    }
}

// Entry 0 of DovizKodlari is taken as the local currency; dSetNewRecord gives new rows the same
// entry.
bool Tftahminigelirgider::yerelDoviz() const
{
    return dSet.FieldByName(QStringLiteral("DOVKOD")).asString() == session().DovizKodlari[0];
}

void Tftahminigelirgider::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    const Session& s = session();
    dSet.FieldByName(QStringLiteral("REFNO"))
        .setValue(u4NumaraAl(QStringLiteral("CARIHARGGREFNO"), QStringLiteral("CARIHARGG"), QStringLiteral("REFNO")));
    // With the form's own kind in BA, the new row meets the condition that tahminigelirgiderAc put
    // on the list.
    dSet.FieldByName(QStringLiteral("BA")).setValue(Tur);
    dSet.FieldByName(QStringLiteral("DOVKOD")).setValue(s.DovizKodlari[0]);
}

// In the local currency TUTARTL is a plain copy: 250 gives 250. In a foreign one only a new record
// is converted, by the rate for its TARIH: 100 at a rate of 32.5 gives 3250. While a saved foreign
// row is edited, its TUTARTL stays as it stands.
void Tftahminigelirgider::TUTARChange()
{
    // A record being read into the page is not an edit.
    if (!editing()) return;
    Field& tl = dSet.FieldByName(QStringLiteral("TUTARTL"));
    const double tutar = dSet.FieldByName(QStringLiteral("TUTAR")).asFloat();
    if (yerelDoviz()) {
        tl.setValue(tutar);
    } else if (dSet.State() == DataSetState::Insert) {
        // The rate of exactly that day: none gives 0, so a missing rate shows.
        tl.setValue(tutar * u4GunlukKurOku(dSet.FieldByName(QStringLiteral("DOVKOD")).asString(),
                                           dSet.FieldByName(QStringLiteral("TARIH")).asDateTime()));
    }
}

void Tftahminigelirgider::DOVKODChange()
{
    if (!editing()) return;
    if (yerelDoviz()) dSet.FieldByName(QStringLiteral("TUTARTL")).setValue(dSet.FieldByName(QStringLiteral("TUTAR")).asFloat());
}

void Tftahminigelirgider::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    // Levels the two amounts a last time: a local row with TUTAR 100 and TUTARTL 90 is saved with
    // 100 in both. A foreign row keeps its TUTARTL.
    DOVKODChange();
}

void Tftahminigelirgider::otomatikolusturClick()
{
    // The entry page keeps its record open for editing: only a new or changed one is unsaved.
    if (dSet.State() == DataSetState::Insert || (dSet.State() == DataSetState::Edit && unsavedChanges())) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return;
    }
    // With no current row there is nothing to repeat, so it ends without a message.
    if (!dSet.Active() || dSet.IsEmpty()) return;
    const auto v = [this](const char* f) -> Field& { return dSet.FieldByName(QLatin1String(f)); };
    tahminigelirgiderotoAc(v("KODU").asString(), Tur, v("DOVKOD").asString(), v("TARIH").asDateTime().date(),
                           v("ACIKLAMA").asString(), v("TUTAR").asFloat(), v("TUTARTL").asFloat());
}

Tftahminigelirgider* tahminigelirgiderAc(const FormOptions& options)
{
    // Reduces the option to one of two literals, so the condition joined below is either BA='A' or
    // BA='B', whatever the caller passed.
    const QString tur = options.ek.value(QStringLiteral("tur")).toString() == QLatin1String("B") ? QStringLiteral("B")
                                                                                                 : QStringLiteral("A");
    FormOptions o = options;
    o.filtre = joinConditions(options.filtre, QStringLiteral("BA='") + tur + u'\'');
    return openForm<Tftahminigelirgider>(o, [&](Tftahminigelirgider& f) { f.Tur = tur; });
}

// The count starts at one month, so the row's own date is never in the result. For a row of 31
// January 2024, bas 1 March and bit 31 May, 29 February is passed over, 31 March, 30 April and 31
// May are taken, and 30 June ends the loop.
QList<QDate> tahminiTarihler(const QDate& satirTarihi, const QDate& bas, const QDate& bit)
{
    QList<QDate> out;
    // Must come before the loop: addMonths keeps an invalid date invalid, so the loop could not
    // count on ever passing bit.
    if (!satirTarihi.isValid() || !bas.isValid() || !bit.isValid()) return out;
    // Each month from the row's own date, so a 31st stays the month's last day throughout.
    for (int n = 1;; ++n) {
        const QDate d = satirTarihi.addMonths(n);
        if (d > bit) break;
        if (d >= bas) out << d;
    }
    return out;
}

// The rows differ only in REFNO and TARIH. TUTARTL is repeated from the source row; no rate is
// looked up for the later dates.
int tahminiSatirlariYaz(Database& db, const TahminiSatir& s, const QList<QDate>& tarihler)
{
    if (tarihler.isEmpty()) return 0;
    Transaction t(db);
    for (const QDate& d : tarihler) {
        // Each row draws its own number, on the same connection that does the insert.
        const double refno =
            u4NumaraAlBag(QStringLiteral("CARIHARGGREFNO"), QStringLiteral("CARIHARGG"), QStringLiteral("REFNO"), db);
        db.exec(QStringLiteral("INSERT INTO CARIHARGG (REFNO,TARIH,KODU,BA,DOVKOD,TUTAR,TUTARTL,ACIKLAMA) "
                               "VALUES (:REFNO,:TARIH,:KODU,:BA,:DOVKOD,:TUTAR,:TUTARTL,:ACIKLAMA)"),
                {{QStringLiteral("REFNO"), refno},
                 {QStringLiteral("TARIH"), QDateTime(d, QTime(0, 0))},
                 {QStringLiteral("KODU"), s.KODU},
                 {QStringLiteral("BA"), s.BA},
                 {QStringLiteral("DOVKOD"), s.DOVKOD},
                 {QStringLiteral("TUTAR"), s.TUTAR},
                 {QStringLiteral("TUTARTL"), s.TUTARTL},
                 {QStringLiteral("ACIKLAMA"), s.ACIKLAMA}});
    }
    // Reached only after the last insert; an exception on the way leaves the function without a
    // commit.
    t.commit();
    return int(tarihler.size());
}

Tftahminigelirgideroto::Tftahminigelirgideroto(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ftahminigelirgideroto"));
    auto* bar = tamamCikisBar(this, ToolButton3, ToolButton2, "ToolButton3", "ToolButton2", QStringLiteral("Tamam"));
    ToolButton2->setText(QStringLiteral("Çıkış"));
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 12, 16, 12);
    Baslangic = new TaDateEdit(panel, "Baslangic");
    Bitis = new TaDateEdit(panel, "Bitis");
    int row = 0;
    addCaptionRow(grid, row, QStringLiteral("Başlangıç"), Baslangic);
    addCaptionRow(grid, row, QStringLiteral("Bitiş"), Bitis);
    stackBarOverPanel(*this, bar, panel);
    connect(ToolButton3, &QToolButton::clicked, this, guarded(this, &Tftahminigelirgideroto::ToolButton3Click));
    connect(ToolButton2, &QToolButton::clicked, this, guarded(this, &Tftahminigelirgideroto::ToolButton2Click));
}

// Call it after satir is filled: the title and both dates come from there, and the constructor
// leaves the date edits unset.
void Tftahminigelirgideroto::FormShow()
{
    setListColour(*this);
    const bool gelir = satir.BA != QLatin1String("B");
    setWindowTitle(QStringLiteral("Otomatik ") + (gelir ? QStringLiteral("Gelir") : QStringLiteral("Gider"))
                   + QStringLiteral(" oluştur"));
    // Proposes the rest of the row's year. A row of 15 March 2024 gets 15 April to 15 December,
    // which makes nine rows. December has 31 days, so the row's day always exists there.
    Baslangic->setDate(satir.TARIH.addMonths(1));
    Bitis->setDate(QDate(satir.TARIH.year(), 12, satir.TARIH.day()));
}

void Tftahminigelirgideroto::ToolButton3Click()
{
    // Comes first, so that an exception from the inserts skips both the message and the closing of
    // the dialog.
    tahminiSatirlariYaz(dbDeri().connection(), satir, tahminiTarihler(satir.TARIH, Baslangic->date(), Bitis->date()));
    u4Uyari((satir.BA != QLatin1String("B") ? QStringLiteral("Gelir") : QStringLiteral("Gider"))
            + QStringLiteral("ler Oluşturuldu."));
    accept();
}

void Tftahminigelirgideroto::ToolButton2Click()
{
    reject();
}

void Tftahminigelirgideroto::keyPressEvent(QKeyEvent* e)
{
    guarded([&] {
        // The cancel handler takes the same path as the Çıkış button; a key that formKey does not
        // handle goes on to QDialog.
        if (!formKey(e, {}, [this] { ToolButton2Click(); })) QDialog::keyPressEvent(e);
    })();
}

void tahminigelirgiderotoAc(const QString& Kodu, const QString& Tur, const QString& DovKod, const QDate& Tarih,
                            const QString& Aciklama, double Tutar, double TutarTL)
{
    Tftahminigelirgideroto form;
    // Filled by position in the order of the struct's fields. The first four are all strings, so a
    // swapped pair would still compile.
    form.satir = TahminiSatir{Kodu, Tur, DovKod, Aciklama, Tarih, Tutar, TutarTL};
    form.FormShow();
    showModal(QStringLiteral("Tftahminigelirgideroto"), form, ftahminigelirgideroto);
}

void declareTahminigelirgider()
{
    // The menu's two kinds ("tur"), through the query-filter screen.
    FormDeclaration d = Tftahminigelirgider::declaration();
    const auto kind = [](const char* code, const char* module, const char* tur) {
        return MenuOpening{QLatin1String(code), QLatin1String(module),
                           {.sorgu = true, .ek = {{QStringLiteral("tur"), QLatin1String(tur)}}}};
    };
    d.menuOpenings = {kind("161903", "M_TAHMINI_GELIRGIDER", "A"), kind("161904", "M_TAHMINI_GELIRGIDER_B", "B")};
    // Only these four options are passed on; the others keep their defaults. ek has to be among
    // them because it carries "tur", without which the "B" entry would open the incomes.
    declareForm(DeclaredForm{d, [](const FormOptions& o) -> QWidget* {
                                 return tahminigelirgiderAc({.sorgu = o.sorgu, .yeni = o.yeni, .filtre = o.filtre, .ek = o.ek});
                             }});
}

} // namespace vx
