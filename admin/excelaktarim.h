#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vx {

class Database;

// The import grid without a window: a field name per column and the pasted rows as text.
// There is always at least one column and one data row.
struct AktarimTablosu {
    QStringList alanlar;
    QList<QStringList> satirlar;

    AktarimTablosu() { sifirla(); }
    int sutunSayisi() const { return int(alanlar.size()); }
    // One empty column, one empty data row.
    void sifirla();
    // Columns as the template's fields (one empty column without any), one empty data row.
    void sablondan(const QStringList& fields);
    // The clipboard's text: columns = 1 + the tabs of its first line (names kept for the
    // columns that remain), each line with something besides tabs and blanks a row.
    // False when the text has no line.
    bool yapistir(const QString& text);
    void sutunEkle(const QString& field = QString(), const QString& value = QString());
    // Removes a column; the last one stays.
    void sutunSil(int column);
    // Renames a column and, with newValue, sets every data cell of it.
    void sutunDuzelt(int column, const QString& field, const QString* newValue = nullptr);
    int sutun(const QString& field) const; // by trimmed name, any case; -1 when none
    QString hucre(int row, int column) const { return satirlar.value(row).value(column); }
};

enum class AktarimYontemi { Silerek, Duzelterek, Yenileri };
QString yontemAdi(AktarimYontemi y);

// What the form shows while a transfer runs.
struct AktarimIzleyici {
    std::function<void(int maximum)> basla;
    std::function<void()> ilerle;
    std::function<void()> bitir;
};

struct AktarimSonucu {
    int toplam = 0;
    int aktarilan = 0;
};
QString aktarimSonucMetni(const AktarimSonucu& s);

// The users, rights, authority-code, cash-box, mail-account, firm, parameter, counter,
// audit, document, definition (Y…) and backup tables: never offered nor written.
bool aktarimaKapali(const QString& T);
// May the session's user import into T: not a closed table, and the module and "INS"
// right of the form that adds T's records; a table without a known form only for "99".
bool aktarimYetkisi(const QString& T);
// The same with the refusal's message and the silent abort.
void aktarimYetkiKontrol(const QString& T);
// The dictionary's tables the user may import into, by name.
QStringList aktarimTablolari(Database& db);

// The transfer of the grid into table T: the checks (each a message and a silent abort;
// appended required columns stay in the grid), the confirmation, then every row in one
// transaction, so an error leaves no row written and reaches the caller. The result
// text is shown at the end.
AktarimSonucu excelAktar(Database& db, const QString& T, AktarimTablosu& t, AktarimYontemi yontem,
                         const AktarimIzleyici& izleyici = {});

// Templates (EXIMPM/EXIMPD).
QStringList sablonAdlari(Database& db);
QString sablonDosyasi(Database& db, const QString& baslik);
// The template's fields in the order they were written; empty when there is no such template.
QStringList sablonAlanlari(Database& db, const QString& baslik);
// "Şablonu Kaydet": asks the name (prefilled with `baslik`, which takes the saved name),
// replaces a template of that name when the user agrees. False when nothing was saved.
bool sablonKaydet(Database& db, const QString& T, const AktarimTablosu& t, QString& baslik);
// "Şablon Sil" of the named template after the question; false when nothing was deleted.
bool sablonSil(Database& db, const QString& baslik);

} // namespace vx
