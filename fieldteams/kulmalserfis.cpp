/*
 * Turns the fields of a query form into two SQL statements, one for service slips and one for the
 * materials used on them, and sends both to the report printer as master and detail. The
 * constructor builds the panel, kriter() copies its fields into a plain struct, and the two query
 * functions work from that copy alone, so they need no form. btnListeClick() runs the whole path:
 * it opens the slips, ties the materials to them by AFIS and makes the print request. The link
 * refers to both datasets, so it has to be dropped before either of them is replaced or destroyed.
 */
#include "fieldteams/kulmalserfis.h"

#include "core/dataset/dbdataset.h"
#include "core/dataset/masterlink.h"
#include "core/dmderi.h"
#include "core/raporyazdir.h"
#include "core/session.h"
#include "fieldteams/boundrange.h"
#include "framework/dblookupedit.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace vx {

QueryFilter kulMalSlipSorgusu(const KulMalKriter& k)
{
    QueryFilter f;
    f.equals(QStringLiteral("A.KODU"), QStringLiteral("KODU"), k.CariKodu.trimmed());
    boundRange(f, QStringLiteral("A.RTARIH"), QStringLiteral("RTARIH"), k.Randevu1, k.Randevu2);
    boundRange(f, QStringLiteral("A.GTARIH"), QStringLiteral("GTARIH"), k.Gidilen1, k.Gidilen2);
    boundRange(f, QStringLiteral("A.BTARIH"), QStringLiteral("BTARIH"), k.Bildirilen1, k.Bildirilen2);
    f.equals(QStringLiteral("A.ISTESALMUS"), QStringLiteral("ISTESALMUS"), k.Imza.trimmed());
    f.equals(QStringLiteral("T.MOD"), QStringLiteral("MODEL"), k.Model.trimmed());
    f.equals(QStringLiteral("A.ARZOKOD2"), QStringLiteral("ARZOKOD2"), k.OzelKod2.trimmed());
    // EXISTS keeps one row per slip: a slip with the chosen material on two lines is listed once,
    // where a join to STOKHAR_ARZ would repeat it.
    if (!k.Malzeme.trimmed().isEmpty())
        f.add(QStringLiteral("EXISTS (SELECT 1 FROM STOKHAR_ARZ S WHERE S.AFIS=A.AFIS AND S.STOKKOD=:STOKKOD)"),
              {{QStringLiteral("STOKKOD"), k.Malzeme.trimmed()}});
    // WHERE 1=1 lets the collected conditions follow directly, with none filled in as well. The
    // FALAN test belongs in the ON clause: in WHERE it would drop the slips whose model has no
    // OKOD row.
    f.sql = QStringLiteral("SELECT A.*, T.SERINO, T.MOD AS MODEL, M.ACIKLAMA AS MODELACIKLAMA, K.FIRMA FROM ARZ A "
                           "LEFT OUTER JOIN KART K ON A.KODU=K.KODU "
                           "LEFT OUTER JOIN TEKNIKT T ON A.KODU=T.KODU AND A.SISNO=T.SISNO "
                           "LEFT OUTER JOIN OKOD M ON M.FALAN='BOYLER' AND M.OKOD=T.MOD WHERE 1=1") +
            f.sql + QStringLiteral(" ORDER BY A.AFIS");
    return f;
}

QueryFilter kulMalMalzemeSorgusu(const KulMalKriter& k)
{
    QueryFilter f;
    f.equals(QStringLiteral("S.STOKKOD"), QStringLiteral("STOKKOD"), k.Malzeme.trimmed());
    // :AFIS gets no value here, since it changes with the slip; the parameters returned hold at
    // most STOKKOD, and the link in btnListeClick() joins the two sides by AFIS.
    f.sql = QStringLiteral("SELECT S.STOKKOD, ST.CINSI AS AD, S.MIKTAR, S.ACIKLAMA FROM STOKHAR_ARZ S "
                           "LEFT OUTER JOIN STOK ST ON ST.STOKKOD=S.STOKKOD WHERE S.AFIS=:AFIS") +
            f.sql + QStringLiteral(" ORDER BY S.REFNO");
    return f;
}

