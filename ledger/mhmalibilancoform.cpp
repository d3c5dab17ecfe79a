/*
 * Collects the choices for one financial statement, computes it and hands the result to the report
 * output. The base screen is driven by the kind code Tur, and its three subclasses differ only in
 * the name, code and caption they pass on. The first showing fills in defaults through FormShow;
 * btnTamamClick then reads the template header, computes the figures and passes the request on, in
 * that order, all on the member rapor. The free functions at the end build a screen on the stack
 * and run it modally.
 */
#include "ledger/mhmalibilancoform.h"

#include "framework/plainform.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/u4fmsg.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/menu.h"
#include "ledger/mhmalitabloform.h"
#include "reporting/modalform.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace vx {

namespace {

// goster() passes this to showModal and shownMaliTabloEkrani() returns it, so both work on one
// pointer of the base type.
TfmhMaliTabloEkrani* g_shown = nullptr;

TaComboEdit* kodEdit(QWidget* parent, const char* name, const QString& table, const QString& filter)
{
    auto* e = new TaComboEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->XlTable = table;
    e->XlOrder = QStringLiteral("FISNO");
    e->XlKey = QStringLiteral("FISNO");
    e->XlFilter = filter;
    e->setFixedWidth(120);
    return e;
}

QDateEdit* ayEdit(QWidget* parent, const char* name)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setDisplayFormat(QStringLiteral("MM.yyyy"));
    e->setCalendarPopup(true);
    e->setFixedWidth(100);
    return e;
}

} // namespace

TfmhMaliTabloEkrani::TfmhMaliTabloEkrani(const char* name, const QString& Tur_, const QString& caption, QWidget* parent)
    : ReportDialog(name, caption, Shape::Flush, parent), Tur(Tur_), rapor(Tur_)
{
    setToolBar({ReportButton::liste("btnTamam", QStringLiteral("Ta&mam"))
                    .withIcon(QStyle::SP_DialogOkButton)
                    .runs([this] { btnTamamClick(); }).into(&btnTamam),
                ReportButton::cikis("btnCikis").runs([this] { btnCikisClick(); }).into(&btnCikis)});

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(12, 10, 12, 10);
    g->setHorizontalSpacing(8);
    int row = 0;
    const auto caption_ = [&](const QString& t) { g->addWidget(new QLabel(t, panel), row, 0); };

    caption_(QStringLiteral("Rapor Kodu"));
    // The filter limits the picker to templates of this kind, for example FISTURU='BL' on the
    // balance sheet.
    RaporKodu = kodEdit(panel, "RaporKodu", QStringLiteral("MHMALIM"), QStringLiteral("FISTURU='%1'").arg(Tur));
    g->addWidget(RaporKodu, row, 1);
    btnRaporTanimlari = new QPushButton(QStringLiteral("Rapor Tanımları"), panel);
    btnRaporTanimlari->setObjectName(QStringLiteral("btnRaporTanimlari"));
    btnRaporTanimlari->setAutoDefault(false);
    g->addWidget(btnRaporTanimlari, row++, 2);

    caption_(QStringLiteral("Tarih"));
    DateEdit1 = ayEdit(panel, "DateEdit1");
    DateEdit2 = ayEdit(panel, "DateEdit2");
    g->addWidget(DateEdit1, row, 1);
    g->addWidget(DateEdit2, row++, 2, Qt::AlignLeft);

    caption_(QStringLiteral("Rapor Seviyesi"));
    RaporSeviyesi = new QSpinBox(panel);
    RaporSeviyesi->setObjectName(QStringLiteral("RaporSeviyesi"));
    RaporSeviyesi->setRange(0, 99);
    RaporSeviyesi->setValue(2);
    RaporSeviyesi->setFixedWidth(60);
    g->addWidget(RaporSeviyesi, row++, 1);

    // Only the balance sheet has this field. On the other kinds OncekiDonem keeps its nullptr from
    // the header, so code that uses it must test it first.
    if (Tur == QLatin1String("BL")) {
        caption_(QStringLiteral("Önceki Dönem"));
        OncekiDonem = kodEdit(panel, "OncekiDonem", QStringLiteral("MHGECMISM"), QString());
        g->addWidget(OncekiDonem, row++, 1);
    }
    g->setColumnStretch(3, 1);

    body()->setSpacing(-1); // the style's gaps
    body()->addWidget(panel);
    body()->addStretch();
    resize(460, 0);

    connect(btnRaporTanimlari, &QPushButton::clicked, this,
            guarded(this, &TfmhMaliTabloEkrani::btnRaporTanimlariClick));
}

