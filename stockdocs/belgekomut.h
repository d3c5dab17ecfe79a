#pragma once
#include <functional>
#include "core/seam.h"
#include "framework/belgecikti.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace vx {

class DataSet;
class Tfmastdet2;
struct PrintOwner;

// The document outputs the commands hand a document to; the print engine's by default.
using ExcelDokumAlFn = void(const QString& RKodu, const QString& RapNo, DataSet* DetayData, DataSet* MasterData,
                            DataSet* CariData, const QString& KeyField, const QString& CariKod, const QString& BelgeAdi,
                            double BelgeNo, double ProjeNo, const PrintOwner* Owner, const QString& MailAdres);
using FormYazdirFn = void(const QString& RKodu, const QString& RapNo, DataSet* DetayData, DataSet* MasterData,
                          DataSet* CariData, const QString& KeyField, const QString& CariKod, const PrintOwner* Owner,
                          const QString& Mode, int PageLength);
Seam<ExcelDokumAlFn>& belgeExcelDokumSeam();
Seam<FormYazdirFn>& belgeFormYazdirSeam();

// The stock documents' outputs through the two above, the form and its datasets the layout's,
// the account query as "KART".
const CiktiMotoru& stokCiktiMotoru();
PrintOwner kartliCiktiSahibi(QWidget* form, DataSet* satirlar, DataSet* baslik, DataSet* kart);

// The commands the stock-document form and the waybill form share, on the form's header,
// lines and account query. The kind code and VAT rate of the totals are read at each call
// (the forms set them in MasterShow).
class BelgeKomutlari {
public:
    BelgeKomutlari(Tfmastdet2& form, DataSet& baslik, DataSet& satirlar, DataSet& kart, const QString& turKodu,
                   const int& kdv);

    // The header's number and description fields (an order's are SIPNO and SIPACIK).
    QString NoAlani = QStringLiteral("FISNO");
    QString AciklamaAlani = QStringLiteral("FISACIK");
    // Purchase prices for the price pick; unset: a "G" header.
    std::function<bool()> AlisFiyati;

    // The document as an Excel workbook of design `tasarim` under `dosyaAdi`, mailed to `mail`.
    void excelDokumu(const QString& tasarim, const QString& dosyaAdi, const QString& mail);
    // The design list of an Excel design: `excel` hands the file name and the document number.
    void tasarimListesi(const QString& tasarim, bool excel, const QString& dosyaAdi);
    void yazdir(const QString& tasarim);
    // The account card of the header's KODU alone.
    void cariKart();
    // The same for another account field of the header (NAKLFIRMA ...).
    void cariKart(const char* alan);
    // The stock status of the current line's item; nothing for a line without one.
    void stokKart();
    // A dated price of the line's item into the line: purchase prices for a "G" header,
    // sale prices otherwise, each under its sub-right (nothing without it).
    void stokFiyatBilgi();
    void kdvTevkifati();
    // The cost window for the kinds `turler` ("Satış işlemi değil" for others), under the
    // sub-right STOK_MALIYETLST of the form's module.
    void maliyetler(const QStringList& turler, const QString& baslik, const QString& cagiran);
    // A shelf of DEPORAFVIEW holding the line's item into its RAFKODU.
    void rafKoduBakiye();
    void araToplamDegisim();
    void barkodGirisi();
    // A stored text of TEKLIFNOT into the header's FISACIK.
    void aciklamaListesi();
    void toplamlar();
    // The form and its datasets for the outputs, the account query as "KART".
    PrintOwner sahip() const;

private:
    QString baslikMetni(const char* alan) const;
    bool satirVar() const;
    Tfmastdet2& m_form;
    DataSet& m_baslik;
    DataSet& m_satirlar;
    DataSet& m_kart;
    const QString& m_turKodu;
    const int& m_kdv;
};

} // namespace vx
