#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/belgecikti.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"
#include "orders/ortakbelge.h"

class QAction;
class QToolButton;

namespace vx {

class TDokYonet;

// "Fiyat Talep": price requests of an account and one of its contacts; the header is the
// FIYATTALEP row, the lines are held in memory and written again as a whole at each save.
class Tffiyattalep : public TalepSatirFormu {
    Q_OBJECT
public:
    explicit Tffiyattalep(QWidget* parent = nullptr);
    ~Tffiyattalep() override;
    static const FormDeclaration& declaration();

    TableDataSet fiyattalep;
    TableDataSet fiyattaleph; // the lines, a declared detail the form writes as a whole
    QueryDataSet yetkili, pers, doviz, kart;
    TDokYonet* DokYonet1 = nullptr;
    QWidget* tsDokuman = nullptr;
    QAction *TeklifYazdir1, *TeklifFormDizayn1, *CariKart1, *StokBilgi1, *StokFiyatBilgi1, *ExcelDokumu1,
        *ExcelFormDizayni1, *WordDokumu1;
    BelgeCiktilari cikti;

    void MasterShow() override;
    void TabSheet1Show() override;
    // The line's column changed (a value typed, a code chosen).
    void edtcolumn_exit(const QString& Alan, const QVariant& Deger);
    void fiyattalephBIRIMChange();
    void fiyattalepEVRAKNOChange();
    void SatirlariKaydet();
    // The lines of the request on screen read again, with their products.
    void SatirlariYukle();
    // The file name of the Excel and Word outputs (FTADOCFMT), made safe.
    QString dosyaAdi() const;
    // The contact's mail, else the account's first, else its second.
    QString mailAdresi() const;


protected:
    void dSetNewRecord() override;    // fiyattalepNewRecord
    void saveQuestions() override;    // fiyattalepBeforePost, the checks
    void dSetBeforePost() override;   // fiyattalepBeforePost, the revision copy
    void writeDetail() override;      // fiyattalepBeforePost, the lines
    void dSetAfterPost() override;
    void dSetAfterCancel() override;
    void belgeyiSil(Database&, double) override; // the lines, after the links
    void dSetAfterDelete() override;
    void adjustPolicy(RecordCyclePolicy& p) override;

private:
    void fiyattalephNewRecord();
    void satirIzgarasiniKur();
    QString bas(const char* alan) const;
    void birimFiyati(const QString& Birim);
    bool m_yeni = false;
};

// The query dialog first, new-record mode, a fixed condition, list hidden ("1").
Tffiyattalep* fiyattalepAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, const QString& ListeGizle);
void declareFiyatTalep();

} // namespace vx
