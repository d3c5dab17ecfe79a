#pragma once
#include "stock/stokanalizformu.h"

#include <QStringList>

class QComboBox;
class QDateEdit;

namespace vx {

class QueryDataSet;
class TaComboEdit;

// The month column of a month number (1 to 12); any other number gives "ARALIK".
QString AyAdi(int Ay);

// "A" counts purchases less returns given; any other kind sales less returns received.
struct AylikTurler {
    QString arti, eksi;
};
AylikTurler aylikTurler(const QString& Tur);

enum class AylikSatirBazi { Stok, Cari, CariGrup };

// What one run of a monthly distribution selects; ranges are used end by end, each when
// filled.
struct AylikDagilimIstegi {
    QString tur;       // "S" or "A"
    int yil = 0;
    AylikSatirBazi baz = AylikSatirBazi::Stok;
    bool miktar = true; // per item: MIKTAR × BCARPAN, else NETTUTAR (always for accounts)
    QString temsilci;   // PKODU of the document header
    QString depo, stokKod1, stokKod2, stokGrup;   // per item
    QString cariKod1, cariKod2, cariGrup;         // per account (the code range not for groups)
};

// The row key (STOKKOD and CINSI, KODU and FIRMA, or GRKOD), the twelve months and TOPLAM:
// the counted kind less the subtracted one; a row needs a line of the counted kind.
StockReportSql aylikDagilimSorgusu(const AylikDagilimIstegi& r);

inline constexpr auto kAylikStokDizayn = "stok_ayliksatisrap";
inline constexpr auto kAylikCariDizayn = "stokayliksatisrap_cari";
inline constexpr auto kAylikCariGrupDizayn = "stokayliksatisrap_carigrup";

// The twin query windows of the monthly distributions: the year, the salesperson and the
// report printed with its year and title.
class AylikDagilimFormu : public StockQueryForm {
    Q_OBJECT
public:
    AylikDagilimFormu(const char* name, QWidget* parent);
    ~AylikDagilimFormu() override;

    QString Tur;
    QDateEdit* DateEdit1;  // "Yıl"
    QComboBox* ComboBox1;  // "Rapor Türü"
    TaComboEdit* edTemsilci; // "Müşteri Temsilcisi"
    QueryDataSet* rapor() const { return m_rapor.get(); }

    void ToolButton3Click() override;

protected:
    // The year and the salesperson rows, after the form's own filters.
    void ortakAlanlar(const QStringList& raporTurleri);
    virtual AylikDagilimIstegi istek() const = 0;
    virtual QString dizayn() const = 0;
    virtual QString baslik() const = 0;
    // The title the report prints.
    virtual QString raporBasligi() const { return baslik(); }
    void yilAyarla();

private:
    std::unique_ptr<QueryDataSet> m_rapor;
};

// "Aylara Göre Satış Dağılımı": per item.
class Tfstok_ayliksatrap : public AylikDagilimFormu {
    Q_OBJECT
public:
    explicit Tfstok_ayliksatrap(QWidget* parent = nullptr);
    TaComboEdit* edDepo;
    TaComboEdit *edStokKod1, *edStokKod2, *edGrup;
    void FormShow();
    AylikDagilimIstegi istek() const override;

protected:
    QString dizayn() const override;
    QString baslik() const override;
};

// Per account or per account group.
class Tfstok_aylikrap_cari : public AylikDagilimFormu {
    Q_OBJECT
public:
    explicit Tfstok_aylikrap_cari(QWidget* parent = nullptr);
    TaComboEdit *edCari1, *edCari2, *edGrup;
    void FormShow();
    // "Cari Grup Kod Bazlı" empties and disables the account range.
    void ComboBox1Click();
    AylikDagilimIstegi istek() const override;

protected:
    QString dizayn() const override;
    QString baslik() const override;
    QString raporBasligi() const override;
};

// The forms while their open routines show them.
extern Tfstok_ayliksatrap* fstok_ayliksatrap;
extern Tfstok_aylikrap_cari* fstok_aylikrap_cari;
void stok_ayliksatrapAc(const QString& Tur);
void stok_aylikrap_cariAc(const QString& Tur);

} // namespace vx
