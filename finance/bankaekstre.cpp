/*
 * Prints the statement of a bank account over a date range, with opening balance, running balance
 * and closing balance. bankasekstreAc shows the dialog, FormShow presets it and btnTamamClick
 * turns its fields into a BankaEkstreSorgu. bankaEkstresiHazirla reads the movements into a
 * dataset in memory, and bankaEkstreIstegi wraps the result as a report request. That request
 * points into the result without owning it, so the result has to live until printing is done.
 */
#include "finance/bankaekstre.h"

#include "framework/plainform.h"
#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "finance/bankkinds.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/unboundedits.h"
#include "reporting/modalform.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace vx {

namespace {

Tfbankaekstre* fbankaekstre = nullptr;

// Builds the pattern from the session's number of decimals: 2 gives ",0.00", while zero or less
// gives ",0" without a decimal point.
QString money(double v)
{
    const int decimals = session().TutarOndalik;
    return formatNumber(v, decimals > 0 ? QStringLiteral(",0.") + QString(decimals, u'0') : QStringLiteral(",0"));
}

} // namespace

// The rows come back in a dataset owned by the result. Sums are signed: side "A" counts as minus,
// any other side as plus, in the opening balance and in the rows alike.
BankaEkstresi bankaEkstresiHazirla(Database& db, const BankaEkstreSorgu& s)
{
    BankaEkstresi e;
    // The left joins keep movements whose bank card or account card is missing. Both parts of
    // ACIKLAMA need COALESCE, because joining text to a null makes the whole text null.
    QString sql = QStringLiteral(
        "SELECT H.TARIH, H.BKODU, H.BA, B.BADI, H.EVRAK, COALESCE(H.ACIKLAMA,'') || ' ' || COALESCE(K.FIRMA,'') AS ACIKLAMA, "
        "H.TUTAR, H.TUTARTL, H.DOVKOD, H.ISLEMTUR FROM BANKAH H LEFT JOIN BANKA B ON B.BKODU = H.BKODU "
        "LEFT JOIN KART K ON K.KODU = H.KODU WHERE H.TARIH >= :ILK AND H.TARIH <= :SON");
    Params p{{QStringLiteral("ILK"), s.Ilk}, {QStringLiteral("SON"), s.Son}};
    // One filled end is enough to switch the range on. With "120" as start and no end, the range
    // runs from "120" to fifteen Z's. Movements without a KODU then drop out, as a null passes
    // neither comparison.
    if (!s.KoduIlk.trimmed().isEmpty() || !s.KoduSon.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND H.KODU >= :KODU1 AND H.KODU <= :KODU2");
        p.emplace_back(QStringLiteral("KODU1"), s.KoduIlk.trimmed());
        p.emplace_back(QStringLiteral("KODU2"),
                       s.KoduSon.trimmed().isEmpty() ? QStringLiteral("ZZZZZZZZZZZZZZZ") : s.KoduSon.trimmed());
    }
    if (!s.BKodu.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND H.BKODU = :BKODU");
        p.emplace_back(QStringLiteral("BKODU"), s.BKodu.trimmed());
    }
    // The running balance follows this order, so it must stay by date within an account; BREFNO
    // settles the order within one day.
    sql += QStringLiteral(" ORDER BY H.BKODU, H.TARIH, H.BREFNO");

    // One aggregate over the rows before the range.
    e.Devir = db.scalar(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN BA = 'A' THEN -TUTAR ELSE TUTAR END), 0) FROM BANKAH "
                                       "WHERE BKODU = :BKODU AND TARIH < :ILK"),
                        {{QStringLiteral("BKODU"), s.BKodu.trimmed()}, {QStringLiteral("ILK"), s.Ilk}})
                  .toDouble();

    e.Satirlar = std::make_unique<DataSet>();
    DataSet& d = *e.Satirlar;
    for (const auto& [name, type, size] :
         {std::tuple{"TARIH", u'D', 0}, std::tuple{"BKODU", u'V', 15}, std::tuple{"BA", u'V', 1}, std::tuple{"BADI", u'V', 50},
          std::tuple{"EVRAK", u'V', 30}, std::tuple{"ACIKLAMA", u'V', 300}, std::tuple{"TUTAR", u'F', 0},
          std::tuple{"TUTARTL", u'F', 0}, std::tuple{"DOVKOD", u'V', 3}, std::tuple{"ISLEMTUR", u'V', 2},
          std::tuple{"XISLEM", u'V', 30}, std::tuple{"BORC", u'F', 0}, std::tuple{"ALACAK", u'F', 0},
          std::tuple{"BAKIYE", u'F', 0}})
        d.addField(QLatin1String(name), QChar(type), size);
    u4AlanFormatla(d);
    d.Open();
    d.DisableControls();
    Query q(db, sql);
    for (const auto& [name, v] : p) q.bind(name, v);
    q.exec();
    // Starts from the opening balance. With 380 brought forward, a row of 80 on side "A" gets BORC
    // 0, ALACAK 80 and BAKIYE 300.
    double bakiye = e.Devir;
    // These fields are copied under the same name from the query, so each must be both in the
    // SELECT list and among the fields added above. XISLEM, BORC, ALACAK and BAKIYE are worked out
    // for each row instead.
    const char* const copied[] = {"TARIH", "BKODU", "BA", "BADI", "EVRAK", "ACIKLAMA", "TUTAR", "TUTARTL", "DOVKOD", "ISLEMTUR"};
    while (q.next()) {
        d.Append();
        for (const char* c : copied) d.FieldByName(QLatin1String(c)).setValue(q.value(QLatin1String(c)));
        const double tutar = q.value(QStringLiteral("TUTAR")).toDouble();
        const bool alacak = q.value(QStringLiteral("BA")).toString() == QLatin1String("A");
        bakiye += alacak ? -tutar : tutar;
        d.FieldByName(QStringLiteral("BORC")).setValue(alacak ? 0.0 : tutar);
        d.FieldByName(QStringLiteral("ALACAK")).setValue(alacak ? tutar : 0.0);
        d.FieldByName(QStringLiteral("BAKIYE")).setValue(bakiye);
        d.FieldByName(QStringLiteral("XISLEM")).setValue(bankKind(q.value(QStringLiteral("ISLEMTUR")).toString()).label);
        d.Post();
    }
    d.EnableControls();
    // With no rows in the range this equals the opening balance.
    e.SonBakiye = bakiye;
    if (!d.IsEmpty()) {
        // The heading takes currency, code and name from the first row. The cursor stands on the
        // last row after the appends, hence the move.
        d.First();
        e.DovKod = d.FieldByName(QStringLiteral("DOVKOD")).asString();
        e.BKodu = d.FieldByName(QStringLiteral("BKODU")).asString();
        e.BAdi = d.FieldByName(QStringLiteral("BADI")).asString();
    } else {
        // With no movement in the range, the latest one before it supplies the heading, so a
        // statement that shows just a balance still names its account. If there is none either,
        // the three heading values stay empty.
        Query last(db, QStringLiteral("SELECT H.DOVKOD, H.BKODU, B.BADI FROM BANKAH H LEFT JOIN BANKA B ON B.BKODU = H.BKODU "
                                      "WHERE H.BKODU = :BKODU AND H.TARIH < :ILK ORDER BY H.TARIH DESC, H.BREFNO DESC LIMIT 1"));
        last.bind(QStringLiteral("BKODU"), s.BKodu.trimmed());
        last.bind(QStringLiteral("ILK"), s.Ilk);
        last.exec();
        if (last.next()) {
            e.DovKod = last.value(QStringLiteral("DOVKOD")).toString();
            e.BKodu = last.value(QStringLiteral("BKODU")).toString();
            e.BAdi = last.value(QStringLiteral("BADI")).toString();
        }
    }
    return e;
}

