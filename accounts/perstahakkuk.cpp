/*
 * Posts one month's salaries to CARIHAR. The form takes a date, asks salaryAccrualsOfMonth whether
 * the month already has such postings, and on a go-ahead calls accrueSalaries, which reads the
 * staff, turns each one's dates into paid days through salaryDays and inserts a row per person.
 * The two database steps depend on the same description text and row codes, so they have to change
 * together.
 */
#include "accounts/perstahakkuk.h"

#include "framework/plainform.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4numara.h"
#include "core/u4yazi.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/formopen.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/unboundedits.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace vx {

namespace {

// Begins each posting's description and is also the LIKE pattern that finds earlier ones; with
// another text here, months already posted would no longer be recognised.
const QString kAciklama = QStringLiteral("(Maaş Tahakkuk: ");

bool inMonth(const QDate& d, const QDate& month)
{
    return d.isValid() && d.year() == month.year() && d.month() == month.month();
}

// A null column becomes an invalid date, which salaryDays reads as no start or no leave date.
QDate dateOf(const QVariant& v)
{
    if (v.isNull()) return {};
    return v.metaType().id() == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
}

// The first and the last moment of the month of `d`.
std::pair<QDateTime, QDateTime> monthOf(const QDate& d)
{
    const QDate first(d.year(), d.month(), 1);
    // The query's upper bound is inclusive, so the end has to be the last millisecond to take in
    // postings at any time of that day.
    return {QDateTime(first, QTime(0, 0)), QDateTime(first.addMonths(1).addDays(-1), QTime(23, 59, 59, 999))};
}

} // namespace

// Counts in a 30-day month, both end days included. A start on the 10th gives 30 - 10 + 1 = 21
// days, a leave on the 12th gives 12, and a start on the 5th with a leave on the 12th gives 8. No
// value means the person left before the month and gets no posting.
std::optional<int> salaryDays(const QDate& date, const QDate& start, const QDate& leave)
{
    bool included = true;
    int days = 30;
    if (leave.isValid()) {
        if (inMonth(leave, date)) days = leave.day();
        else if (leave < QDate(date.year(), date.month(), 1)) included = false;
    }
    if (inMonth(start, date)) {
        // A start on the 31st is the month's last day: one day, as a start on the 30th.
        days = days - std::min(start.day(), 30) + 1;
        // A start inside the month outweighs a leave date before it, as with someone who left and
        // came back.
        included = true;
    }
    if (!included) return std::nullopt;
    // A leave on the 31st counts 31 days and is held to a full month of 30.
    if (days < 1 || days > 29) days = 30;
    return days;
}

int salaryAccrualsOfMonth(Database& db, const QDate& date)
{
    // Looks at the whole month, so a posting made on the 1st is found for a date on the 15th.
    const auto [from, to] = monthOf(date);
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM CARIHAR WHERE ICINSI = 'F' AND KA = 'C' AND BA = 'A' "
                               "AND HTARIH >= :T1 AND HTARIH <= :T2 AND CACIKLAMA LIKE :A"),
                {{QStringLiteral("T1"), from}, {QStringLiteral("T2"), to}, {QStringLiteral("A"), kAciklama + u'%'}})
        .toInt();
}