void TfmhMaliTabloEkrani::showEvent(QShowEvent* e)
{
    ReportDialog::showEvent(e);
    // A widget can get several show events. Without this flag a later one would run FormShow again
    // and overwrite the dates and template the user chose. It is set before FormShow runs, so a
    // failure there is not retried.
    if (m_shown) return;
    m_shown = true;
    runGuarded([this] { FormShow(); });
}

void TfmhMaliTabloEkrani::FormShow()
{
    setListColour(*this);
    const int yil = session().OturumTarihi.date().year();
    DateEdit1->setDate(QDate(yil, 1, 1));
    DateEdit2->setDate(QDate(yil, 12, 31));
    // The kind's first template, none while the kind has none.
    Query q(dbDeri().connection(), QStringLiteral("select FISNO from MHMALIM where FISTURU=:FISTURU order by FISNO"));
    q.bind(QStringLiteral("FISTURU"), Tur);
    q.exec();
    RaporKodu->setText(q.next() ? QString::number(q.value(0).toLongLong()) : QString());
}

void TfmhMaliTabloEkrani::btnTamamClick()
{
    // The edits display only month and year but hold a full date, so the range is widened to whole
    // months. A start in 02.2024 becomes 1 February and an end in 02.2024 becomes 29 February. The
    // widened dates are also written back to the edits.
    const QDate bas(DateEdit1->date().year(), DateEdit1->date().month(), 1);
    const QDate bit(DateEdit2->date().year(), DateEdit2->date().month(), DateEdit2->date().daysInMonth());
    DateEdit1->setDate(bas);
    DateEdit2->setDate(bit);
    Database& db = dbDeri().connection();
    bool ok = false;
    const double fisno = RaporKodu->text().trimmed().toDouble(&ok);
    // Empty or non-numeric text is looked up as number 0. The header must be read before hesapla
    // runs, and a miss ends here with the message.
    if (!rapor.baslikOku(db, ok ? fisno : 0)) {
        u4Uyari(QStringLiteral("Rapor tanımı bulunamadı"));
        return;
    }
    // Without the field, or with text that is not a number, the past period is passed as 0.
    const double onceki = OncekiDonem ? OncekiDonem->text().trimmed().toDouble() : 0;
    rapor.hesapla(db, bas, bit, RaporSeviyesi->value(), onceki);
    raporYazdirSeam()(rapor.istek(this));
}

void TfmhMaliTabloEkrani::btnCikisClick()
{
    reject();
}

void TfmhMaliTabloEkrani::btnRaporTanimlariClick()
{
    mhMalitabloListesiAc(Tur);
}

TfmhMaliBilanco::TfmhMaliBilanco(QWidget* parent)
    : TfmhMaliTabloEkrani("TfmhMaliBilanco", QStringLiteral("BL"), QStringLiteral("Bilanço Tablosu"), parent)
{
}

TfmhMaliGelir::TfmhMaliGelir(QWidget* parent)
    : TfmhMaliTabloEkrani("TfmhMaliGelir", QStringLiteral("GL"), QStringLiteral("Gelir Tablosu"), parent)
{
}

TfmhMaliSatMal::TfmhMaliSatMal(QWidget* parent)
    : TfmhMaliTabloEkrani("TfmhMaliSatMal", QStringLiteral("SM"), QStringLiteral("Satışların Maliyeti Tablosu"), parent)
{
}

namespace {

// F is one of the three screens. The object lives on the stack, so it is destroyed when the modal
// run returns; the base reference matches the type g_shown points to.
template <class F>
void goster()
{
    F f(fmenu);
    TfmhMaliTabloEkrani& ekran = f;
    showModal(f.objectName(), ekran, g_shown);
}

} // namespace

void mhMaliBilancoAc()
{
    goster<TfmhMaliBilanco>();
}

void mhMaliGelirAc()
{
    goster<TfmhMaliGelir>();
}

void mhMaliSatMalAc()
{
    goster<TfmhMaliSatMal>();
}

TfmhMaliTabloEkrani* shownMaliTabloEkrani()
{
    return g_shown;
}

} // namespace vx
