/*
 * Ranks accounts by turnover within a date range and shows the result in a grid that can be
 * printed or exported. The edits are gathered by istek into a CiroSiraIstegi, ciroSiraSorgusu
 * turns that into SQL with its parameters, and SorguAc loads the rows into sonuc, the dataset the
 * grid shows. Building the query needs only the request, not the form. caricirosiraAc runs
 * MasterShow before the form is shown, so the list is prepared first.
 */
#include "quotations/caricirosira.h"

#include "core/dmderi.h"
#include "core/queryfilter.h"
#include "core/u4alan.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4inputbox.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/guarded.h"
#include "framework/unboundedits.h"
#include "reporting/ultimdbreport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include <stdexcept>
#include <tuple>

namespace vx {

StockReportSql ciroSiraSorgusu(const CiroSiraIstegi& r)
{
    QString n;
    // Keeps the digits and drops other characters, so "1 0" counts as 10; text without a digit is
    // refused before any SQL is built.
    for (QChar c : r.Sayi)
        if (c.isDigit()) n += c;
    if (n.isEmpty()) throw std::runtime_error("Listelenecek müşteri sayısı girilmemiş.");
    QueryFilter f;
    f.add(QStringLiteral("S.FISTURU=:FISTURU"), {{QStringLiteral("FISTURU"), r.Tur}});
    f.dates(QStringLiteral("S.TARIH"), QStringLiteral("BTARIH1"), QStringLiteral("BTARIH2"), r.Tarih1, r.Tarih2);
    f.equals(QStringLiteral("K.BOLGEKOD"), QStringLiteral("BOLGEKODU"), r.Bolge.trimmed());
    f.equals(QStringLiteral("K.SEHIR"), QStringLiteral("SEHIR"), r.Sehir.trimmed());
    f.equals(QStringLiteral("K.SEMT"), QStringLiteral("SEMT"), r.Semt.trimmed());
    // COALESCE makes an account whose amounts are all null sum to 0 instead of null, which gives
    // it a definite place in the order. Equal sums are ordered by KODU, so the cut made by LIMIT
    // is repeatable. WHERE 1=1 lets the conditions in f.sql be appended directly.
    const QString sql =
        QStringLiteral("SELECT S.KODU, K.FIRMA, K.SEHIR, K.SEMT, K.BOLGEKOD, SUM(COALESCE(S.GENTOP,0)) AS GENTOP"
                       " FROM STKFIS S LEFT JOIN KART K ON K.KODU=S.KODU WHERE 1=1")
        + f.sql
        + QStringLiteral(" GROUP BY S.KODU, K.FIRMA, K.SEHIR, K.SEMT, K.BOLGEKOD ORDER BY SUM(COALESCE(S.GENTOP,0)) DESC, S.KODU"
                         " LIMIT :ADET");
    Params p = f.params;
    p.push_back({QStringLiteral("ADET"), n.toInt()});
    return {sql, p};
}

Tfcaricirosira::Tfcaricirosira(QWidget* parent)
    : StokSorguListeFormu("fcaricirosira", QStringLiteral("Müşteri Ciro Sıralamsı"), QStringLiteral("Excel Dökümü"), false,
                          QStringLiteral("Çıkış"), parent)
{
    tbExcel->setObjectName(QStringLiteral("tbRapor2"));
    // The ranking's export asks for no right: its own handler in place of the base's.
    disconnect(tbExcel, &QToolButton::clicked, this, nullptr);
    connect(tbExcel, &QToolButton::clicked, this, guarded([this] { tbRapor2Click(); }));
    std::tie(edTarih1, edTarih2) = panel->addDates(QStringLiteral("Tarih"), "edTarih1", "edTarih2");
    edSayi = new QLineEdit(QStringLiteral("20"), this);
    edSayi->setObjectName(QStringLiteral("edSayi"));
    // Up to four digits, or none: the edit may be left empty, and ciroSiraSorgusu then refuses the
    // request.
    edSayi->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), edSayi));
    edSayi->setMaximumWidth(60);
    panel->addRow(QStringLiteral("İlk               müşteri"), edSayi);
    // The chosen text is bound as it stands to S.FISTURU, so these entries must match the stored
    // values.
    cmbTur = panel->addChoice(QStringLiteral("Alış/Satış"), "cmbTur", {QStringLiteral("Satış"), QStringLiteral("Alış")});
    edSehir = panel->addCode(QStringLiteral("Şehir"), "edSehir", {.table = QStringLiteral("SEHIR"), .key = QStringLiteral("SEHIR")});
    edBolge = panel->addCode(QStringLiteral("Bölge"), "edBolge",
                             {.table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"),
                              .filter = QStringLiteral("falan='CAR_BOLKOD'")});
    edSemt = panel->addCode(QStringLiteral("Semt"), "edSemt", {.table = QStringLiteral("SEMT"), .key = QStringLiteral("SEMT")});
    resize(760, 520);
}

CiroSiraIstegi Tfcaricirosira::istek() const
{
    CiroSiraIstegi r;
    r.Tarih1 = edTarih1->date();
    r.Tarih2 = edTarih2->date();
    r.Sayi = edSayi->text();
    r.Tur = cmbTur->currentText();
    r.Sehir = edSehir->text();
    r.Bolge = edBolge->text();
    r.Semt = edSemt->text();
    return r;
}

void Tfcaricirosira::MasterShow()
{
    listeHazirla(QString::fromLatin1(kCiroSiraListe));
}

void Tfcaricirosira::SorguAc()
{
    // The grid is detached while sonuc is refilled and its fields formatted, and gets the dataset
    // back once both are done.
    cxGrid1->setDataSet(nullptr);
    loadRows(sonuc, dbDeri().connection(), ciroSiraSorgusu(istek()), {QStringLiteral("GENTOP")});
    u4AlanFormatla(sonuc);
    cxGrid1->setDataSet(&sonuc);
    sonuc.First();
    kayitSayisiGoster();
}

void Tfcaricirosira::tbRapor1Click()
{
    QString baslik = windowTitle(), girilen;
    u4InputBox(QStringLiteral("Rapor"), QStringLiteral("Başlık"), baslik, false, false, girilen);
    // girilen receives the heading from the input box; if it stays empty, nothing is printed.
    if (girilen.isEmpty()) return;
    cxGridYazdir(cxGrid1, girilen, QString());
}

void Tfcaricirosira::tbRapor2Click()
{
    formSeams().cxGridExcelAc(cxGrid1);
}

Tfcaricirosira* caricirosiraAc()
{
    auto* f = new Tfcaricirosira;
    f->MasterShow();
    stokRaporuGoster(*f);
    return f;
}

} // namespace vx
