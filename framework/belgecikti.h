#pragma once
// A document's outputs as handlers of its operations menu: the print, form design, Excel,
// Excel design and Word output of the header, its lines and its account card; the account's
// card, the line's stock info; the mail, SMS and fax to the header's account.
#include "core/db/paramlist.h"
#include "core/worddocument.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace vx {

class Database;
class DataSet;
class QueryDataSet;
class TDokYonet;
class TfBaseFormDBM;

// One print or Excel output as the print engine gets it.
struct BelgeCiktisi {
    QString tasarim{}; // the layout's code ("F_TEK1")
    DataSet* satirlar = nullptr;
    DataSet* baslik = nullptr;
    DataSet* kart = nullptr;
    QString kartKodu{}; // the account `kart` stands on (its key field KODU)
    QString dosyaAdi{}; // Excel: the proposed file name
    double no = 0;      // Excel: the document's number, its link in BELGE
    QString mail{};     // Excel: the address of the mail way
    QWidget* form = nullptr;
    // The datasets the layout names; empty: the form's own (printOwnerOf).
    NamedDataSetList sahipVerileri{};
    QString rapNo{}; // the print's layout number; empty: the layout's own
    QString kartAnahtari = QStringLiteral("KODU"); // the key field of `kart`
};

// The print engine behind the outputs (FormYazdir, ExcelDokumAl); the business side gives it.
struct CiktiMotoru {
    std::function<void(const BelgeCiktisi&)> yazdir, excel;
    // A sales price of an item picked from its card (none: refused or cancelled).
    std::function<std::optional<std::pair<double, QString>>(Database&, const QString& stokKod)> fiyatSec;
};

// Which output runs (BelgeCiktiTanimi::kayitliBaslik).
enum class CiktiTuru { Yazdir, Dizayn, Excel, Word };

// What a document's outputs read.
struct BelgeCiktiTanimi {
    const CiktiMotoru* motor = nullptr;
    DataSet* baslik = nullptr;
    DataSet* satirlar = nullptr;
    // The account card, read at the header's KODU before each output and design when
    // `kartOkunur` (its statement the document's).
    QueryDataSet* kart = nullptr;
    bool kartOkunur = true;
    // Whether an output (not a design) runs (none: always), and what it does first.
    std::function<bool()> hazir{};
    std::function<void()> once{};
    // The Excel and Word file name; the document's number (Word's as it is, Excel's as a
    // number when `excelNo`, else 0, the Excel design's as text); the mail address (none:
    // the card's EMAIL).
    std::function<QString()> dosyaAdi{};
    std::function<QVariant()> no{};
    bool excelNo = true;
    std::function<QString()> mail{};
    NamedDataSetList sahipVerileri{};
    // The document list read again after an Excel or Word output (may be null).
    TDokYonet* dokumanlar = nullptr;

    // --- Where a document's outputs differ (each default keeps the outputs above) ---
    // The designs too only when `hazir` passes (what `once` does is not done for them).
    bool tasarimdaHazir = false;
    // The list mode the Excel design opens in.
    int excelTasarimModu = 0;
    // The Word file's own name (none: `dosyaAdi`).
    std::function<QString()> wordDosyaAdi{};
    // The stock info takes the line's code trimmed and opens nothing for a blank one.
    bool stokKoduKirpilir = false;
    // The named datasets the Word template finds after the form's (empty: none).
    NamedDataSetList wordVerileri{};
    // The print's layout number (empty: the layout's own); the header's KODU trimmed.
    QString rapNo{};
    bool koduKirpilir = false;
    // The header the outputs and designs get in place of `baslik`, read for each after `once`
    // (none: `baslik`); without one the output does not run.
    std::function<DataSet*(CiktiTuru)> kayitliBaslik{};

    // --- Outputs standing on an account of the caller's ----------------------------------
    // The account the outputs and the card stand on (none: the header's KODU), the key field
    // of `kart` the layouts find it by, the card's parameters when it is read (none: KODU, the
    // account) and the design list's other number (none: 0).
    std::function<QString()> kartKodu{};
    QString kartAnahtari = QStringLiteral("KODU");
    std::function<Params()> kartParametreleri{};
    std::function<double()> digerNo{};
    // The stock documents' ways: the account card opened for a blank KODU too; the file name,
    // number and mail asked for the Excel and Word outputs only.
    bool bosKodKartAcar = false;
    bool adlarExceldeOkunur = false;
};

// The account as the composers get it: the single recipient with the account's name, mail
// address, mobile and fax number, and its card kind.
struct HesapIletisim {
    QString kodu, firma, email, ceptel, fax, ckp;
};
HesapIletisim hesapIletisimOku(Database& db, const QString& Kodu);
// The composers with the account as the single recipient, card type "K", linked to the
// quotation (TeklifNo) or the order (SipNo).
void hesabaMail(QWidget* Sahip, const HesapIletisim& h, const QString& Konu, double TeklifNo, double SipNo);
void hesabaSms(QWidget* Sahip, const HesapIletisim& h, const QString& Metin, double TeklifNo, double SipNo);
void hesabaFaks(QWidget* Sahip, const HesapIletisim& h, double TeklifNo, double SipNo);

// The handlers of a document's output entries (`Islem::calistir`); kept by the form.
class BelgeCiktilari {
public:
    BelgeCiktilari(TfBaseFormDBM& form, BelgeCiktiTanimi tanim);

    // The layout `tasarim` printed, its design list (`excel`: with the file name and number),
    // the Excel workbook of `tasarim`, the Word output.
    std::function<void()> yazdir(const QString& tasarim);
    std::function<void()> formDizayn(const QString& tasarim, bool excel = false);
    std::function<void()> excel(const QString& tasarim);
    std::function<void()> word();
    // The header's account on the account card of type `tip` (empty: the account's own CKP).
    std::function<void()> cariKart(const QString& tip = QString());
    // The stock info of the current line's item.
    std::function<void()> stokBilgi();
    // A sales price of the line's item picked into its FIYAT and DOVKOD (set while `koruma`
    // is on), then `sonra` with the price.
    std::function<void()> stokFiyati(bool& koruma, std::function<void(double)> sonra = {});
    // The document list on `sayfa`: the header's FISNO and KODU as `belgeAlanlari` of BELGE,
    // `kenar` its margin; read again after an Excel or Word output.
    TDokYonet* dokumanSayfasi(QWidget& sayfa, const QString& belgeAlanlari, int kenar);
    // The composers with the header's account, when the document is ready for its outputs.
    void mail(const QString& Konu = QString(), double TeklifNo = 0, double SipNo = 0);
    void sms(const QString& Metin = QString(), double TeklifNo = 0, double SipNo = 0);
    void faks(double TeklifNo = 0, double SipNo = 0);
    // The Word output with the datasets its template names: `veriler` read once the output
    // runs (after `hazir` and `once`).
    std::function<void()> word(std::function<NamedDataSetList()> veriler);
    // The account of the header's `alan`, trimmed, on the account card of type `tip`; nothing
    // while the header shows no record or the field is blank.
    std::function<void()> hesapKarti(const char* alan, const QString& tip);

    BelgeCiktiTanimi tanim;

private:
    QString kodu() const;
    void kartOku();
    // Before an output: false when it does not run.
    bool hazirla(CiktiTuru tur = CiktiTuru::Yazdir);
    BelgeCiktisi istek(const QString& tasarim);
    BelgeCiktisi istek(const QString& tasarim, bool excelIcin);
    TfBaseFormDBM& m_form;
    DataSet* m_baslik = nullptr; // the header of the output in hand
};

} // namespace vx
