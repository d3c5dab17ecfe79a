#pragma once
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"
#include "stock/fiyatguncellemeislem.h"

class QLabel;
class QAction;

namespace vx {

class DataGrid;

// "Fiyat güncelleme": price-update lists of the material cards. The header is the form's
// record, the lines an in-memory table shown below it and written with the header; an
// applied list is frozen.
class Tffiyatguncelleme : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tffiyatguncelleme(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    DataSet lines; // the lines of the list on the entry page (the columns of FGUNCELLEH)
    DataGrid* cxGrid1 = nullptr;
    QLabel* lblSonraki = nullptr; // the "XXX" label of the screen: the next applied list
    QToolButton* sbIslemler = nullptr;
    QMenu* ppIslemler = nullptr;
    QAction *Excelmport1 = nullptr, *StoklaraUygula1 = nullptr, *Yardm1 = nullptr;
    PriceListFilter Filtre;

    void MasterShow() override;
    void griddoldur();
    void satfiyathesapla();
    void masraf_kar_ekle(const PriceListFilter& filtre, bool yeniKayit);
    void yenikayitekle(const PriceListFilter& filtre);
    void sonrakiuygulamagoster();
    bool satisFiyatiExcelden() const;
    bool uygulandi() const;

    void btnyeniClick() override;
    void btncancelClick() override;
    void TabSheet1Show() override;
    void Excelmport1Click();
    void StoklaraUygula1Click();
    void Yardm1Click();

protected:
    void dSourceStateChange() override;
    void dSetNewRecord() override;
    void dSetAfterEdit();
    void dSetBeforePost() override;
    void dSetBeforeDelete() override;
    void deleteQuestions() override;
    bool unsavedChanges() override;
    void MONTAJChange();
    void MASRAFChange();
    void KARChange();

private:
    void applyColumnRules();
    bool m_yeniKayitIzni = false;
    bool m_linesChanged = false;
    bool m_yeniBasliyor = false; // a new list is being started: the list row shown is not edited
};

Tffiyatguncelleme* fiyatguncellemeAc(bool OzelListe, bool YeniKayitModu, const QString& SabitFiltre,
                                     const QString& Diger = QString());
void declareFiyatguncelleme();

} // namespace vx
