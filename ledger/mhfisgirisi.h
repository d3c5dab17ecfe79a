#pragma once
#include "core/dataset/dbdataset.h"
#include "core/seam.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"
#include "reporting/formyazdir.h"

#include <QString>

class QAction;
class QProgressBar;

namespace vx {

// What other ledger routines use of an open voucher form: the lines, the header and the
// switch that turns the line rules off while they fill the lines.
class MuhasebeFisi {
public:
    virtual ~MuhasebeFisi() = default;
    virtual DataSet& fisSatirlari() = 0; // mhfish
    virtual DataSet& fisBasligi() = 0;   // mhfism
    virtual void satirKurallari(bool acik) = 0;
    // A new voucher's first line while nothing has been typed into it goes, so that lines
    // put in by a routine do not follow an empty one.
    virtual void dropUntouchedFirstLine() = 0;
};

// The voucher's lines: none are read for a header without a number (a voucher being
// started, the list emptied by a delete).
class MhFisSatirlari : public TableDataSet {
public:
    using TableDataSet::TableDataSet;

protected:
    void doOpen() override;
    void doRefresh() override;

private:
    bool numarasiz() const;
};

// The voucher entry form: the header on MHFISM, its lines MHFISH a declared detail (read,
// keyed and deleted by the base) that the voucher writes back itself, as a whole.
class TfmhFisGririsi : public Tfmastdet2i, public MuhasebeFisi, public PrintDataSetsOwner {
    Q_OBJECT
public:
    explicit TfmhFisGririsi(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    TableDataSet mhfism;
    MhFisSatirlari mhfish;
    QueryDataSet qmhhesapplanview; // the account names of the lines; the chart of the print
    QueryDataSet qmhfism;          // the print: the voucher with its type's name
    QueryDataSet qmhfish;          // the print: the lines in the shape of the parameters
    QProgressBar* Gauge1 = nullptr; // the closing voucher's progress, beside TARIH
    QString FisTuru;          // the type on screen
    bool Yukleniyor = false;  // silences the line rules
    bool YeniFis = false;     // the after-post copy "I"
    double BorcToplam = 0, AlacakToplam = 0;

    QAction *FiBasm1 = nullptr, *HesapEkstreF81 = nullptr, *EntegreFiler1 = nullptr, *KopyasnOlutur1 = nullptr,
            *FaturaGirii1 = nullptr, *AlFiiOlutur1 = nullptr, *Exceldenfiaktarm1 = nullptr, *fisdizayn = nullptr;

    void MasterShow() override;
    // The lines of the voucher on screen read again, with the account names.
    void Data2Temp();
    void Temp2Data();
    void Toplamal();
    void TabSheet1Show() override;
    void btnyeniClick() override;
    void mhfisno_bosalt();
    void mhfishNewRecord();
    void edtcolumn_exit(const QString& FieldName, const QVariant& Value);
    // Appends a line with the new-line defaults and the account and amounts, without the line rules.
    void mhfishekle(const QString& HesapKodu, double Borc, double Alacak);

    void SorguAc();
    void FiBasm1Click();
    void fisdizaynClick();
    void KopyasnOlutur1Click();
    void Exceldenfiaktarm1Click();
    // The lines of the first closing voucher (type "69"), left unsaved on screen.
    void generateClosingLines();

    void HesapEkstreF81Click();
    void EntegreFiler1Click();
    void FaturaGirii1Click();
    void AlFiiOlutur1Click();

    // MuhasebeFisi
    DataSet& fisSatirlari() override { return mhfish; }
    DataSet& fisBasligi() override { return mhfism; }
    void satirKurallari(bool acik) override { Yukleniyor = !acik; }
    void dropUntouchedFirstLine() override;
    // PrintDataSetsOwner: the names the voucher layouts use.
    QList<std::pair<QString, DataSet*>> printDataSets() override;

    // The chart-list mode of the account lookup on the current line.
    QString hesapListeModu() const;
    // The position of the current line, 1 for the first (a line being added comes last).
    int satirSirasi() const;
    // An account whose first three characters are those of MUH_KASAKODU.
    static bool kasaHesabi(const QString& kod);

protected:
    void dSetNewRecord() override; // mhfismNewRecord
    void dSetBeforeEdit() override;
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void belgeKontrolu() override;
    void silmeKontrolleri() override;
    void belgeyiSil(Database&, double) override;

private:
    Field& fld(const char* f) { return mhfish.FieldByName(QLatin1String(f)); } // a field of the line
    void linesRead();
    void satirToplamlari(); // BorcToplam and AlacakToplam of the lines
    bool kaynakSor();
    bool evrakNoMevcut();
    // Line numbers drawn as one block for a generated or imported run of lines.
    void reserveLineNumbers(int count);
    // A new voucher's first line while nothing has been typed into it.
    bool untouchedFirstLine() const;
    QString m_secilenTur;
    double m_nextRef = 0;
    int m_refsLeft = 0;
    SatirKaynagiBirakilir m_satirKaynagi{dSourceh}; // the last member
};

// New-record mode, the query dialog first, a fixed condition, the list option, the owner.
TfmhFisGririsi* mhFisGirisiAc(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre,
                              const QString& ListeGizle, QWidget* Sahip);

// The routines of later ledger units the voucher form calls; until installed they do nothing.
Seam<void(const QString& HesapKodu, QWidget* Sahip)>& mhMuavinDefteriSorguAcSeam();
Seam<void(const QString& Kaynak, double FisNo, QWidget* Sahip)>& mhEntegreFislerAcSeam();

} // namespace vx
