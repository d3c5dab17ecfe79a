#pragma once
// The report-query engine without a window: the configuration of a report code, the choice
// of its layout, the criteria as a condition and the one SELECT statement of the list.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace vx {

class Database;
class Dialect;

// A table that may be joined, with the ON condition of its left outer join.
struct TRelation {
    QString Tablo;
    QString Iliski;
};
using TRelationDizi = QList<TRelation>;

// A criterion row of a layout (SECTIP "S").
struct MrsKriter {
    int RAPHARNO = 0;
    QString SAHA, SADI, DOSYA;
    int BOY = 0;
    int GETDEC = 0;
    QString RDOSYA, RSAHA, RFILTRE;
    QString SOROPR, SORDEGER1, SORDEGER2;
};

// A column row of a layout (SECTIP empty).
struct MrsKolon {
    QString DOSYA, SAHA, SADI, TOPLAM;
    int BOY = 0;
    std::optional<int> GETDEC;
    QString alan; // the result column it is bound to, upper case
    // Summary kind by TOPLAM: none, "A" count, "O" average, any other sum.
    enum class Ozet { Yok, Toplam, Sayi, Ortalama };
    Ozet ozet() const;
};

// What the query page hands over for one criterion row. Values are normalised: a date as
// "yyyy-MM-dd", a number with "." as its separator, "0" already blank; the second value only
// while its editor is shown.
struct MrsDeger {
    QString SAHA, SADI, DOSYA, Operator, Deger1, Deger2;
    bool ikinciGorunur = false;
};

// The lookup of a criterion's value editors.
struct MrsLookup {
    QString table, key, filter;
    bool valid() const { return !table.trimmed().isEmpty() && !key.trimmed().isEmpty(); }
};

class ReportQuery {
public:
    explicit ReportQuery(Database& db);
    virtual ~ReportQuery() = default;

    // Configuration, set once by mrsshwAc.
    QString RaporKodu, ModulKodu, AnaTablo, IkinciTablolar;
    TRelationDizi Iliskiler;
    QString SabitFiltre;
    bool ServisKartiAc = false;
    bool Grupla = false;
    QString DetayTablo, DetayFiltre;

    // State.
    QString RaporNo;      // survives page rebuilds
    QString TanimTablosu; // "YRAPHAR" or "YRAPHARM"
    QString AltBaslik;
    QString Baslik;       // the header's SADI; blank while no layout was found
    QString SorguSQL, GrupAlanlari;
    QList<MrsKriter> Kriterler;
    QList<MrsKolon> Kolonlar;

    void TabloEkle(const QString& Tablo, const QString& Iliski);
    bool TemelTabloMu(const QString& Tablo) const;
    // The ON condition of the table; a table neither base nor joinable is refused.
    QString IliskiBul(const QString& Tablo) const;
    // "TIP", "PDOSYA", "PSAHA" or "DSART" of a column, from the dictionary, else from the
    // driver's record of the table (views); blank for a name that is no column.
    QString SahaBilgisi(const QString& Tablo, const QString& Saha, const QString& Bilgi);

    // The criterion's table (its DOSYA or the main table) and type, the virtual ones included.
    QString kriterTablosu(const QString& Dosya) const;
    QString kriterTipi(const MrsKriter& k);
    MrsLookup kriterLookup(const MrsKriter& k);
    static bool sanalKriter(const QString& Saha);
    static QStringList operatorler(const QString& Tip, const QString& Saha);
    static QString varsayilanOperator(const QString& Tip, const QString& Saha);

    // Chooses the layout and reads its header and criterion rows; false when none exists.
    bool DizaynSec();
    // Reads the column rows of the layout in use.
    void KolonlariOku();
    // The criteria as a condition; a refusal (message, silent abort) for a range without its
    // second value or a table the report cannot join.
    QString KosulYap(const QList<MrsDeger>& Degerler);
    // The whole statement (SorguSQL), in the engine's form.
    QString SorguYap(const QList<MrsDeger>& Degerler);
    // The detail list's statement with its :NAME parameters, or blank without a detail list.
    QString DetaySQL(const QString& SahaListesi) const;

    // A column row's item of the select list (computed columns replaced).
    QString kolonIfadesi(const MrsKolon& k);

    Database& db() const { return m_db; }

private:
    void tabloKullan(const QString& Tablo);
    QString kolonAdi(const QString& Tablo, const QString& Saha) const;
    QString sanalKosul(const QString& Saha, const QString& Op, const QString& v1);
    void sahaKontrol(const QString& Tablo, const QString& Saha);
    struct SahaTanimi {
        QString TIP, PDOSYA, PSAHA, DSART;
    };
    const QHash<QString, SahaTanimi>& tabloTanimi(const QString& Tablo);
    bool dizaynOku(bool defrap, bool yetkili);

    Database& m_db;
    QStringList m_tablolar;
    QHash<QString, QHash<QString, SahaTanimi>> m_tanimlar; // by table, then field (upper case)
};

// Stored layout text (column expressions, lookup filters, the detail filter) in the engine's
// form: isnull( as COALESCE(, getdate() as the engine's current time, "top N" of a select as
// its LIMIT. Quoted text is left alone.
QString mrsPortableSql(const Dialect& d, const QString& sql);
// A layout text that may be put into a statement: one self-contained expression.
bool mrsGuvenliIfade(const QString& text);

// The configuration of a report code, applied to the query (false for a code not configured).
bool mrsYapilandir(ReportQuery& q, const QString& RaporKodu, const QString& ModulKodu, const QString& EkWhere);
// Every configured code, in table order; the codes no menu or form opens are not offered.
QStringList mrsRaporKodlari();
bool mrsRaporSunulur(const QString& RaporKodu);
QString mrsAnaTablo(const QString& RaporKodu);

// "hh:mm" of a duration in days (36:00 for 1.5); blank for a null value.
QString mrsSaatMetni(const QVariant& gun);
// The display format of a footer or number column: ",0" and, with decimals, "." and zeros.
QString mrsSayiFormati(const std::optional<int>& dec);
QString mrsSayiMetni(double v, const std::optional<int>& dec);

} // namespace vx
