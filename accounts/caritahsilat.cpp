/*
 * Works out which movements of an account are still unpaid and hands the result to the report,
 * with a dialog that asks for the criteria. The OpenItems constructor does all the reading: a
 * first statement finds the accounts and their balances, a second walks their movements and
 * spreads each balance over the newest ones. Both statements go through accountFilter(), so they
 * cover the same accounts. The rows stay in m_rows, and request() only lends a pointer to them, so
 * the OpenItems object must live until the report call returns.
 */
#include "accounts/caritahsilat.h"

#include "framework/plainform.h"
#include "core/dataset/dataset.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/queryfilter.h"
#include "core/session.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"
#include "reporting/modalform.h"

#include <QGridLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <map>
#include <algorithm>
#include <tuple>

namespace vx {

Tfcari_tah_sor* fcari_tah_sor = nullptr;

namespace {

// Gives an invalid date-time for null, and midnight for a plain date, so callers need only one
// isValid() test whichever type the driver delivers.
QDateTime dateTimeOf(const QVariant& v)
{
    if (v.isNull()) return {};
    return v.metaType().id() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
}

// The account conditions both statements share.
QueryFilter accountFilter(const OpenItemOptions& o, const QString& movements)
{
    // KART must have the alias B in any statement that uses this filter; only the alias of the
    // movement table varies.
    QueryFilter f;
    f.ends(movements + QStringLiteral(".KODU"), QStringLiteral("Fromkod"), QStringLiteral("Tokod"), o.koduFrom, o.koduTo);
    f.equals(QStringLiteral("B.OZELKOD1"), QStringLiteral("OZELKOD1"), o.ozelkod1.trimmed());
    f.equals(QStringLiteral("B.TEMSILCI"), QStringLiteral("TEMSILCI"), o.temsilci.trimmed());
    return f;
}

} // namespace

QString openItemCaption(const QString& kind)
{
    return kind == QLatin1String("O") ? QStringLiteral("Ayrıntılı Ödeme Listesi") : QStringLiteral("Ayrıntılı Tahsilat Listesi");
}

OpenItems::OpenItems(Database& db, const OpenItemOptions& o) : m_options(o), m_rows(std::make_unique<DataSet>())
{
    const bool payments = o.kind == QLatin1String("O");
    const QString side = payments ? QStringLiteral("A") : QStringLiteral("B");
    // The sign of the typed minimum is dropped. Zero becomes 0.01, because with ">= 0" the HAVING
    // clause would also let settled accounts through.
    double minimum = std::fabs(o.minimum);
    if (minimum == 0) minimum = 0.01;

    // The accounts with a balance on the side, at least the minimum, over all their movements.
    struct Account {
        QString firma, telefon;
        double balance = 0;
    };
    // Looked up by account code while the movements are read; an account absent here gets no rows
    // at all.
    std::map<QString, Account> accounts;
    {
        QueryFilter f = accountFilter(o, QStringLiteral("A"));
        const QString credit = QStringLiteral("SUM(CASE WHEN A.BA='A' THEN A.TUTARTL ELSE 0 END)");
        const QString debit = QStringLiteral("SUM(CASE WHEN A.BA='B' THEN A.TUTARTL ELSE 0 END)");
        // The balance is taken from every movement of the account, whatever its date. With debits
        // of 1000 and credits of 400, kind "T" gives 600, while kind "O" gives -600 and HAVING
        // drops the account.
        const QString sql = QStringLiteral("select A.KODU,B.FIRMA,B.TELEFON,%1 as ATUTARTL,%2 as BTUTARTL "
                                           "FROM CARIHAR A,KART B WHERE A.KODU=B.KODU%3 "
                                           "group by A.KODU,B.FIRMA,B.TELEFON having %4 >= :MINVALUE order by A.KODU")
                                .arg(credit, debit, f.sql, payments ? credit + u'-' + debit : debit + u'-' + credit);
        f.params.emplace_back(QStringLiteral("MINVALUE"), minimum);
        Query q(db, sql);
        q.bind(f.params);
        q.exec();
        while (q.next()) {
            const double a = q.value(QStringLiteral("ATUTARTL")).toDouble(), b = q.value(QStringLiteral("BTUTARTL")).toDouble();
            accounts[q.text(QStringLiteral("KODU"))] = {q.text(QStringLiteral("FIRMA")), q.text(QStringLiteral("TELEFON")),
                                                        payments ? a - b : b - a};
        }
    }

    DataSet& r = *m_rows;
    for (const char* t : {"KODU", "FIRMA", "TELEFON", "CEVRAK", "BA", "CACIKLAMA"}) r.addField(QLatin1String(t), u'V', 255);
    for (const char* d : {"CVADE", "HTARIH", "XORTTARIH"}) r.addField(QLatin1String(d), u'D');
    r.addField(QStringLiteral("GUN"), u'I');
    r.addField(QStringLiteral("XORTGUN"), u'I');
    for (const char* n : {"TUTARTL", "TOPVADETUT", "XTOPLAM"}) r.addField(QLatin1String(n), u'F').DisplayFormat = QStringLiteral(",0.00");
    r.addField(QStringLiteral("XYURUYEN"), u'F').DisplayFormat = QStringLiteral(",0");
    r.Open();
    // Rows are filled by position, so each name is turned into its field index here and the order
    // of the addField() calls above can change freely.
    const auto at = [&r](const char* f) { return r.FieldByName(QLatin1String(f)).index(); };

    // The side's movements newest first: what came after a movement is summed before it.
    QueryFilter f = accountFilter(o, QStringLiteral("H"));
    f.params.emplace_back(QStringLiteral("BA"), side);
    // Sorting by KODU first keeps an account's movements together, which the flush on a change of
    // code relies on. CREFNO settles the order of movements with the same HTARIH.
    Query q(db, QStringLiteral("select H.KODU,H.CVADE,H.HTARIH,H.CEVRAK,H.BA,H.CACIKLAMA,H.TUTARTL FROM CARIHAR H,KART B "
                               "WHERE H.KODU=B.KODU AND H.BA=:BA%1 order by H.KODU,H.HTARIH DESC,H.CREFNO DESC")
                   .arg(f.sql));
    q.bind(f.params);
    q.exec();
    std::vector<DataSet::Row> open; // of the account being read, newest first
    QString current;
    // Sum of the full amounts of the account's newer movements, not just of their open parts.
    double later = 0;
    // Closes one account: the totals need all its open parts, so its rows wait in `open` until the
    // last is known. It does nothing when the account had none.
    const auto flush = [&] {
        if (open.empty()) return;
        double sum = 0, weighted = 0;
        for (const DataSet::Row& row : open) {
            sum += row[at("TUTARTL")].toDouble();
            // A part without a due date adds nothing here but is in `sum`, so it weighs as zero
            // days.
            if (!row[at("GUN")].isNull()) weighted += row[at("TOPVADETUT")].toDouble();
        }
        // The average is cut towards zero. Open parts of 400 due in 30 days and 200 due 15 days
        // ago give (12000 - 3000) / 600 = 15 days.
        const int days = int(std::trunc(sum > 0 ? weighted / sum : weighted));
        double running = 0;
        // Read backwards, so the rows come out oldest first and XYURUYEN ends at the account's sum
        // on its newest row.
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            DataSet::Row row = *it;
            running += row[at("TUTARTL")].toDouble();
            row[at("XYURUYEN")] = running;
            row[at("XTOPLAM")] = sum;
            row[at("XORTGUN")] = days;
            row[at("XORTTARIH")] = QDateTime(o.reportDate.addDays(days), QTime(0, 0));
            r.appendRow(row);
        }
        open.clear();
    };
    while (q.next()) {
        const QString kodu = q.text(QStringLiteral("KODU"));
        if (kodu != current) {
            // Must come before the lookup below, which may skip the new account; the previous
            // account's rows would otherwise wait in `open` and mix with a later one's.
            flush();
            current = kodu;
            later = 0;
        }
        const auto acc = accounts.find(kodu);
        if (acc == accounts.end()) continue;
        const double tutar = q.value(QStringLiteral("TUTARTL")).toDouble();
        // The balance left after the newer movements, but no more than this movement. With a
        // balance of 600 and movements of 400, 500 and 300, newest first, the parts are 400, 200
        // and 0. The inner max keeps the upper bound from falling below the lower one on a
        // negative amount, which std::clamp does not allow.
        const double part = std::clamp(acc->second.balance - later, 0.0, std::max(0.0, tutar));
        // Added before the skip below, so a movement without an open part still counts for the
        // older ones.
        later += tutar;
        if (part <= 0) continue;
        DataSet::Row row(r.fieldCount());
        row[at("KODU")] = kodu;
        row[at("FIRMA")] = acc->second.firma;
        row[at("TELEFON")] = acc->second.telefon;
        row[at("CEVRAK")] = q.value(QStringLiteral("CEVRAK"));
        row[at("BA")] = q.value(QStringLiteral("BA"));
        row[at("CACIKLAMA")] = q.value(QStringLiteral("CACIKLAMA"));
        row[at("HTARIH")] = q.value(QStringLiteral("HTARIH"));
        row[at("TUTARTL")] = part;
        const QDateTime vade = dateTimeOf(q.value(QStringLiteral("CVADE")));
        // Without a due date CVADE, GUN and TOPVADETUT all stay null, and flush() tests GUN for
        // that.
        row[at("CVADE")] = vade.isValid() ? QVariant(vade) : QVariant();
        if (vade.isValid()) {
            // Negative when the due date lies before the report date: due on the 5th and reported
            // on the 20th of the same month gives -15.
            const int gun = int(o.reportDate.daysTo(vade.date()));
            row[at("GUN")] = gun;
            row[at("TOPVADETUT")] = gun * part;
        }
        open.push_back(std::move(row));
    }
    // No change of code follows the last account, so its rows are written here.
    flush();
    r.First();
}