int accrueSalaries(Database& db, const QDate& date)
{
    const QDateTime day(date, QTime(0, 0));
    const int decimals = session().TutarOndalik;
    const QString dovkod = session().DovizKodlari[0];
    struct Row {
        QString kodu, adsoyad;
        double amount;
    };
    std::vector<Row> rows;
    // Of the three pay columns only UCRET decides who is selected; YUCRET and UCRET2 just add to
    // the amount.
    Query q(db, QStringLiteral("SELECT CKODU, ADSOYAD, UCRET, YUCRET, UCRET2, GTARIH, CTARIH FROM PERS "
                               "WHERE COALESCE(AKTIF, '') = 'E' AND COALESCE(CKODU, '') <> '' AND UCRET > 0 ORDER BY PKODU"));
    q.exec();
    while (q.next()) {
        const std::optional<int> days = salaryDays(date, dateOf(q.value(QStringLiteral("GTARIH"))),
                                                   dateOf(q.value(QStringLiteral("CTARIH"))));
        if (!days) continue;
        const double monthly = q.value(QStringLiteral("YUCRET")).toDouble() + q.value(QStringLiteral("UCRET")).toDouble() +
                               q.value(QStringLiteral("UCRET2")).toDouble();
        // Monthly pay of 30000 for 21 days gives 30000 / 30 * 21 = 21000.
        rows.push_back({q.text(QStringLiteral("CKODU")), q.text(QStringLiteral("ADSOYAD")),
                        u4Yuvarla(decimals, monthly / 30.0 * *days)});
    }
    // commit() is reached only once each row is in; an error before it leaves the whole run
    // uncommitted.
    Transaction t(db);
    for (const Row& r : rows) {
        const double crefno = u4NumaraAlBag(QStringLiteral("CREFNO"), QStringLiteral("CARIHAR"), QStringLiteral("CREFNO"), db);
        db.exec(QStringLiteral("INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, CACIKLAMA, "
                               "CVADE, KA) VALUES (:CREFNO, :HTARIH, :KODU, 'A', :TUTAR, :TUTARTL, :DOVKOD, 'F', "
                               ":CACIKLAMA, :CVADE, 'C')"),
                {{QStringLiteral("CREFNO"), crefno},
                 {QStringLiteral("HTARIH"), day},
                 {QStringLiteral("KODU"), r.kodu},
                 {QStringLiteral("TUTAR"), r.amount},
                 {QStringLiteral("TUTARTL"), r.amount},
                 {QStringLiteral("DOVKOD"), dovkod},
                 {QStringLiteral("CACIKLAMA"), kAciklama + r.adsoyad.trimmed() + QStringLiteral(") ")},
                 {QStringLiteral("CVADE"), day}});
    }
    t.commit();
    return int(rows.size());
}

TfPers_Tahakkuk::TfPers_Tahakkuk(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fPers_Tahakkuk"));
    setWindowTitle(QStringLiteral("Tahakkuk Oluşturma Ekranı"));
    setAttribute(Qt::WA_DeleteOnClose);
    setListColour(*this);

    auto* bar = tamamCikisBar(this, btnTahakkuk, btnCikis, "btnTahakkuk", "btnCikis", QStringLiteral("Tahakkuk Oluştur"));
    btnCikis->setText(QStringLiteral("Çıkış"));

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 12, 16, 12);
    int row = 0;
    lblAciklama = new QLabel(QStringLiteral("Aktif, cari hesap kodu dolu ve maaş tutarı dolu olan\n"
                                            "personel için aylık maaş tahakkuku oluşturur."),
                             panel);
    lblAciklama->setObjectName(QStringLiteral("lblAciklama"));
    grid->addWidget(lblAciklama, row++, 0, 1, 3);
    Tarih = new TaDateEdit(panel, "Tarih");
    Tarih->setFixedWidth(120);
    addCaptionRow(grid, row, QStringLiteral("Tarih"), Tarih);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);

    stackBarOverPanel(*this, bar, panel);
    resize(420, 180);

    connect(btnTahakkuk, &QToolButton::clicked, this, guarded([this] { btnTahakkukClick(); }));
    connect(btnCikis, &QToolButton::clicked, this, guarded([this] { btnCikisClick(); }));
}

void TfPers_Tahakkuk::mastershow()
{
    Tarih->setDate(session().OturumTarihi.date());
}

void TfPers_Tahakkuk::btnTahakkukClick()
{
    const QDate date = Tarih->date();
    if (!date.isValid()) {
        u4Uyari(QStringLiteral("Tarih giriniz"));
        return;
    }
    Database& db = dbDeri().connection();
    // A second run of a month would post every salary twice.
    if (salaryAccrualsOfMonth(db, date) > 0 &&
        u4Mesaj(QStringLiteral("%1 ayı için maaş tahakkuku daha önce oluşturulmuş.\r\nTekrar oluşturulursa maaşlar iki kez "
                               "yazılır. Devam edilsin mi?")
                    .arg(date.toString(QStringLiteral("MM.yyyy"))),
                QStringLiteral("Onay"), 1) != mrYes)
        return;
    // Reached on a first run without a question, and on a repeat only after mrYes. An exception
    // here skips the message below.
    accrueSalaries(db, date);
    u4Uyari(QStringLiteral("İşlem tamamlanmıştır"));
}

void TfPers_Tahakkuk::btnCikisClick()
{
    closeForm(*this);
}

void TfPers_Tahakkuk::keyPressEvent(QKeyEvent* e)
{
    if (!formKey(e, {}, [this] { btnCikisClick(); })) QWidget::keyPressEvent(e);
}

void pers_tahakkukAc()
{
    // mastershow has to follow the opening, since it is what puts the session date into the date
    // box.
    auto* f = openMdiForm<TfPers_Tahakkuk>(nullptr);
    f->mastershow();
}

} // namespace vx
