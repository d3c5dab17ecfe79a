/*
 * Finds device cards whose system, product, brand or model code is not in the code list, stores
 * the findings in SISKONTH and shows them in a grid. The check runs apart from the form:
 * teknikKodKontrol first reads the findings into memory, then replaces the table's content. The
 * form calls it from ToolButton3Click and afterwards reads the table back through bulgulariGoster,
 * so the grid and the Excel export work on stored rows. Until that first run qSiskont is null,
 * which the export and the row activation check for. Activating a row opens the card behind the
 * finding.
 */
#include "fieldteams/rwrongokodview.h"

#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/formopen.h"
#include "framework/formregistry.h"
#include "framework/formseams.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/plainform.h"
#include "reporting/ultimdbreport.h"
#include "service/teknikt.h"

#include <QToolButton>

#include <vector>

namespace vx {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Ties a code column of TEKNIKT (`alan`) to its family in OKOD (`falan`) and to the word used in
// messages. The place in kAileler is also the number in the bound name and the AILE value read
// back, so a fifth family would need the bind loop's 4 and the limit's 3 raised as well.
struct KodAilesi {
    const char *alan, *falan, *etiket;
};
// In the order a system's findings are written.
const KodAilesi kAileler[] = {{"SISTEM", "KAZAN", "Sistem"},
                              {"UKODU", "BRULOR", "Ürün"},
                              {"MARKA", "PANEL", "Marka"},
                              {"MOD", "BOYLER", "Model"}};

// One pass over the systems per family, joined into one statement ordered by system and
// family. A system has at most four findings, so the first limit + 3 hold every finding of
// the systems a stopped run sees.
QString bulguCumlesi(bool bosKodlar)
{
    QStringList kollar;
    int n = 0;
    for (const KodAilesi& a : kAileler) {
        const QString alan = QLatin1String(a.alan);
        // NULL and all-blank codes both come out as '' here, so one test covers the two.
        const QString dolu = QStringLiteral("TRIM(COALESCE(%1,''))").arg(alan);
        QString kosul = QStringLiteral("(%1<>'' AND NOT EXISTS (SELECT 1 FROM OKOD WHERE OKOD.FALAN=:FALAN%2 "
                                       "AND OKOD.OKOD=TEKNIKT.%3))")
                            .arg(dolu)
                            .arg(n)
                            .arg(alan);
        // The OR needs no outer brackets while this condition stands alone after WHERE; a further
        // AND would need them.
        if (bosKodlar) kosul += QStringLiteral(" OR %1=''").arg(dolu);
        kollar << QStringLiteral("SELECT KODU, SISNO, %1 AS AILE, %2 AS KOD FROM TEKNIKT WHERE %3").arg(n).arg(alan, kosul);
        ++n;
    }
    // The numbers stand for KODU, SISNO and AILE, and sort the joined result as a whole. The limit
    // comes to 753: with 749 findings read, the next system may still add four.
    return kollar.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 2, 3 LIMIT %1").arg(kKodKontrolSiniri + 3);
}

// One row to be written, held in memory so that reading is over before SISKONTH is touched.
struct Bulgu {
    QString kodu, sisno, aciklama;
};

} // namespace

QString teknikKodKontrolCumlesi(bool bosKodlar)
{
    return bulguCumlesi(bosKodlar);
}

