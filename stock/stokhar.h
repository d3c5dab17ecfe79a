#pragma once
#include "framework/kodtablosu.h"
#include "core/dataset/dbdataset.h"

class QAction;

namespace vx {

// Amounts of a movement row from MIKTAR, FIYAT, DOVKUR (and INDIRIM): TUTAR, TUTARTL,
// NETTUTAR, NETFIYAT, NETTUTARD, NETFIYATD, INDIRIMD, rounded to the money decimals.
void stokharTutarHesapla(DataSet& row);

// "Stok Hareket": single purchase and sale rows of STOKHAR without a document, a row with
// a counter depot kept as a transfer pair. Every movement is listed; only rows of source
// "S" are saved or deleted here.
class Tfstokhar : public TfKodKarti {
    Q_OBJECT
public:
    explicit Tfstokhar(QWidget* parent = nullptr);
    ~Tfstokhar() override;
    static const FormDeclaration& declaration();

    TableDataSet stokhar;
    DataSet tmpTopSerino; // the serial numbers of the current row
    bool FiyatKorumasi = false; // on while the last price writes its fields

    QAction *CariKart1, *StokBilgi1, *SeriNoListesi1;

    void MasterShow() override;
    void TutarHesapla();
    void CariKart1Click();
    void StokBilgi1Click();
    void SeriNoListesi1Click();

protected:
    void dSetNewRecord() override;
    void saveQuestions() override;
    void dSetBeforePost() override;
    void deleteQuestions() override;
    void dSetBeforeDelete() override;
    void stokharBeforeDelete();
    void dSetAfterCancel() override;
    void dSetAfterDelete() override;
    void TabSheet2Show() override;

private:
    void SonFiyat();
    void DOVKODChange();
    void seriNolariOku();
    // The twin rows of this row (or the main row of a twin) and their serial numbers.
    void ikizSil();
    QString text(const char* field) const;
    double number(const char* field) const;
    void set(const char* field, const QVariant& v);
};

// Opens the movements: the query dialog first, the fixed condition, "1" hides the list.
Tfstokhar* stokharAc(bool SorguModu, const QString& SabitFiltre, const QString& ListeGizle,
                     const Params& Parametreler = {});

// The form in the form registry and the open-routine seam (menu "0901", the report drill-down).
void declareStokhar();

} // namespace vx