// Defined here because the header only forward-declares DataSet, and unique_ptr needs the complete
// type to delete it.
OpenItems::~OpenItems() = default;

RaporYazdirIstegi OpenItems::request() const
{
    RaporYazdirIstegi q;
    q.RaporAdi = openItemCaption(m_options.kind);
    q.DizaynKodu = QString::fromLatin1(kCariTahsilatDizayn);
    q.Veriler = {{QStringLiteral("frxDBDataset1"), m_rows.get()}};
    q.Parametreler = {{QStringLiteral("BASLIK"), openItemCaption(m_options.kind)},
                      {QStringLiteral("RAPORTARIHI"), m_options.reportDate}};
    return q;
}

// The caption follows the kind of list (`FormShow`). The criteria's own rows go above the
// panel, made after it (the order Tab follows).
Tfcari_tah_sor::Tfcari_tah_sor(QWidget* parent) : ReportDialog("fcari_tah_sor", QString(), Shape::Body, parent)
{
    setToolBar({ReportButton::liste("btnListe", QStringLiteral("&Liste")).runs([this] { btnListeClick(); })
                    .into(&btnListe),
                ReportButton::cikis("btnCikis", QStringLiteral("Çı&kış")).afterSeparator().runs([this] { reject(); })
                    .into(&btnCikis)});

    auto* panel = new QueryPanel(this);
    std::tie(Edit1, Edit2) = panel->addRange(QStringLiteral("Cari Kodu"), "Edit1", "Edit2",
                                             {.table = QStringLiteral("KART"), .key = QStringLiteral("KODU")});
    edtcokod1 = panel->addCode(QStringLiteral("C.Özel Kod"), "edtcokod1",
                               {.table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"),
                                .filter = QStringLiteral("FALAN='MOZELKOD1'")});
    edtcokod2 = panel->addCode(QStringLiteral("Müş.Temsilcisi"), "edtcokod2",
                               {.table = QStringLiteral("PERS"), .key = QStringLiteral("PKODU"),
                                .filter = QStringLiteral("SATELEMAN='E'")});
    auto* own = new QWidget(this);
    auto* grid = new QGridLayout(own);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    edtRaporTar = new TaDateEdit(own, "edtRaporTar");
    edtRaporTar->setFixedWidth(120);
    addCaptionRow(grid, row, QStringLiteral("Rapor Tarihi"), edtRaporTar);
    aCalcEdit1 = new TaCalcEdit(own);
    aCalcEdit1->setObjectName(QStringLiteral("aCalcEdit1"));
    aCalcEdit1->setFixedWidth(120);
    addCaptionRow(grid, row, QStringLiteral("Min.Tutar TL"), aCalcEdit1);
    grid->setColumnStretch(2, 1);

    body()->addWidget(own);
    body()->addWidget(panel);
    body()->addStretch(1);
    resize(480, 260);
}

