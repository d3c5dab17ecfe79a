#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vx {

class DataSet;
struct FormOptions;
class Database;
class TaCalcEdit;

// The item of a barcode (the first STOKBARKOD row of exactly that text); empty for none.
QString barkodStokKodu(Database& db, const QString& barkod);

// One barcode read into a document's cached lines: the quantity is added to the first line
// of the item, or a new line is appended with the barcode; then the document is totalled.
// The lines need STOKKOD, STBARKOD and MIKTAR, the header and lines must suit
// BelgeToplamHesapla. Answers the message line: "<code> belgeye eklendi." or, with no item,
// "<barcode> barkodlu stok bulunamadı." (the document untouched). A line rule's refusal
// ends the read with that refusal.
QString fatBarkodOku(DataSet& lines, DataSet& header, const QString& kindCode, const QString& barkod,
                     const QString& stokKod, double miktar);

// "Barkod Girişi": barcodes read one after another into the caller's lines.
class Tffatbarkodgirisi : public QDialog {
    Q_OBJECT
public:
    Tffatbarkodgirisi(DataSet& lines, DataSet& header, const QString& kindCode, QWidget* parent = nullptr);

    QLineEdit* edBarkod;
    TaCalcEdit* edMiktar;
    QLabel* lblStokkod; // the item found for the text typed so far
    QLabel* lblMesaj;   // the message line
    QPushButton* btnEkle;
    QToolButton* btnCikis;

    void edBarkodChange();
    void btnEkleClick();

private:
    void hazirla(); // the next read: barcode cleared, quantity 1, focus on the barcode
    DataSet& m_lines;
    DataSet& m_header;
    QString m_kind;
};

// Shows the dialog modally on the caller's lines and header (`ek` "Lines" and "Header",
// datasetOption), over `owner`; `tur` is the kind code for the totals ("99" for documents
// outside STKFIS). Without both tables nothing shows.
void fatbarkodgirisiAc(const FormOptions& Options);

// The dialog while it is shown (tests answer it through the dialog host).
extern Tffatbarkodgirisi* ffatbarkodgirisi;

} // namespace vx
