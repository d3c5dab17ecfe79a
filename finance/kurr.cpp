/*
 * Shows the buying and selling rates of four currencies for the session's date, plus the dollar
 * and euro cross rates, in read-only boxes. The first show event runs FormShow, which gets its
 * figures from loadDailyRates; that downloads when the day has no dollar row and then lets
 * readDailyRates collect the KUR rows and work out the cross rates. A missing row travels as found
 * = false and ends as an empty box, which keeps it apart from a stored rate of 0.
 */
#include "finance/kurr.h"

#include "core/dataset/field.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4kur.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// TARIH is matched exactly against midnight of the day, so a row stored with another time is not
// found. Without a row the result keeps its defaults: found false and both rates 0.
DailyRate readRate(Database& db, const char* code, const QDate& day)
{
    Query q(db, QStringLiteral("SELECT * FROM KUR WHERE DOVKOD = :DOVKOD AND TARIH = :TARIH"));
    q.bind(QStringLiteral("DOVKOD"), QString::fromLatin1(code));
    q.bind(QStringLiteral("TARIH"), QDateTime(day, QTime(0, 0)));
    q.exec();
    DailyRate r;
    if (!q.next()) return r;
    r.found = true;
    r.ALIS = q.value(QStringLiteral("ALIS")).toDouble();
    r.SATIS = q.value(QStringLiteral("SATIS")).toDouble();
    return r;
}

QString rateText(const DailyRate& r, double v)
{
    return r.found ? formatNumber(v, QStringLiteral(",0.####")) : QString();
}

// Writes the fewest digits that still give back the same number, with the Turkish decimal comma
// and no thousands separators: 1234.5 becomes "1234,5".
QString crossText(double v)
{
    static const QLocale tr(QLocale::Turkish);
    QString s = tr.toString(v, 'f', QLocale::FloatingPointShortest);
    s.remove(tr.groupSeparator());
    return s;
}

} // namespace

double crossRate(double dividend, double divisor)
{
    return divisor > 0 ? dividend / divisor : 0;
}

DailyRates readDailyRates(Database& db, const QDate& day)
{
    DailyRates r;
    r.D = readRate(db, "D", day);
    r.E = readRate(db, "E", day);
    r.S = readRate(db, "S", day);
    r.Y = readRate(db, "Y", day);
    // Only the presence of both rows counts here; a stored rate of 0 still leaves crossed true,
    // and crossRate then yields 0 instead of dividing by it.
    r.crossed = r.D.found && r.E.found;
    if (r.crossed) {
        // With a dollar buying rate of 32 and a euro buying rate of 40, dolarEuroAlis is 0.8 and
        // euroDolarAlis 1.25; buying is only ever divided by buying, selling by selling.
        r.dolarEuroAlis = crossRate(r.D.ALIS, r.E.ALIS);
        r.dolarEuroSatis = crossRate(r.D.SATIS, r.E.SATIS);
        r.euroDolarAlis = crossRate(r.E.ALIS, r.D.ALIS);
        r.euroDolarSatis = crossRate(r.E.SATIS, r.D.SATIS);
    }
    return r;
}

DailyRates loadDailyRates(Database& db, const QDate& day)
{
    // The dollar row stands for the whole day: if it exists, no download starts even when another
    // currency is missing. The download takes no date, so it does not follow a different day
    // passed in here. The rows are read afresh afterwards, whatever it brought.
    if (!readRate(db, "D", day).found) u4KurIndir();
    return readDailyRates(db, day);
}