KodKontrolSonucu teknikKodKontrol(Database& db, bool bosKodlar)
{
    Params p;
    // The names FALAN0 to FALAN3 match the numbers bulguCumlesi gives the families, as both walk
    // kAileler from the start.
    for (int n = 0; n < 4; ++n) p.push_back({QStringLiteral("FALAN%1").arg(n), QString::fromLatin1(kAileler[n].falan)});
    std::vector<Bulgu> bulgular;
    KodKontrolSonucu sonuc;
    {
        Query q(db, teknikKodKontrolCumlesi(bosKodlar));
        q.bind(p);
        q.exec();
        QString sonKodu, sonSisno;
        bool ilk = true;
        while (q.next()) {
            const QString kodu = q.value(0).toString(), sisno = q.value(1).toString();
            // Needs `ilk` as well: a first system with blank KODU and SISNO would equal the empty
            // start values and pass for one already seen.
            const bool yeniSistem = ilk || kodu != sonKodu || sisno != sonSisno;
            // The limit is looked at after each system, as its last finding is in.
            if (yeniSistem && int(bulgular.size()) >= kKodKontrolSiniri) {
                // The row at hand belongs to a further system and is dropped whole. If one system
                // raises the findings from 749 to 753, all four of its rows are kept and the next
                // system's first row ends the run.
                sonuc.Durdu = true;
                break;
            }
            ilk = false;
            sonKodu = kodu;
            sonSisno = sisno;
            const KodAilesi& a = kAileler[q.value(2).toInt()];
            const QString kod = q.value(3).toString();
            const QString etiket = QString::fromUtf8(a.etiket);
            // A blank code can only arrive when bosKodlar is set; it gets the "empty" text, any
            // other code the "not found" text with the code quoted.
            bulgular.push_back({kodu, sisno,
                                kod.trimmed().isEmpty()
                                    ? kodu + QStringLiteral(" , ") + sisno + QStringLiteral(" kartında ") + etiket
                                          + QStringLiteral(" kodu boş")
                                    : kodu + QStringLiteral(" , ") + sisno + QStringLiteral(" kartındaki \"") + kod
                                          + QStringLiteral("\" ") + etiket + QStringLiteral(" kodu bulunamadı")});
        }
        // The statement's own limit can end the rows before a further system trips the test in the
        // loop, so the count is tested once more.
        if (int(bulgular.size()) >= kKodKontrolSiniri) sonuc.Durdu = true;
    }
    Transaction t(db);
    // Runs with no findings too: the old ones are then deleted and the list comes up empty.
    db.exec(QStringLiteral("DELETE FROM SISKONTH"));
    if (!bulgular.empty()) {
        // Made only when there is something to number, and kept in scope through the loop, which
        // draws from the same counter once for each finding.
        NumberBlock numaralar(QStringLiteral("SISKONTHNO"), QStringLiteral("SISKONTH"), QStringLiteral("SISKONTHNO"),
                              int(bulgular.size()), db);
        for (const Bulgu& b : bulgular)
            db.exec(QStringLiteral("INSERT INTO SISKONTH (SISKONTHNO, YETSER, ACIKLAMA, KODU, SISNO) "
                                   "VALUES (:SISKONTHNO, '', :ACIKLAMA, :KODU, :SISNO)"),
                    {{QStringLiteral("SISKONTHNO"),
                      u4NumaraAlBag(QStringLiteral("SISKONTHNO"), QStringLiteral("SISKONTH"), QStringLiteral("SISKONTHNO"), db)},
                     {QStringLiteral("ACIKLAMA"), b.aciklama},
                     {QStringLiteral("KODU"), b.kodu},
                     {QStringLiteral("SISNO"), b.sisno}});
    }
    t.commit();
    sonuc.Bulgu = int(bulgular.size());
    return sonuc;
}

