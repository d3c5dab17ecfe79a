#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>

namespace vx {

class Database;
struct TableDef;

// The ledger account and cost centre of a movement: from its card first, then from the
// active link rules of a set (MHENTEGRE). Account and cost centre always come from the same
// place; nothing found gives two empty strings. Rules are tried lowest REFNO first.

// Set "30": the card's MUHKODU/MASMERKOD, then the rules whose KODU..KODU2 covers the
// code, then the rules of the card's group.
void mhCariHesapBul(const QString& ModulKodu, const QString& Kodu, QString& HesapKodu, QString& MasMerKod);
// Slot "50", "52", "53", "55", "56", "41", "92" or "93": the bank card's column pair of the
// slot, then the rules of set <slot> whose BKODU..BKODU2 covers the bank code.
void mhBankaHesapBul(const QString& Slot, const QString& BKodu, QString& HesapKodu, QString& MasMerKod);
// A set read by itself ("60", "61", "64", "80", "81", "84"): its active rule of the
// highest REFNO.
void mhBaglantiHesapBul(const QString& ModulKodu, QString& HesapKodu, QString& MasMerKod);
// Sets "01" to "04" with the invoice kind "Alış", "Satış", "İade alınan" or "İade
// verilen" (in any case): the stock card's pair of the kind, then the rules whose STOKKOD..STOKKOD2
// covers the code, then the rules of the card's SGRUP1.
void mhStokHesapBul(const QString& ModulKodu, const QString& StokKod, const QString& FisTuru, QString& MasMerKod,
                    QString& HesapKodu);
// Sets "70" to "73": the rule of the VAT rate.
void mhKdvHesapBul(const QString& ModulKodu, int KdvOran, QString& HesapKodu, QString& MasMerKod);

// The description of the lines of one movement from the six key words (MUHENT_ACIK1..6):
// "REFNO" (the prefix and the number), "TARIH" (dd.MM.yyyy), "ACIKLAMA", "EVRAKNO", "KODU",
// "FIRMA" (KART.FIRMA of the code), joined by ",". An empty or unknown key word adds
// nothing; an empty item adds its comma.
void mhSatirAciklamasi(const QString& On, const QString& Acik1, const QString& Acik2, const QString& Acik3,
                       const QString& Acik4, const QString& Acik5, const QString& Acik6, double RefNo,
                       const QDateTime& Tarih, const QString& Aciklama, const QString& EvrakNo, const QString& Kodu,
                       QString& Sonuc);

// One voucher line into MHFISH inside the caller's open transaction (none open: DbError);
// nothing without a voucher number (FisNo <= 0). The description is cut to 255
// characters. Every database error reaches the caller.
void mhFisSatirEkle(const QString& FisTuru, const QString& HesapKodu, const QString& MasMerKod, double FisNo,
                    const QDateTime& Tarih, const QString& Aciklama, const QString& DovKod, double DovKur, double Borc,
                    double Alacak, double BorcTL, double AlacakTL, int BA, int SatirNo, double Miktar);

// The memory of the lookups for one posting run: the cards, banks and stock items read, the
// active rules of each set and the account names, so a run of many rows reads each once.
// While one lives (on its thread) the routines above use it; the run makes it before its
// first row and drops it at its end, so a change to a card or a rule shows at the next run.
class PostingRunCache {
public:
    explicit PostingRunCache(Database& db);
    ~PostingRunCache();
    PostingRunCache(const PostingRunCache&) = delete;
    PostingRunCache& operator=(const PostingRunCache&) = delete;

    static PostingRunCache* current();

    struct Rule {
        double refno = 0;
        QString account, centre;
        std::optional<QString> kodu, kodu2, grkod, bkodu, bkodu2, stokkod, stokkod2, sgrup1; // NULL: no value
        std::optional<int> kdvOran;
    };
    struct Card {
        QStringList values; // the columns the lookup reads, in its order; empty when there is no card
    };
    // The column pairs of a range and the group columns a rule is selected by.
    enum class Range { Kodu, Bkodu, Stokkod };
    enum class Group { Grkod, Sgrup1 };

    Database& db() const { return m_db; }
    // The active rule of a set of the lowest REFNO whose range covers the code, whose group
    // is the group, or whose VAT rate is the rate; the one of the highest REFNO in the set.
    // Null for none. Codes compare as the database's collation does.
    const Rule* rangeRule(const QString& set, Range range, const QString& code);
    const Rule* groupRule(const QString& set, Group group, const QString& code);
    const Rule* vatRule(const QString& set, int rate);
    const Rule* lastRule(const QString& set);
    // A card read by `sql` with its code bound to `param`, once per code.
    const Card& card(const QString& sql, const QString& param, const QString& code);
    const TableDef& lineTable();

    struct SetRules;

private:
    SetRules& rules(const QString& set);
private:
    Database& m_db;
    PostingRunCache* m_previous;
    QHash<QString, std::shared_ptr<SetRules>> m_rules;
    QHash<QString, QHash<QString, Card>> m_cards; // by statement, then code
    std::unique_ptr<TableDef> m_lineTable;
};

} // namespace vx
