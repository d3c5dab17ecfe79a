#pragma once
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QTabWidget;
class QToolButton;

namespace vx {

class Database;
class DataGrid;
class DataSet;

// What the stock status shows of one item, computed in one ordered pass over its movements.
struct StokDurum {
    QString stokKod, cinsi, rafKodu, malPcns;
    double bakiye = 0, bakiye2 = 0;
    double rezerv = 0, alinanSiparis = 0, verilenSiparis = 0;
    double kullanilabilir() const { return bakiye - rezerv; }
    // The last purchase and sale; the date stays invalid when the price is not above 0.
    QDateTime sonGirisTarihi, sonCikisTarihi;
    double sonGirisFiyati = 0, sonCikisFiyati = 0;
    QString sonGirisDoviz, sonCikisDoviz;
    double ortAlisFiyati = 0, ortSatisFiyati = 0; // in malPcns
    double devirHizi = 0;
    struct Grup {
        QString kod, ad;
        double miktar = 0;
    };
    std::vector<Grup> depolar, raflar; // only groups whose balance is not 0
};

// The values of the status for the item; Y of the turnover rate is the year of `oturum`.
// An unknown code gives empty texts and zeros.
StokDurum stokDurumHesapla(Database& db, const QString& stokKod, const QDateTime& oturum);

// "Stok Durum": read-only figures of one item, computed once when the window opens.
class Tfstokbilgi : public QWidget {
    Q_OBJECT
public:
    explicit Tfstokbilgi(QWidget* parent = nullptr);
    ~Tfstokbilgi() override;

    QString StokKod;
    QString KartGizle; // not empty: the "&Stok Kartı" button stays hidden
    StokDurum Durum;

    QToolButton* btnEkstre;    // "&Ekstre"
    QToolButton* btnFinEkstre; // "&Finansal Ekstre"
    QToolButton* btnStokKart;  // "&Stok Kartı"
    QToolButton* btnCikis;     // "Çı&kış"
    QTabWidget* PageControl1;
    DataGrid* gridDepo;
    DataGrid* gridRaf;

    void MasterShow();
    void btnEkstreClick();
    void btnFinEkstreClick();
    void btnStokKartClick();
    void btnCikisClick();

    // The value label beside a caption ("Bakiye" ...); none when there is no such caption.
    QLabel* deger(const QString& caption) const;
    // Whether the caption's row is shown.
    bool gorunur(const QString& caption) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void setRow(const QString& caption, const QString& value, bool shown);
    DataSet* groupRows(const std::vector<StokDurum::Grup>& rows, bool depo);
    struct Row {
        QLabel* caption;
        QLabel* value;
    };
    QList<QPair<QString, Row>> m_rows;
    std::vector<std::unique_ptr<DataSet>> m_lists;
};

// Opens the status of the item (a blank code does nothing); `KartGizle` not empty hides the
// stock-card button, as the card itself passes "1".
Tfstokbilgi* stokbilgiAc(const QString& StokKod, const QString& KartGizle);

void declareStokbilgi();

} // namespace vx
