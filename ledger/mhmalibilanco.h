#pragma once
#include "core/raporyazdir.h"
#include "core/dataset/dataset.h"
#include "ledger/mhmalitablo.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vx {

class Database;

// One computed line of a statement side (tmpBlnA, tmpBlnB): the template line's texts and
// its amount; an empty amount is one that is missing or zero.
struct MaliSatir {
    QString ACIKLAMA;
    std::optional<double> O1, O2, O3, D1, D2, D3, BAKIYE;
    int SIRA = 0;
    QString RAPORKODU, ALT, ISLEMTURU;
    int RAPGOSTER = 0;
};
using MaliSatirlar = std::vector<MaliSatir>;

// Local-currency debit and credit of one main account in the four windows the amount kinds
// read: the period, before its start, up to its end, and the opening vouchers ("51").
struct MaliHesapToplami {
    double donemBorc = 0, donemAlacak = 0;
    double onceBorc = 0, onceAlacak = 0;
    double sonBorc = 0, sonAlacak = 0;
    double acilisBorc = 0, acilisAlacak = 0;
};

// The ledger's sums for one statement, read in one grouped statement; the amount routines
// answer from them. The period runs from the start date's first moment to the whole end date.
struct MaliTutarlar {
    QDate bas, bit;
    QHash<QString, MaliHesapToplami> hesaplar; // by main account, upper case

    // The windows a statement reads; the lines of the others are not read at all.
    enum Pencere : unsigned { Donem = 1, Once = 2, Son = 4, Acilis = 8, Tumu = 15 };
    // Only the lines of the main accounts given are read (all lines without a list).
    static MaliTutarlar oku(Database& db, const QDate& bas, const QDate& bit, const QStringList* anaHesaplar = nullptr,
                            unsigned pencereler = Tumu);
    MaliHesapToplami hesap(const QString& anaHesap) const { return hesaplar.value(anaHesap.trimmed().toUpper()); }
    // The main accounts from `ilk` to `son`, both included; one account when `son` is empty.
    MaliHesapToplami aralik(const QString& ilk, const QString& son) const;
};

// The amount of a main account by its character ("Borç", "Alacak") and amount kind over the
// period; none when the kind needs a character the line does not have.
std::optional<double> mhMaliTutarOku(const MaliTutarlar& t, const QString& AnaHesap, const QString& Karakter,
                                     const QString& TutarTuru,
                                     const QString& AnaHesap2 = QString());
// The balance by character at the start: January takes every opening voucher, any other month
// the lines before the start date.
std::optional<double> mhMaliDonemBasiBakiye(const MaliTutarlar& t, const QString& AnaHesap, const QString& Karakter,
                                     const QString& AnaHesap2 = QString());
// The balance by character up to and including the end date.
std::optional<double> mhMaliDonemSonuBakiye(const MaliTutarlar& t, const QString& AnaHesap, const QString& Karakter,
                                     const QString& AnaHesap2 = QString());

// The five steps, in this order, on one side's template lines (in SIRA order). A line the
// computation cannot work out stops it with u4Uyari naming the line, then the silent abort.
void mhMaliSatirlariHesapla(const std::vector<MaliTabloSatiri>& Satirlar, MaliSatirlar& Set, const MaliTutarlar& t,
                            int RaporSeviyesi);
void mhMaliGrupToplamlari(const std::vector<MaliTabloSatiri>& Satirlar, MaliSatirlar& Set);
void mhMaliAraToplamlar(const std::vector<MaliTabloSatiri>& Satirlar, MaliSatirlar& Set);
void mhMaliGenelToplamlar(const std::vector<MaliTabloSatiri>& Satirlar, MaliSatirlar& Set);
void mhMaliFormulleriHesapla(const std::vector<MaliTabloSatiri>& Satirlar, MaliSatirlar& Set);

// The main accounts the account lines of a side read, each once.
QStringList mhMaliAnaHesaplar(const std::vector<MaliTabloSatiri>& Satirlar);
// Whether an account line covers a range of main accounts (HESAPKODU2 set).
bool mhMaliAralikVar(const std::vector<MaliTabloSatiri>& Satirlar);
// The windows (MaliTutarlar::Pencere) the account lines' amount kinds read for a start date.
unsigned mhMaliPencereler(const std::vector<MaliTabloSatiri>& Satirlar, const QDate& bas);

// All five steps on one side.
MaliSatirlar mhMaliTarafHesapla(const std::vector<MaliTabloSatiri>& Satirlar, const MaliTutarlar& t, int RaporSeviyesi);

// The lines of one side ("Aktif", "Pasif") of a template, in SIRA order.
std::vector<MaliTabloSatiri> mhMaliTabloSatirlariOku(Database& db, double FISNO, const QString& GRUPKODU);

// A formula's value after its references are replaced: digits, ".", "+", "-", "*", "/",
// parentheses and blanks. A number without a fraction is whole and two whole numbers divide
// as whole numbers. Throws MaliFormulHatasi with the reason.
struct MaliFormulHatasi {
    QString neden;
};
double mhMaliFormulDegeri(const QString& Ifade);
// The formula with each "[code]" replaced by the amount of the side's first line of that code.
QString mhMaliFormulYerlestir(const QString& Formul, const MaliSatirlar& Set);

// One run of a statement screen without its window: the template header, both sides
// computed on one read of the ledger, and the request handed to the report engine.
class MaliTabloRaporu {
public:
    // "BL", "GL" or "SM".
    explicit MaliTabloRaporu(const QString& Tur);
    MaliTabloRaporu(const MaliTabloRaporu&) = delete;
    MaliTabloRaporu& operator=(const MaliTabloRaporu&) = delete;

    QString Tur;
    DataSet tmpBlnA, tmpBlnB; // "frxDBDataset1", "frxDBDataset2"
    DataSet mhmalim;          // "frxDBDataset3": the template header
    QString memo9, memo10, tarih;

    // The template's header; none when there is no such template (the income statement
    // takes only a "GL" one).
    bool baslikOku(Database& db, double FISNO);
    // Both sides from the first day of `bas` to the whole last day of `bit`; the past-period
    // record (0: none) gives the previous period's text.
    void hesapla(Database& db, const QDate& bas, const QDate& bit, int RaporSeviyesi, double OncekiDonem);
    RaporYazdirIstegi istek(QWidget* Owner) const;

    // The report's name, its delivered design and its title.
    QString raporAdi() const;
    QString dizaynKodu() const;
    static QString baslik(const QString& Tur);

private:
    static void doldur(DataSet& set, const MaliSatirlar& satirlar);
};

} // namespace vx
