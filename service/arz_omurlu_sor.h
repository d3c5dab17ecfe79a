#pragma once
#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "framework/reportform.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <memory>

class QGroupBox;
class QLabel;
class QToolButton;

namespace vx {

class TaComboEdit;
class TaDateEdit;

// A code range of the query form as typed.
struct OmurluAralik {
    QString bas, son;
};

// What the life-limited parts lists select: kind "K" (due parts), "L" (all) or "I" (all, with
// the need and balance columns).
struct OmurluSorguFiltre {
    QString Tur;
    OmurluAralik Kodu;                     // a blank upper end is "ZZZZZZZZZZZZZZZ"
    QDate SonGidTar1, SonGidTar2;          // last visit, each end alone
    QDate BakTar1, BakTar2;                // change-date window of kind "K"; empty: the working date
    QDate MonTar1, MonTar2;                // installation date, each end alone
    OmurluAralik UKodu, Marka, Mod, Sistem, ArzKod, BolgeKod, Semt, Sehir, Durum; // a blank end is the empty text
    QString OzelKod1, OzelKod2, OzelKod3, OmurKod;
    QString EkipNo;                        // the field team: the customers of its slips
    QDate Oturum;                          // the working date
};

struct OmurluSorgu {
    QString sql;      // one chunk: :VX_N rows from :VX_O, the columns of the sales left null
    QString sonraki;  // the :VX_N rows after the part :VX_K1 (customer), :VX_K2 (system), :VX_K3 (life code)
    QString satislar; // per part from :VX_A1..:VX_A3 to :VX_B1..:VX_B3: its key, units sold, latest price
    QString countSql; // the number of the same rows
    Params params;
    // The dictionary's type and width of the tables' columns read, by name.
    struct Alan {
        QString ad;
        QChar tip;
        int boy = 0;
    };
    QList<Alan> alanlar;
};

// The upper end of a customer range left blank.
inline constexpr auto kOmurluUstKod = "ZZZZZZZZZZZZZZZ";

// The selected parts with every column of the part, its account and its system (a name once,
// in that order) and the computed columns TDURUM, FLG_GBITTAR ("E" when the warranty ended
// before the working date) and NUMSON2; XOMURKODACIK (the life code's text, read once per
// code) and SATADET, FARKNUM, IHTIYAC, BAKIYE and SATFIYAT2 are worked out by the result set,
// the latter from one read of the sales of a chunk's parts.
// Ordered by customer, system and life code. Throws a refusal for a field team that is not a
// number.
OmurluSorgu omurluSorgusu(Database& db, const OmurluSorguFiltre& f);

// The need and balance columns of one part from its readings and its sales (SATADET: the
// units sold, without the unit factor; SATFIYAT2: the item price of the latest sale).
struct OmurluHesap {
    qint64 SATADET = 0, FARKNUM = 0;
    double IHTIYAC = 0, BAKIYE = 0;
};
OmurluHesap omurluHesap(qint64 NUMSON2, qint64 DEGISIMNO, qint64 DEVIRNO, qint64 ORTOMUR, double satilan);

// The result set of the query form: read in chunks (a chunk after the one before it from
// the last part's key), the count from the bare join.
class OmurluSonuc : public QueryDataSet {
public:
    explicit OmurluSonuc(Database* db);
    QString CountSQL;
    QString SonrakiSQL, SatisSQL;
    // Runs the selection anew (the lists on this set show the new rows); the columns take the
    // dictionary's types, so dates show as dates on every engine.
    void ac(const OmurluSorgu& s);

protected:
    void doOpen() override;
};

// "Ömürlü Malzeme Kontrol Listesi" and its two sister lists: the filters of the life-limited
// parts and the recomputation of every part.
class Tfarz_omurlu_sor : public ReportForm {
    Q_OBJECT
public:
    explicit Tfarz_omurlu_sor(QWidget* parent = nullptr);
    ~Tfarz_omurlu_sor() override;

    QString Tur;    // "K", "L" or "I"
    QString EkipNo; // handed over by the field-team job list

    TaComboEdit *Edit1, *Edit2;                   // customer
    TaDateEdit *eSonGidTar1, *eSonGidTar2;        // last visit
    TaDateEdit *eBakTar, *eBakTar2;               // change date
    TaDateEdit *eMonTar1, *eMonTar2;              // installation
    TaComboEdit *Edit15, *Edit16, *Edit17, *Edit18, *Edit19, *Edit20, *Edit21, *Edit22, *Edit23, *Edit24, *Edit25,
        *Edit26, *Edit27, *Edit28, *Edit29, *Edit30, *Edit31, *Edit32;
    TaComboEdit *Edit3, *Edit4, *Edit5, *Edit6;   // special codes 1-3, life code
    TaComboEdit* nekipNo;
    QLabel* Label35;                              // the note under the change dates
    QGroupBox* GroupBox1;                         // "Ömürlü Malz.Liste Kontrol "
    QToolButton* btnBasla;                        // "Başla"
    QToolButton* BitBtn1;                         // "Tamam"
    QToolButton* BitBtn2;                         // "Çıkış"

    // The set every list opened from here shows; it lives while one of them does.
    std::shared_ptr<OmurluSonuc> qOtakip;

    void mastershow();
    OmurluSorguFiltre filtre() const;
    void SorguAc();
    void BitBtn1Click();
    void BitBtn2Click();
    void btnBaslaClick();
};

// Opens the query form of a kind, with a field team preset when one is given.
Tfarz_omurlu_sor* arz_omurlu_sorAc(const QString& EkipNo, const QString& Tur);

// The query form by its class name (the control list).
void declareArzOmurluSor();

} // namespace vx
