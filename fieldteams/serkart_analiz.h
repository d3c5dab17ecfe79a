#pragma once
#include "core/cubeseam.h"
#include "core/dataset/dataset.h"
#include "stock/stokanalizformu.h"

#include <QDate>
#include <QList>
#include <QString>

namespace vx {

class Database;
class TaComboEdit;
class TaDateEdit;

// One category of a chart of the statistics sheet: CKP the category, ADET the value.
struct IstatistikSatiri {
    QString CKP;
    double ADET = 0;
};

// The figures and chart rows of an authorised service (blank: all) and a customer region
// (blank: all). The service filter is the row's YSKODU; the region filter the region of
// the row's customer, except on the state chart, where it is the service's own region.
struct YetkiliServisIstatistik {
    int MusteriAdedi = 0, CihazAdedi = 0, PersonelAdedi = 0, ServisAdedi = 0;
    int KonuAdedi = 0, SonuclanmayanKonu = 0;
    double GenelKonuYuzde = 0, MusteriKonuYuzde = 0;
    QList<IstatistikSatiri> ServisYillari, TakipKodlari, OgrenimDurumlari, KonuYillari, DenetlemePuanlari;
};
YetkiliServisIstatistik yetkiliServisIstatistik(Database& db, const QString& YSKODU, const QString& BOLGEKOD);

// "Yetkili Servis: S1  Bölge Kodu: B1", each part only when given.
QString yetkiliServisBasligi(const QString& YSKODU, const QString& BOLGEKOD);

// The service's checklist answers (KARTSORU); empty without a service code.
void kontrolSorulariOku(DataSet& d, Database& db, const QString& YSKODU);

// The printed sheet "serkart_analiz": the checklist, one data set per chart, the charts
// as pictures, the title and the figures as typed parameters.
class YetkiliServisBaskisi {
public:
    YetkiliServisBaskisi(Database& db, const QString& YSKODU, const QString& BOLGEKOD);
    RaporYazdirIstegi istek();
    YetkiliServisIstatistik Istatistik;
    DataSet kontrol, servisYillari, takipKodlari, ogrenim, konuYillari, denetleme, grafikler;

private:
    QString m_baslik;
    bool m_servisVar = false;
};

// "Yetkili Servis Firma İstatistikleri".
class Tfserkart_analiz : public StockQueryForm {
    Q_OBJECT
public:
    explicit Tfserkart_analiz(QWidget* parent = nullptr);

    TaComboEdit *edtYSKODU, *edtBOLGEKOD;

    void MasterShow();
    void ToolButton3Click() override;
};

Tfserkart_analiz* serkart_analizAc(const QString& YSKODU);

// The slips that have left the dispatch board, with their authorised service, for the
// pivot: AFIS, KODU, TEKN, TEKN2, ARZKOD, YSKODU (blank for none), TAKIPKODU, YIL, AY.
// The dates bound the service date when either is set.
StockReportSql servisPerformansSorgusu(Database& db, const QString& YSKODU, const QDate& Tarih1, const QDate& Tarih2);

// "Servis Performans Değerlendirme".
class Tfyseranalizsor : public StockQueryForm {
    Q_OBJECT
public:
    explicit Tfyseranalizsor(QWidget* parent = nullptr);
    ~Tfyseranalizsor() override;

    TaComboEdit* edtYSKODU;
    TaDateEdit *edtTarih1, *edtTarih2;

    void MasterShow();
    void ToolButton3Click() override;
    DataSet* sorgu() const { return m_sorgu.get(); }

private:
    std::unique_ptr<DataSet> m_sorgu;
};

} // namespace vx
