#pragma once
#include "core/dataset/dataset.h"

#include <QDate>
#include <QList>
#include <QVariant>
#include <QWidget>

class QChartView;
class QGroupBox;
class QPushButton;
class QTabWidget;

namespace vx {

class Database;
class DataGrid;

// A row of a dashboard grid: a label and its value (null: nothing to show).
struct KonsolSatiri {
    QString BASLIK;
    QVariant DEGER;
    bool operator==(const KonsolSatiri&) const = default;
};
// A month of the year's sales: the bar (DEGER) and the running monthly average (DEGER2).
struct AylikSatis {
    QString BASLIK;
    double DEGER = 0, DEGER2 = 0;
};

// The grids of the period from Bas to Bit (both days whole). Tahsilat: collections, else payments.
QList<KonsolSatiri> konsolTahsilatOdeme(Database& db, const QDate& Bas, const QDate& Bit, bool Tahsilat);
// Cash per currency and checking bank accounts per currency, over all dates.
QList<KonsolSatiri> konsolKasaBanka(Database& db);
// Sums of ARATUTAR per kind of STKFIS ("Fatura") or SIPM ("Sipariş"); sums not above 0 left out.
QList<KonsolSatiri> konsolBelgeToplamlari(Database& db, const QString& Tablo, const QDate& Bas, const QDate& Bit);
QList<KonsolSatiri> konsolTeklifDurumlari(Database& db, const QDate& Bas, const QDate& Bit);
QList<KonsolSatiri> konsolYeniKartlar(Database& db, const QDate& Bas, const QDate& Bit);
// Open activities (all dates) and those finished in the period, of GORUSMELER or ARZ.
QList<KonsolSatiri> konsolIsler(Database& db, const QString& Tablo, const QDate& Bas, const QDate& Bit);
// The months of the year that hold a document, from one grouped statement.
QList<AylikSatis> konsolAylikSatislar(Database& db, int Yil);

// "Yönetici Konsolu".
class Tfyonetici_konsolu : public QWidget {
    Q_OBJECT
public:
    explicit Tfyonetici_konsolu(QWidget* parent = nullptr);
    ~Tfyonetici_konsolu() override;

    enum Izgara { Tah, Odm, KasaBanka, Fatura, Siparis, Teklif, YeniEklenen, Aktivite, Servis, IzgaraSayisi };

    QTabWidget* PageControl1; // "Genel", "Finans", "Pazarlama"
    QPushButton *PngBitBtn1, *PngBitBtn2, *PngBitBtn3;
    QGroupBox* kutular[IzgaraSayisi];
    DataGrid* gridler[IzgaraSayisi];
    DataSet veriler[IzgaraSayisi];
    QChartView* DBChart1;
    QList<AylikSatis> aylik; // what the chart shows
    QDate Bas, Bit;

    void mastershow();
    void PngBitBtn1Click();
    void PngBitBtn2Click();
    void PngBitBtn3Click();
    void gunAl(int Tur);
    void genelsorgu();
    void AylikSatisSorgu();
    void KasaBankaSorgu();
    void TahSorgu();

    // The rows a grid shows.
    QList<KonsolSatiri> satirlar(Izgara g) const;

protected:
    // Escape closes the dashboard.
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void doldur(Izgara g, const QList<KonsolSatiri>& rows);
};

Tfyonetici_konsolu* yonetici_konsoluAc();

} // namespace vx
