#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"

#include <QStringList>

class QAction;

namespace vx {

class Database;

// The cost print's numbers: one unit cost per line (in the product's cost currency) and
// their total, from the line quantities and the parameter "URECIKMALIYET".
struct ReceteMaliyeti {
    QString dovKod;          // STOK.MALPCNS of the product
    QList<double> maliyetler; // ADET × unit cost, per line in order
    double toplam = 0;
};
ReceteMaliyeti receteMaliyetiHesapla(Database& db, const QString& urunKod, DataSet& satirlar, const QDateTime& tarih);

// "Üretim Reçeteleri": a recipe RECM with its component lines RECH, kept by RREFNOM.
class Tfrecete : public Tfmastdet2 {
    Q_OBJECT
public:
    explicit Tfrecete(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    TableDataSet recm, rech;
    QueryDataSet stokm; // the product's card
    QueryDataSet stokh; // the cards of the lines' components

    QAction *Kopyasnolutur1, *Recete1, *ReceteMaliyet1, *ExcelDokumu1, *IsEmri1, *ExcelFormDizayni1;

    void MasterShow() override;
    void KopyasiniOlustur();
    void ReceteYazdir(bool maliyetli);
    void ExcelDokumuClick();
    void ExcelFormDizayniClick();
    void IsEmriClick();
    // Leaving the component or name column of a line: the unit of the card, then the line
    // is posted so that its checks point to what is missing.
    void satirSutunundanCikildi(const QString& alan);
    void DBGrid2EditButtonClick(const QString& alan);

protected:
    void dSetNewRecord() override;
    void saveQuestions() override;
    void dSetBeforePost() override;
    void deleteQuestions() override;
    bool FormClose() override;

private:
    void rechBeforePost();
    void rechNewRecord();
    void urunDegisti(Field& f);
    void satirStoklariOku();
    void sutunaGit(const QString& alan);
    std::unique_ptr<QueryDataSet> stokVerisi();
    QString m_okunanKodlar;
    bool m_icGuncelleme = false;
    SatirKaynagiBirakilir m_satirKaynagi{dSourceh}; // the last member
};

// Opens the recipe form: query dialog first, new record, fixed condition, list hidden ("1"),
// the values the condition names (bound).
Tfrecete* receteAc(bool SorguModu, bool YeniKayit, const QString& SabitFiltre, const QString& Diger,
                   const QString& ListeGizle, const Params& Parametreler = {});

void declareRecete();

} // namespace vx
