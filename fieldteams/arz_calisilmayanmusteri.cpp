/*
 * Lists the customer cards that have no service slip in a chosen period and hands them to the
 * report printer. The dates start on the session's month; the list button checks them, builds the
 * query, opens it and passes the rows on with the period as text. The rows stay with the form, so
 * a later listing replaces them.
 */
#include "fieldteams/arz_calisilmayanmusteri.h"

#include "core/dataset/dbdataset.h"
#include "core/dmderi.h"
#include "core/raporyazdir.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace vx {

QueryFilter calisilmayanMusteriSorgusu(const QDate& tar1, const QDate& tar2)
{
    // NOT EXISTS: a slip without a customer code must not empty the whole list.
    QueryFilter f;
    f.sql = QStringLiteral("SELECT K.KODU, K.FIRMA, K.SEMT, K.SEHIR, K.TELEFON, K.EMAIL, K.YETKILI FROM KART K "
                           "WHERE NOT EXISTS (SELECT 1 FROM ARZ A WHERE A.KODU=K.KODU AND A.GTARIH >= :TAR1 "
                           "AND A.GTARIH < :TAR2) AND (K.CKP='K' OR K.CKP='B') ORDER BY K.KODU");
    // The upper bound is midnight after the last day and is itself excluded: for 1 to 31 March the
    // test is from 1 March 00:00 to before 1 April 00:00, so a slip at 17:45 on the 31st still
    // counts.
    f.params = {{QStringLiteral("TAR1"), QDateTime(tar1, QTime(0, 0))},
                {QStringLiteral("TAR2"), QDateTime(tar2.addDays(1), QTime(0, 0))}};
    return f;
}

Tfarz_calisilmayanmusteri::Tfarz_calisilmayanmusteri(QWidget* parent)
    : ServisSorguFormu(parent, "farz_calisilmayanmusteri", QStringLiteral("Çalışılmayan Müşteriler"), QStringLiteral("Çı&kış"))
{
    std::tie(edtTar1, edtTar2) = panel->addDates(QStringLiteral("Servis Tarihi"), "edtTar1", "edtTar2");
    resize(420, 140);

    const QDate bugun = session().OturumTarihi.date();
    edtTar1->setDate(QDate(bugun.year(), bugun.month(), 1));
    edtTar2->setDate(QDate(bugun.year(), bugun.month(), bugun.daysInMonth()));
}

Tfarz_calisilmayanmusteri::~Tfarz_calisilmayanmusteri() = default;

void Tfarz_calisilmayanmusteri::btnListeClick()
{
    const QDate t1 = edtTar1->date(), t2 = edtTar2->date();
    if (!t1.isValid() || !t2.isValid()) {
        u4Uyari(QStringLiteral("Tarih aralığını belirtiniz."));
        return;
    }
    const QueryFilter q = calisilmayanMusteriSorgusu(t1, t2);
    auto musteri = std::make_unique<QueryDataSet>(&dbDeri().connection(), q.sql);
    musteri->Parameters = q.params;
    musteri->Open();
    // The report request carries only a raw pointer, so the member keeps the set alive after this
    // method returns. The earlier set is released only once the new one has been opened.
    qryMusteri = std::move(musteri);
    RaporYazdirIstegi r;
    r.RaporAdi = windowTitle();
    r.DizaynKodu = QStringLiteral("calisilmayanmusteriler");
    r.Veriler = {{QStringLiteral("frxDBDataset1"), qryMusteri.get()}};
    r.Parametreler = {{QStringLiteral("TAR1"), t1.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") +
                                                   t2.toString(QStringLiteral("dd.MM.yyyy"))}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

} // namespace vx
