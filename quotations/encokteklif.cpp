/*
 * Prints one of three stock reports built on offer lines: the most offered, the most sold, or
 * those with no offer at all. encokteklifAc stores the kind in encokteklifTuru and opens the form
 * modally; the title, the query and the print design then follow that shared text. A text other
 * than the two named kinds gives the most offered report. ToolButton3Click gathers the edits
 * through istek, loads the query of enCokTeklifSorgusu into sonuc and prints it.
 */
#include "quotations/encokteklif.h"

#include "core/dmderi.h"
#include "core/queryfilter.h"
#include "core/session.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "reporting/modalform.h"
#include "stock/stoksorguliste.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

#include <stdexcept>
#include <tuple>

namespace vx {

Tfencokteklif* fencokteklif = nullptr;
QString encokteklifTuru;

StockReportSql enCokTeklifSorgusu(const EnCokTeklifIstegi& r)
{
    QueryFilter f;
    f.dates(QStringLiteral("H.TARIH"), QStringLiteral("TARIH1"), QStringLiteral("TARIH2"), r.Tarih1, r.Tarih2);
    // This kind is answered before the count is read, so neither the count nor the representative
    // affects it. The dates go inside the subquery, where H is visible, and the group outside on
    // S, hence two filters. A stock with a TEKHAR line in the dates drops out whether or not that
    // offer was delivered.
    if (r.Tur == QLatin1String("HICSATILMAYAN")) {
        QueryFilter g;
        g.equals(QStringLiteral("S.SGRUP1"), QStringLiteral("SGRUP"), r.StokGrup.trimmed());
        Params p = f.params;
        p.insert(p.end(), g.params.begin(), g.params.end());
        return {QStringLiteral("SELECT S.STOKKOD, S.CINSI, S.ACIKLAMA, S.SGRUP1 FROM STOK S WHERE NOT EXISTS"
                               " (SELECT 1 FROM TEKHAR H WHERE H.STOKKOD=S.STOKKOD")
                    + f.sql + QStringLiteral(")") + g.sql + QStringLiteral(" ORDER BY S.STOKKOD"),
                p};
    }
    bool tamSayi = false;
    const int n = r.Sayi.trimmed().toInt(&tamSayi);
    // A blank count fails toInt and is refused like a negative one, while 0 passes and lists
    // nothing.
    if (!tamSayi || n < 0) throw std::runtime_error("Listelenecek Kayıt Sayısı bir tam sayı olmalıdır.");
    f.equals(QStringLiteral("S.SGRUP1"), QStringLiteral("SGRUP"), r.StokGrup.trimmed());
    QString from = QStringLiteral(" FROM TEKHAR H JOIN STOK S ON S.STOKKOD=H.STOKKOD");
    if (r.Tur == QLatin1String("ENCOKSATILAN")) {
        from += QStringLiteral(" JOIN TEKLIF T ON T.FISNO=H.FISNO");
        f.add(QStringLiteral("T.FISTURU=:FISTURU AND T.TESLIMEDILDI='E'"), {{QStringLiteral("FISTURU"), QStringLiteral("Verilen")}});
    } else if (!r.Temsilci.trimmed().isEmpty()) {
        // The inner join drops lines without a matching TEKLIF row, so here it is added only when
        // a representative has to be compared.
        from += QStringLiteral(" JOIN TEKLIF T ON T.FISNO=H.FISNO");
        f.equals(QStringLiteral("T.HAZIRLAYAN"), QStringLiteral("HAZIRLAYAN"), r.Temsilci.trimmed());
    }
    Params p = f.params;
    p.push_back({QStringLiteral("ADET"), n});
    // Null quantities count as 0, and STOKKOD settles equal sums: with sums of 5, 5 and 3 and a
    // limit of 1, the lower code of the two fives is kept.
    return {QStringLiteral("SELECT SUM(COALESCE(H.MIKTAR,0)) AS MIKTAR, H.STOKKOD, S.CINSI, S.ACIKLAMA, S.SGRUP1, S.BIRIM") + from
                + QStringLiteral(" WHERE 1=1") + f.sql
                + QStringLiteral(" GROUP BY H.STOKKOD, S.CINSI, S.ACIKLAMA, S.SGRUP1, S.BIRIM"
                                 " ORDER BY SUM(COALESCE(H.MIKTAR,0)) DESC, H.STOKKOD LIMIT :ADET"),
            p};
}

QString enCokTeklifDizayni(const QString& Tur)
{
    if (Tur == QLatin1String("ENCOKSATILAN")) return QStringLiteral("R_ENCOKSATILAN");
    if (Tur == QLatin1String("HICSATILMAYAN")) return QStringLiteral("R_SATILMAYANURUNLER");
    return QStringLiteral("R_ENCOKTEKLIFVERILEN");
}

Tfencokteklif::Tfencokteklif(QWidget* parent) : StockQueryForm("fencokteklif", QStringLiteral("En Çok Teklif Verilen Ürünler"), parent)
{
    std::tie(edTarih1, edTarih2) = panel->addDates(QStringLiteral("Tarih"), "edTarih1", "edTarih2");
    edStokGrup = panel->addCode(QStringLiteral("Stok Grup Kodu"), "edStokGrup", stokOzelKodArama("SGRUP"));
    edSayi = new QLineEdit(this);
    edSayi->setObjectName(QStringLiteral("edSayi"));
    edSayi->setValidator(new QIntValidator(0, 999999, edSayi));
    edSayi->setMaximumWidth(80);
    panel->addRow(QStringLiteral("Listelenecek Kayıt Sayısı"), edSayi);
    edTemsilci = panel->addCode(QStringLiteral("Müşteri Temsilcisi"), "edTemsilci",
                                {.table = QStringLiteral("PERS"), .key = QStringLiteral("PKODU"),
                                 .filter = QStringLiteral("SATELEMAN='E'")});
    lblNot = new QLabel(this);
    lblNot->setObjectName(QStringLiteral("lblNot"));
    lblNot->setWordWrap(true);
    addBelowPanel(lblNot);
    resize(520, 300);
}

EnCokTeklifIstegi Tfencokteklif::istek() const
{
    // The values are positional and must keep the field order of EnCokTeklifIstegi.
    return {encokteklifTuru, edTarih1->date(), edTarih2->date(), edStokGrup->text(), edTemsilci->text(), edSayi->text()};
}

void Tfencokteklif::FormShow()
{
    const QDate bugun = session().OturumTarihi.date();
    // The range is preset to the whole month of the session date: 15 February 2024 gives 1 to 29
    // February.
    edTarih1->setDate(QDate(bugun.year(), bugun.month(), 1));
    edTarih2->setDate(QDate(bugun.year(), bugun.month(), bugun.daysInMonth()));
    if (encokteklifTuru == QLatin1String("ENCOKSATILAN")) {
        setWindowTitle(QStringLiteral("En Çok Satılan Ürünler"));
        lblNot->setText(QStringLiteral("Bu raporda, \"Teslim Edilen\" işaretli olan tekliflerin stokları listelenir."));
    } else if (encokteklifTuru == QLatin1String("HICSATILMAYAN")) {
        setWindowTitle(QStringLiteral("Hiç Satılmayan Ürünler"));
        lblNot->setText(QStringLiteral("Bu raporda, hiç teklif verilmeyen stoklar listelenir."));
    } else {
        setWindowTitle(QStringLiteral("En Çok Teklif Verilen Ürünler"));
        lblNot->clear();
    }
}

void Tfencokteklif::ToolButton3Click()
{
    // The query for never offered stocks has no MIKTAR column, so none is named for it.
    const bool siralama = encokteklifTuru != QLatin1String("HICSATILMAYAN");
    loadRows(sonuc, dbDeri().connection(), enCokTeklifSorgusu(istek()),
             siralama ? QStringList{QStringLiteral("MIKTAR")} : QStringList{});
    printDesign(enCokTeklifDizayni(encokteklifTuru), sonuc, {{QStringLiteral("BASLIK"), windowTitle()}});
}

void encokteklifAc(const QString& Tur)
{
    // Set before FormShow, which picks the title and note from it; that title is later printed as
    // BASLIK.
    encokteklifTuru = Tur;
    Tfencokteklif form;
    form.FormShow();
    showModal(QStringLiteral("Tfencokteklif"), form, fencokteklif);
}

} // namespace vx