Tfkulmalserfis::Tfkulmalserfis(QWidget* parent)
    : ServisSorguFormu(parent, "fkulmalserfis", QStringLiteral("Servis Fişi ve Kullanılan Malzemeler"), QStringLiteral("Çıkış"))
{
    const auto kod = [](const char* tablo, const char* anahtar, const char* suzgec) {
        return QueryLookup{.table = QLatin1String(tablo), .key = QLatin1String(anahtar), .filter = QLatin1String(suzgec)};
    };
    edtCari = panel->addCode(QStringLiteral("Cari Kodu"), "edtCari", kod("KART", "KODU", "CKP='K'"));
    std::tie(edtRandevu1, edtRandevu2) = panel->addDates(QStringLiteral("Randevu Tarihi"), "edtRandevu1", "edtRandevu2");
    std::tie(edtGidilen1, edtGidilen2) = panel->addDates(QStringLiteral("Gidilen Tarih"), "edtGidilen1", "edtGidilen2");
    std::tie(edtBildirilen1, edtBildirilen2) =
        panel->addDates(QStringLiteral("Bildirilen Tarih"), "edtBildirilen1", "edtBildirilen2");
    edtImza = new QLineEdit;
    edtImza->setObjectName(QStringLiteral("edtImza"));
    panel->addRow(QStringLiteral("İmza"), edtImza);
    edtModel = panel->addCode(QStringLiteral("Model"), "edtModel", kod("OKOD", "OKOD", "FALAN='BOYLER'"));
    edtOzelKod2 = panel->addCode(QStringLiteral("Servis Özel Kod 2"), "edtOzelKod2", kod("OKOD", "OKOD", "FALAN='ARZOKOD2'"));
    edtMalzeme = panel->addCode(QStringLiteral("Kullanılan Malzeme"), "edtMalzeme", kod("STOK", "STOKKOD", ""));
    resize(460, 340);

    // The visit range starts as the whole year of the session date: a session in March 2024 gives
    // 1 January to 31 December 2024.
    const int yil = session().OturumTarihi.date().year();
    edtGidilen1->setDate(QDate(yil, 1, 1));
    edtGidilen2->setDate(QDate(yil, 12, 31));
}

Tfkulmalserfis::~Tfkulmalserfis()
{
    // The reverse order of the member declarations would also destroy the link before the
    // datasets; the explicit reset keeps that true if the members are ever reordered.
    m_link.reset();
}

KulMalKriter Tfkulmalserfis::kriter() const
{
    KulMalKriter k;
    k.CariKodu = edtCari->text();
    k.Randevu1 = edtRandevu1->date();
    k.Randevu2 = edtRandevu2->date();
    k.Gidilen1 = edtGidilen1->date();
    k.Gidilen2 = edtGidilen2->date();
    k.Bildirilen1 = edtBildirilen1->date();
    k.Bildirilen2 = edtBildirilen2->date();
    k.Imza = edtImza->text();
    k.Model = edtModel->text();
    k.OzelKod2 = edtOzelKod2->text();
    k.Malzeme = edtMalzeme->text();
    return k;
}

void Tfkulmalserfis::btnListeClick()
{
    Database& db = dbDeri().connection();
    const KulMalKriter k = kriter();
    // The link of the previous click still refers to the datasets held in qryFis and qryMalzeme,
    // which are replaced below, so it goes first.
    m_link.reset();
    const QueryFilter fs = kulMalSlipSorgusu(k), fm = kulMalMalzemeSorgusu(k);
    auto fis = std::make_unique<QueryDataSet>(&db, fs.sql);
    fis->Parameters = fs.params;
    fis->Open();
    auto malzeme = std::make_unique<QueryDataSet>(&db, fm.sql);
    malzeme->Parameters = fm.params;
    // The materials are not opened on their own like the slips, because their statement depends on
    // a slip's AFIS.
    m_link = std::make_unique<MasterDetailLink>(*fis, *malzeme, MasterDetailLink::Binding{{"AFIS", "AFIS"}});
    m_link->refresh();
    // Moving the pointers leaves the datasets at the same addresses, so the references given to
    // the link stay good. The assignments destroy the previous run's datasets.
    qryFis = std::move(fis);
    qryMalzeme = std::move(malzeme);
    RaporYazdirIstegi r;
    r.RaporAdi = windowTitle();
    r.DizaynKodu = QStringLiteral("servis_malz_rapor");
    r.Veriler = {{QStringLiteral("frxDBDataset1"), qryFis.get()}, {QStringLiteral("frxDBDataset2"), qryMalzeme.get()}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

} // namespace vx