// Reads Tip and Kodu, so both must be set before the call. Kodu fills both ends of the range,
// which narrows the list to that one account; a blank one leaves both ends blank.
void Tfcari_tah_sor::FormShow()
{
    setListColour(*this);
    setWindowTitle(openItemCaption(Tip));
    edtRaporTar->setDate(session().OturumTarihi.date());
    Edit1->setText(Kodu);
    Edit2->setText(Kodu);
}

OpenItemOptions Tfcari_tah_sor::options() const
{
    OpenItemOptions o;
    o.kind = Tip;
    // An empty or unreadable date falls back to the session date, so the day counts always start
    // from the field's date or that one.
    o.reportDate = edtRaporTar->date().isValid() ? edtRaporTar->date() : session().OturumTarihi.date();
    o.koduFrom = Edit1->text();
    o.koduTo = Edit2->text();
    o.ozelkod1 = edtcokod1->text();
    o.temsilci = edtcokod2->text();
    o.minimum = aCalcEdit1->value();
    return o;
}

void Tfcari_tah_sor::btnListeClick()
{
    // A local that outlives the call below, which keeps the dataset pointer in the request valid
    // while the report runs.
    const OpenItems items(dbDeri().connection(), options());
    RaporYazdirIstegi q = items.request();
    q.Owner = this;
    raporYazdirSeam()(q);
}

void cari_tah_sorAc(const QString& Tip, const QString& Kodu)
{
    // The form lives on the stack, so its fields last only until showModal() returns.
    Tfcari_tah_sor form;
    form.Tip = Tip;
    form.Kodu = Kodu;
    form.FormShow();
    showModal(QStringLiteral("Tfcari_tah_sor"), form, fcari_tah_sor);
}

} // namespace vx