Tfrwrongokodview::Tfrwrongokodview(QWidget* parent)
    : ReportForm("Tfrwrongokodview", QStringLiteral("Teknik Kart Kod Kontrol"), Shape::Flush, parent)
{
    setToolBar({ReportButton::liste("ToolButton3", QStringLiteral("&Sorgu Başlat"))
                    .withIcon(QStyle::SP_BrowserReload)
                    .runs([this] { ToolButton3Click(); }).into(&ToolButton3),
                ReportButton::rapor("ToolButton6", QStringLiteral("&Rapor")).runs([this] { ToolButton6Click(); })
                    .into(&ToolButton6),
                ReportButton::excel("ToolButton7", QStringLiteral("E&xcel")).runs([this] { ToolButton7Click(); })
                    .into(&ToolButton7),
                ReportButton::cikis("btnCikis", QStringLiteral("Çı&kış")).afterSeparator().runs([this] { btnCikisClick(); })
                    .into(&btnCikis)});
    enterListe = false;
    DBGrid2 = new DataGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setEditable(false);
    GridDef sekil;
    sekil.columns << GridColumnDef{.caption = QStringLiteral("Açıklama"), .fieldName = QStringLiteral("ACIKLAMA"),
                                   .source = QStringLiteral("ACIKLAMA"), .typeCode = QStringLiteral("V"), .width = 400};
    DBGrid2->setGridDef(sekil);
    body()->addWidget(DBGrid2, 1);
    resize(640, 480);
    connect(DBGrid2, &DataGrid::activated, this, guarded([this] { DBGrid2DblClick(); }));
}

Tfrwrongokodview::~Tfrwrongokodview()
{
    // Members go before the base class deletes its child widgets, so qSiskont would be gone while
    // the grid still pointed at it.
    DBGrid2->setDataSet(nullptr);
}

void Tfrwrongokodview::showEvent(QShowEvent* e)
{
    ReportForm::showEvent(e);
    runGuarded([this] { FormShow(); });
}

void Tfrwrongokodview::FormShow()
{
    setListColour(*this);
}

void Tfrwrongokodview::bulgulariGoster()
{
    // The grid is detached first because the assignment below destroys the dataset it may still be
    // showing.
    DBGrid2->setDataSet(nullptr);
    qSiskont = std::make_unique<QueryDataSet>(&dbDeri().connection(),
                                              QStringLiteral("select * from SISKONTH order by SISKONTHNO"));
    qSiskont->Open();
    DBGrid2->setDataSet(qSiskont.get());
}

void Tfrwrongokodview::ToolButton3Click()
{
    // Only a clear yes adds the blank codes; any other answer runs the check for unknown codes
    // alone.
    const bool bos = u4Mesaj(QStringLiteral("Boş kod kontrolü yapılsınmı?"), QStringLiteral("Uyarı"), 1) == mrYes;
    const KodKontrolSonucu s = teknikKodKontrol(dbDeri().connection(), bos);
    bulgulariGoster();
    if (s.Durdu)
        u4Uyari(QStringLiteral("Tüm sistem kartlarınız incelenmemiştir.") + kCrLf + kCrLf
                + QStringLiteral("Lütfen bu kodları düzenledikten sonra yeniden rapor alınız"));
}

void Tfrwrongokodview::ToolButton6Click()
{
    DBGridYazdir(DBGrid2, windowTitle(), QString());
}

void Tfrwrongokodview::ToolButton7Click()
{
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    if (!qSiskont) return; // nothing run yet
    formSeams().ExcelAktar(qSiskont.get(), DBGrid2);
}

void Tfrwrongokodview::DBGrid2DblClick()
{
    // Nothing to open before the first run or when the check found nothing.
    if (!qSiskont || !qSiskont->Active() || qSiskont->IsEmpty()) return;
    // Opened by its declared name, with KODU and SISNO together picking the one card; KODU alone
    // could match several devices of a customer.
    openDeclaredForm(QStringLiteral("Tfteknikt"),
                     {.filtre = QStringLiteral("KODU=:KODU AND SISNO=:SISNO"),
                      .parametreler = {{QStringLiteral("KODU"), qSiskont->FieldByName(QStringLiteral("KODU")).asString()},
                                       {QStringLiteral("SISNO"), qSiskont->FieldByName(QStringLiteral("SISNO")).asString()}},
                      .liste = QStringLiteral("1"),
                      .owner = this});
}

void Tfrwrongokodview::btnCikisClick()
{
    closeForm(*this);
}

Tfrwrongokodview* rwrongokodviewAc(QWidget* Owner)
{
    return openMdiForm<Tfrwrongokodview>(Owner);
}

} // namespace vx