TFKURR::TFKURR(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFKURR"));
    setWindowTitle(QStringLiteral("Günlük Kur Bilgileri"));
    setFixedSize(630, 359);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bar = new BilgiGirisBar(this);
    btnTamam = bar->addBarButton("btnTamam", QStringLiteral("Tamam"), QStyle::SP_DialogOkButton);
    btnCikis = bar->addBarButton("btnCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);
    outer->addWidget(bar);
    Tarih = new QLineEdit(this);
    Tarih->setObjectName(QStringLiteral("Tarih"));
    Tarih->setReadOnly(true);
    Tarih->setFrame(false);
    Tarih->setFocusPolicy(Qt::NoFocus);
    auto* body = new QGridLayout;
    body->setContentsMargins(12, 8, 12, 12);
    body->addWidget(Tarih, 0, 0, 1, 3);
    // The edits are passed as references to the member pointers, so each call fills two members
    // and names them after the prefix: "DE" gives DEAlis and DESatis.
    const auto group = [this, body](const char* caption, int row, int col, QLineEdit*& buying, QLineEdit*& selling,
                                    const char* name) {
        auto* g = new QGroupBox(QString::fromUtf8(caption), this);
        auto* l = new QGridLayout(g);
        buying = new QLineEdit(g);
        selling = new QLineEdit(g);
        buying->setObjectName(QLatin1String(name) + QStringLiteral("Alis"));
        selling->setObjectName(QLatin1String(name) + QStringLiteral("Satis"));
        for (QLineEdit* e : {buying, selling}) {
            e->setReadOnly(true);
            e->setAlignment(Qt::AlignRight);
        }
        l->addWidget(new QLabel(QStringLiteral("Alış"), g), 0, 0);
        l->addWidget(buying, 0, 1);
        l->addWidget(new QLabel(QStringLiteral("Satış"), g), 1, 0);
        l->addWidget(selling, 1, 1);
        body->addWidget(g, row, col);
    };
    group("$", 1, 0, DAlis, DSatis, "D");
    group("EURO", 1, 1, EAlis, ESatis, "E");
    group("S", 1, 2, SAlis, SSatis, "S");
    group("Yen", 2, 0, YAlis, YSatis, "Y");
    group("$/Euro", 2, 1, DEAlis, DESatis, "DE");
    group("Euro/$", 2, 2, EDAlis, EDSatis, "ED");
    outer->addLayout(body);
    outer->addStretch();
    connect(btnTamam, &QToolButton::clicked, this, guarded([] {}));
    connect(btnCikis, &QToolButton::clicked, this, guarded([this] { close(); }));
    // Closing deletes the window, so it must be created with new, and a pointer to it is invalid
    // after the close.
    setAttribute(Qt::WA_DeleteOnClose);
}

void TFKURR::FormShow()
{
    static const QLocale tr(QLocale::Turkish);
    // The session's working day, which the download of the day's rates writes.
    Tarih->setText(tr.toString(session().OturumTarihi.date(), QStringLiteral("dd.MM.yyyy")));
    const QDate day = tr.toDate(Tarih->text(), QStringLiteral("dd.MM.yyyy"));
    const DailyRates r = loadDailyRates(dbDeri().connection(), day);
    // The pairs hold references into r, not copies, so r has to outlive this array.
    const std::pair<const DailyRate&, std::pair<QLineEdit*, QLineEdit*>> shown[] = {
        {r.D, {DAlis, DSatis}}, {r.E, {EAlis, ESatis}}, {r.S, {SAlis, SSatis}}, {r.Y, {YAlis, YSatis}}};
    for (const auto& [rate, edits] : shown) {
        edits.first->setText(rateText(rate, rate.ALIS));
        edits.second->setText(rateText(rate, rate.SATIS));
    }
    DEAlis->setText(r.crossed ? crossText(r.dolarEuroAlis) : QString());
    DESatis->setText(r.crossed ? crossText(r.dolarEuroSatis) : QString());
    EDAlis->setText(r.crossed ? crossText(r.euroDolarAlis) : QString());
    EDSatis->setText(r.crossed ? crossText(r.euroDolarSatis) : QString());
}

void TFKURR::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_shown) return;
    // Set before the call, so later show events, or one arriving while FormShow is still running,
    // do not read or download the rates again.
    m_shown = true;
    runGuarded([this] { FormShow(); });
}

void TFKURR::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        runGuarded([this] { close(); });
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace vx