RaporYazdirIstegi bankaEkstreIstegi(const BankaEkstresi& e, const QString& FirmaAdi)
{
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("bankaekstre");
    r.DizaynKodu = QStringLiteral("R_BANKAEKSTRE");
    // A plain pointer to the dataset that e owns: the request must not be used after e is gone.
    r.Veriler = {{QStringLiteral("frxDBDataset1"), e.Satirlar.get()}};
    // The values go to the design as named parameters, never as text of a script.
    r.Parametreler = {{QStringLiteral("devtop"), e.Devir},
                      {QStringLiteral("Memo1"), FirmaAdi},
                      {QStringLiteral("muskod"),
                       QStringLiteral("(") + e.DovKod + QStringLiteral(") ") + e.BKodu + QStringLiteral(",  ") + e.BAdi},
                      {QStringLiteral("devtutar"), money(e.Devir)},
                      {QStringLiteral("sonbakiye"), money(e.SonBakiye)}};
    return r;
}

Tfbankaekstre::Tfbankaekstre(QWidget* parent)
    : ReportDialog("fbankaekstre", QStringLiteral("Banka Hesap Ekstresi"), Shape::Flush, parent)
{
    setToolBar({ReportButton::tamam().runs([this] { btnTamamClick(); }).into(&btnTamam),
                ReportButton::tamamCikis().runs([this] { reject(); }).into(&btnCikis)});
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 12, 16, 12);
    // Makes a lookup field on a table whose key column also sets the sort order.
    const auto code = [panel](const char* name, const char* table, const char* key) {
        auto* e = new TaComboEdit(panel);
        e->setObjectName(QLatin1String(name));
        e->XlTable = QLatin1String(table);
        e->XlKey = e->XlOrder = QLatin1String(key);
        e->setFixedWidth(140);
        return e;
    };
    edtKodu1 = code("edtKodu1", "KART", "KODU");
    edtKodu2 = code("edtKodu2", "KART", "KODU");
    edtBanka = code("edtBanka", "BANKA", "BKODU");
    edtTarih1 = new TaDateEdit(panel, "edtTarih1");
    edtTarih2 = new TaDateEdit(panel, "edtTarih2");
    int row = 0;
    // Places one caption with one or two fields and moves on to the next row; a null second field
    // leaves the third column empty.
    const auto line = [&](const char* caption, QWidget* a, QWidget* b) {
        grid->addWidget(boldLabel(QString::fromUtf8(caption), panel), row, 0);
        grid->addWidget(a, row, 1);
        if (b) grid->addWidget(b, row, 2);
        ++row;
    };
    line("Cari Kodu", edtKodu1, edtKodu2);
    line("Banka Kodu", edtBanka, nullptr);
    line("Tarih", edtTarih1, edtTarih2);
    grid->setColumnStretch(3, 1);
    // row is now one past the last line, so the spare height goes to an empty row and the fields
    // stay together at the top.
    grid->setRowStretch(row, 1);
    body()->addWidget(panel, 1);
    setListColour(*this);
    resize(420, 200);
}

