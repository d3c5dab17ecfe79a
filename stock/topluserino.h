#pragma once
#include "core/dataset/dataset.h"
#include "stock/serinogiris.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vx {

class Database;
class DataGrid;

// The line a serial number is tested against: its item, depot, date and key value.
struct SeriNoSatiri {
    QString stokKod;
    QString depoKod;
    QDateTime tarih;
    double anahtar = 0;
};

struct EldekiSeriNo {
    QString serino;
    QString aciklama; // stored with one of its entry rows before the line
};

// The serial numbers of the item that are in hand at the depot before the line: entry rows
// outnumber exit rows (each row counts once) among the rows dated earlier, of the same date
// and a lower REFNO without a counterpart, or with a counterpart below the line's key.
// `icerir` keeps those containing the text; `sadece` (when not empty) those serial numbers.
// One grouped statement; ordered by SERINO.
std::vector<EldekiSeriNo> eldekiSeriNolar(Database& db, const SeriNoSatiri& satir, const QString& icerir = QString(),
    const QStringList& sadece = QStringList());

// For each of `seriler`, whether it is in hand before the line: one statement over the item's
// serials at the depot, matched under the columns' own case rule.
std::vector<bool> seriNolarElde(Database& db, const SeriNoSatiri& satir, const QStringList& seriler);

// The in-hand statement: parameters STOKKOD, DEPOKOD, TARIH, ANAHTAR, with `icerir` ICERIR
// (a LIKE pattern) and S0.. for `sadece` serial numbers.
QString eldekiSeriNoSql(bool icerir, int sadece);

// The buffer's columns: those of STOKHAR_SNO from the dictionary.
void topluserinoTamponYap(DataSet& tampon);

// The key field name picks the mode: "REFNO" the movement lines, "UREFNO" a work order.
void topluserinoOku(const QString& KeyField, DataSet& tmpTopSerino, DataSet& lines, bool tumSatirlar);
void topluserinoAc(const QString& KeyField, DataSet& tmpTopSerino, DataSet& lines);
// false: a message was shown and nothing was written; the caller aborts its save.
bool topluserinoKaydet(const QString& KeyField, DataSet& tmpTopSerino, DataSet& lines, bool tumSatirlar,
    double uretimRefNo);
void topluserinoSil(const QString& KeyField, DataSet& tmpTopSerino, DataSet& lines, bool tumSatirlar);

// The serial numbers of "&Oluştur" from the start `bas` for `miktar` units; false with the
// offending tail when the tail is not a whole number.
bool seriNoUret(const QString& bas, int miktar, QStringList& sonuc, QString* hataliKisim = nullptr);

// "Toplu Seri Numara Girişi": edits a copy of one line's serial numbers.
class Tftopluserino : public TfSeriNoGiris {
    Q_OBJECT
public:
    Tftopluserino(const QString& KeyField, DataSet& tampon, DataSet& lines, QWidget* parent = nullptr);
    ~Tftopluserino() override;

    QPushButton* btnCokluSecim;

    bool isWorkOrder() const { return m_isWorkOrder; }
    bool hasListButton() const { return m_listButton; }

    void TamamClick() override;
    void CokluSecimClick();
    // The serials in hand, chosen through the lookup into the current row.
    void SeriNoListele();

private:
    SeriNoSatiri satir() const;
    DataSet& m_tampon;
    DataSet& m_lines;
    QString m_keyField;
    bool m_isWorkOrder;
    bool m_listButton = false;
    double m_anahtar;
    QString m_gc;
};

// The dialog while it is shown.
extern Tftopluserino* ftopluserino;

} // namespace vx