Tfbankaekstre::~Tfbankaekstre() = default;

void Tfbankaekstre::FormShow(const QString& BKodu)
{
    edtKodu1->clear();
    edtKodu2->clear();
    edtBanka->setText(BKodu);
    // The range defaults to the whole year of the session's date, not of the computer's clock, so
    // a session opened for an earlier year starts with that year.
    const int yil = session().OturumTarihi.date().year();
    edtTarih1->setDate(QDate(yil, 1, 1));
    edtTarih2->setDate(QDate(yil, 12, 31));
}

void Tfbankaekstre::btnTamamClick()
{
    BankaEkstreSorgu s;
    s.BKodu = edtBanka->text();
    s.KoduIlk = edtKodu1->text();
    s.KoduSon = edtKodu2->text();
    s.Ilk = QDateTime(edtTarih1->date(), QTime(0, 0));
    // The query compares with "<=", so the end is the last second of the day; midnight would leave
    // out movements later on the final day.
    s.Son = QDateTime(edtTarih2->date(), QTime(23, 59, 59));
    // Kept in a local variable because the request refers to its rows until the report call below
    // returns.
    const BankaEkstresi e = bankaEkstresiHazirla(dbDeri().connection(), s);
    RaporYazdirIstegi r = bankaEkstreIstegi(e, u4ServisAlanOku(QStringLiteral("FIRMAADI")));
    r.Owner = this;
    raporYazdirSeam()(r);
}

void bankasekstreAc(const QString& BKodu)
{
    Tfbankaekstre form;
    // The fields are set before the dialog is shown. The form is a local object and is destroyed
    // on return, so nothing may hold on to it after showModal.
    form.FormShow(BKodu);
    showModal(QStringLiteral("Tfbankaekstre"), form, fbankaekstre);
}

} // namespace vx
